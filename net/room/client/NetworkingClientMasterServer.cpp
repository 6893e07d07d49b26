// The room client's road through a master server: log-in, lobbies, room requests and the
// allocation that sends the client on to a game server.
#include <charconv>
#include <cmath>
#include <limits>

#include "framework/log/LogUtils.h"
#include "net/room/client/IMasterServerLink.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/http/IpAddressUtils.h"
#include "net/room/master/MasterServerClient.h"
#include "net/room/model/RoomInfo.h"
#include "net/room/protocol/ErrorCode.h"
#include "net/room/protocol/GamePropertyKey.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

namespace
{
// Every master-server room failure reaches the game with this code.
constexpr std::int16_t kRoomRequestFailed = 24;

// Turns an empty string into an absent field, which the request body carries as null: a create
// request with no scene goes out with "gameScene":null. Fields that must travel as an empty
// string, such as the lobby name, are assigned directly instead.
Models::OptText Opt(const std::string& text)
{
    return text.empty() ? Models::OptText() : Models::OptText(text);
}

// A room-list property as a room-model value; none for values the room model does not carry.
std::optional<Value> PropertyValue(const std::string& key, const Models::Json& json)
{
    // The JSON type picks the result, tested from the most specific kind down. Whole numbers that
    // fit 32 bits become std::int32_t and other numbers become double, so a reader of a property
    // has to expect either type for a large value.
    if (json.is_string())
    {
        return Value(json.get<std::string>());
    }
    if (json.is_boolean())
    {
        return Value(json.get<bool>());
    }
    if (json.is_number_integer() || json.is_number_unsigned())
    {
        // The unsigned and signed cases are read through their own types because a std::uint64_t
        // above the signed range would change value if it were read as std::int64_t. For example 2
        // passes and becomes an int, while 5000000000 exceeds 2147483647 and falls through to the
        // double below.
        if (json.is_number_unsigned()
                ? json.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                : (json.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                   json.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()))
        {
            return Value(static_cast<std::int32_t>(json.get<std::int64_t>()));
        }
        return Value(json.get<double>());
    }
    if (json.is_number_float())
    {
        const double number = json.get<double>();
        // A float with no fractional part is folded into an int, so 2.0 and 2 give the same
        // property type, while 0.5 stays a double. The range test has to come before the cast,
        // since converting an out-of-range double to an int is undefined.
        if (std::trunc(number) == number && number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max())
        {
            return Value(static_cast<std::int32_t>(number));
        }
        return Value(number);
    }
    if (json.is_array() || json.is_object())
    {
        // The warning covers arrays and objects. A JSON null reaches the same empty result without
        // a log line.
        LogUtils::Warning("Room list: dropped the property '" + key + "', whose value is an array or object");
    }
    return std::nullopt;
}

// A decimal port 1 to 65535; 0 otherwise.
int ParsePort(const std::optional<std::string>& text)
{
    // Five characters are enough for 65535, so longer text is refused before parsing. This also
    // refuses a padded port such as "000080", though "00080" still parses as 80.
    if (!text || text->empty() || text->size() > 5)
    {
        return 0;
    }
    int port = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), port);
    // std::from_chars stops at the first character it cannot use and still reports success, so the
    // end pointer must be compared too: "80a" parses as 80 but ends early and gives 0. "70000"
    // passes the length test and fails here on the range, and "-1" fails on the lower bound.
    if (error != std::errc() || end != text->data() + text->size() || port < 1 || port > 65535)
    {
        return 0;
    }
    return port;
}
} // namespace

// Defers a task to the offline queue and ties it to this client's lifetime. Callers capture a raw
// this, which is why the weak token travels with the task and is tested when the task runs, not
// when it is queued.
void NetworkingClient::QueueOfflineTask(std::function<void()> task)
{
    Queues();
    std::weak_ptr<int> token = _lifeToken;
    _queues->dispatchOfflineTaskQueue.Enqueue(
        [token = std::move(token), task = std::move(task)]()
        {
            // An expired token means the client is gone, and the task is dropped without touching
            // its captured pointer.
            if (!token.expired())
            {
                task();
            }
        });
}

bool NetworkingClient::ConnectToMasterServer()
{
    // Without a link the client would wait in ConnectingToMasterServer for an answer that never comes.
    if (!MasterServerPeer)
    {
        LogUtils::Error("ConnectToMasterServer() failed. This client has no master-server link.");
        return false;
    }
    // The result is that of Connect, so this also returns false while the client is still
    // disconnecting.
    return Connect(MasterServerIp, MasterServerPort, ServerConnection::MasterServer);
}

// --- connection and log-in ---

void NetworkingClient::OnMasterServerConnected()
{
    LogUtils::Log("Master Server: OnMasterServerConnected");
    OnStatusChanged(StatusCode::Connect);
}

void NetworkingClient::OnMasterServerDisconnected(std::uint8_t cause)
{
    LogUtils::Log("Master Server: OnMasterServerDisconnected");
    // The byte comes from the other end and is cast to an enum, so it is limited to the known
    // range first. Zero or a value past the last cause leaves DisconnectedCause as it was, keeping
    // a cause that was recorded earlier.
    if (cause != 0 && cause <= static_cast<std::uint8_t>(DisconnectCause::DisconnectByClientLogic))
    {
        DisconnectedCause = static_cast<DisconnectCause>(cause);
    }
    OnStatusChanged(StatusCode::Disconnect);
}

// Three outcomes: a time-out disconnects with ServerTimeout, any other error reports the failed
// encryption and closes the link, and success reports EncryptionEstablished. The time-out must be
// tested first because it is also delivered as an error.
void NetworkingClient::OnEstablishEncryptionResp(const Models::EstablishEncryptionResp*, std::uint16_t,
                                                 const MasterServerError* error)
{
    if (error && error->timedOut)
    {
        Disconnect(DisconnectCause::ServerTimeout);
        return;
    }
    if (error)
    {
        LogUtils::Error("OnEstablishEncryptionResp exception:" + error->message);
        OnStatusChanged(StatusCode::EncryptionFailedToEstablish);
        // The master link is ours to close; nothing else ends it.
        if (MasterServerPeer)
        {
            MasterServerPeer->Disconnect();
        }
        return;
    }
    OnStatusChanged(StatusCode::EncryptionEstablished);
}

// Ends the log-in. Both failure paths clear tokenUserInfoCache before disconnecting, so the user
// of an earlier log-in does not survive a refused one. Without an error, response must be
// non-null, because it is read without a test.
void NetworkingClient::OnAuthenticateResp(const Models::TokenUserInfo* response, std::uint16_t,
                                          const MasterServerError* error)
{
    LogUtils::Log("OnAuthenticateResp");
    if (error && error->timedOut)
    {
        tokenUserInfoCache.reset();
        Disconnect(DisconnectCause::ServerTimeout);
        return;
    }
    if (error)
    {
        LogUtils::Error("OnAuthenticateResp exception:" + error->message);
        tokenUserInfoCache.reset();
        // The game hears of the refusal, with the server's text, before the disconnect starts.
        // Swapping the two would let OnDisconnected arrive before the reason for it.
        ConnectionCallbackTargets().OnCustomAuthenticationFailed(error->message);
        DisconnectedCause = DisconnectCause::CustomAuthenticationFailed;
        Disconnect(DisconnectCause::CustomAuthenticationFailed);
        return;
    }
    TokenUserInfo info;
    // The user block is optional. Without it an empty TokenUserInfo is still cached, so a filled
    // cache means that the log-in succeeded, not that the names are known.
    if (response->UserInfo)
    {
        const Models::UserInfo& user = *response->UserInfo;
        info.userName = user.UserName.value_or("");
        if (user.Name)
        {
            if (const auto full = user.Name->find("fullName"); full != user.Name->end())
            {
                info.fullName = full->second;
            }
        }
        info.gender = user.Gender.value_or("");
    }
    // Stored before the status change, so code that reacts to Authenticate already finds the user.
    tokenUserInfoCache = std::move(info);
    OnStatusChanged(StatusCode::Authenticate);
}

// --- lobbies ---

bool NetworkingClient::OpJoinLobby(const std::string& gameId, const TypedLobby* lobby)
{
    if (!CheckIfOpCanBeSent(15, "JoinLobby"))
    {
        return false;
    }
    if (gameId.empty())
    {
        LogUtils::Error("gameId cannot be null or empty");
        return false;
    }
    // A null lobby means the default one. The value is copied because it is kept in CurrentLobby
    // after the caller's pointer may be gone.
    const TypedLobby joined = lobby ? *lobby : TypedLobby::Default;
    Models::JoinLobbyRequest request;
    request.GameId = gameId;
    request.Name = joined.Name;
    request.Type = static_cast<std::uint8_t>(joined.Type);
    MasterServerPeer->JoinLobby(request);
    // Recorded when the request is sent, not when it is answered, and a failed join does not clear
    // it. ResolveLobby therefore reads CurrentLobby only in the JoinedLobby state.
    CurrentLobby = joined;
    SetState(ClientState::JoiningLobby);
    return true;
}

void NetworkingClient::OnJoinedLobbyResp(const Models::JoinLobbyResponse*, std::uint16_t,
                                         const MasterServerError* error)
{
    if (error)
    {
        LogUtils::Error("OnJoinedLobbyResp exception:" + error->message);
        // A failed or unanswered join puts the client back where it can ask again. The lobby
        // callbacks are not told.
        SetState(ClientState::ConnectedToMasterServer);
        return;
    }
    // The state changes before the callback, so a handler that at once creates a room is already
    // seen as being in the lobby.
    SetState(ClientState::JoinedLobby);
    _callbacks.LobbyCallbackTargets.OnJoinedLobby();
}

bool NetworkingClient::OpLeaveLobby()
{
    if (!CheckIfOpCanBeSent(16, "LeaveLobby"))
    {
        return false;
    }
    // The state is left alone here and changes in OnLeftLobbyResp. If the answer is an error, the
    // client still counts as being in the lobby.
    MasterServerPeer->LeaveLobby(Models::LeaveLobbyRequest{});
    return true;
}

void NetworkingClient::OnLeftLobbyResp(const Models::LeaveLobbyResponse*, std::uint16_t,
                                       const MasterServerError* error)
{
    if (error)
    {
        LogUtils::Error("OnLeftLobbyResp exception:" + error->message);
        return;
    }
    SetState(ClientState::ConnectedToMasterServer);
    _callbacks.LobbyCallbackTargets.OnLeftLobby();
}

// Returns false on every path; the checks decide which error is logged.
bool NetworkingClient::OpGetRoomList(const TypedLobby& lobby, const std::string& sqlFilter)
{
    if (!CheckIfOpCanBeSent(17, "GetGameList"))
    {
        return false;
    }
    if (sqlFilter.empty())
    {
        LogUtils::Error("Operation GetGameList requires a filter.");
        return false;
    }
    if (lobby.Type != LobbyType::SqlLobby)
    {
        LogUtils::Error("Operation GetGameList can only be used for lobbies of type SqlLobby.");
        return false;
    }
    // The protocol has no request for it: room lists arrive only when the master server sends them.
    LogUtils::Error(
        "Operation GetGameList cannot be sent: the master-server protocol has no room-list request.");
    return false;
}

void NetworkingClient::OnUpdateRoomListResp(const Models::RoomInfoListResponse* response, std::uint16_t,
                                            const MasterServerError* error)
{
    if (error)
    {
        LogUtils::Error("OnUpdateRoomListResp exception:" + error->message);
        return;
    }
    // An answer without a list still reaches the callback, as an empty vector.
    std::vector<RoomInfo> rooms;
    if (response->RoomInfoList)
    {
        rooms.reserve(response->RoomInfoList->size());
        Utilities::Hashtable properties;
        for (const Models::RoomInfoResp& room : *response->RoomInfoList)
        {
            // One table serves the whole loop, so it is emptied for each room; otherwise a room
            // would inherit custom properties from the one before it. It is also local to this
            // call, so its pointer must not be kept.
            properties.Clear();
            properties.Set(GamePropertyKey::Removed, Value(room.RemovedFromList));
            properties.Set(GamePropertyKey::IsOpen, Value(room.IsOpen));
            properties.Set(GamePropertyKey::IsVisible, Value(room.IsVisible));
            properties.Set(GamePropertyKey::MaxPlayers, Value(room.MaxPlayers));
            properties.Set(GamePropertyKey::PlayerCount, Value(room.PlayerCount));
            if (room.CustomProperties)
            {
                for (const auto& [key, value] : room.CustomProperties->items())
                {
                    // Values that PropertyValue cannot represent are skipped, and the rest of the
                    // room is kept.
                    if (std::optional<Value> converted = PropertyValue(key, value))
                    {
                        properties.Set(Value(key), std::move(*converted));
                    }
                }
            }
            rooms.emplace_back(room.Name.value_or(""), &properties);
        }
    }
    _callbacks.LobbyCallbackTargets.OnRoomListUpdate(rooms);
}

// --- room requests ---

void NetworkingClient::ResolveLobby(EnterRoomParams& parameters, std::string& name, std::uint8_t& type) const
{
    // A lobby named by the caller wins over the joined one. The fallback is written into the
    // parameters as well, so the copy kept in enterRoomParamsCache names the same lobby as the
    // request.
    if (!parameters.Lobby && State() == ClientState::JoinedLobby)
    {
        parameters.Lobby = CurrentLobby;
    }
    // A lobby without a name counts as the default lobby whatever its type: a nameless SqlLobby is
    // sent with an empty name and the Default type.
    if (parameters.Lobby && !parameters.Lobby->Name.empty())
    {
        name = parameters.Lobby->Name;
        type = static_cast<std::uint8_t>(parameters.Lobby->Type);
    }
    else
    {
        name.clear();
        type = static_cast<std::uint8_t>(LobbyType::Default);
    }
}

bool NetworkingClient::OpCreateRoom(const EnterRoomParams* entryParameters)
{
    // A copy, because the queued task runs after this call has returned and the caller's object
    // may be gone by then.
    EnterRoomParams parameters = entryParameters ? *entryParameters : EnterRoomParams();
    Models::CreateGameRequest request;
    if (parameters.RoomOptions.CustomRoomProperties)
    {
        // The slug is sent only if the property exists and holds a string; a number under the same
        // key is ignored.
        if (const Value* slug = parameters.RoomOptions.CustomRoomProperties->Find(Value("slug"));
            slug && slug->Get<std::string>())
        {
            request.Slug = *slug->Get<std::string>();
        }
    }
    std::string lobbyName;
    std::uint8_t lobbyType = 0;
    ResolveLobby(parameters, lobbyName, lobbyType);
    request.GameId = Opt(parameters.RoomOptions.GameId);
    request.GameScene = Opt(parameters.RoomOptions.GameScene);
    request.RoomName = Opt(parameters.RoomName());
    request.UserId = Opt(parameters.UserId());
    request.LobbyName = lobbyName;
    request.LobbyType = lobbyType;
    // Both objects are moved into the task, so everything read from them has to be read above this
    // point.
    QueueOfflineTask(
        [this, parameters = std::move(parameters), request = std::move(request)]()
        {
            enterRoomParamsCache = parameters;
            if (MasterServerPeer)
            {
                // Remembered to match the answer. With two requests in a row the second number
                // overwrites the first, and OnRoomAllocation then accepts only the later answer.
                masterServelRequestNr = MasterServerPeer->CreateGame(request);
            }
        });
    // Set at once and not in the task, since OnRoomAllocation discards answers that arrive in any
    // other state.
    SetState(ClientState::Joining);
    lastJoinType = JoinType::CreateRoom;
    return true;
}

bool NetworkingClient::OpJoinRoom(const EnterRoomParams* entryParameters)
{
    EnterRoomParams parameters = entryParameters ? *entryParameters : EnterRoomParams();
    Models::RoomJoinGameRequest request;
    request.RoomName = Opt(parameters.RoomName());
    request.RoomPassword = Opt(parameters.Password());
    request.UserId = Opt(parameters.UserId());
    // Read before parameters is moved into the task. The request itself is the same for both
    // modes; the mode lives on in lastJoinType and in the cached parameters.
    const bool orCreate = parameters.JoinMode == JoinMode::CreateIfNotExists;
    QueueOfflineTask(
        [this, parameters = std::move(parameters), request = std::move(request)]()
        {
            enterRoomParamsCache = parameters;
            if (MasterServerPeer)
            {
                masterServelRequestNr = MasterServerPeer->RoomJoinGame(request);
            }
        });
    SetState(ClientState::Joining);
    lastJoinType = orCreate ? JoinType::JoinOrCreateRoom : JoinType::JoinRoom;
    return true;
}

bool NetworkingClient::OpJoinRandomOrCreateRoom(const OpJoinRandomRoomParams* randomParameters,
                                                const EnterRoomParams* createParameters)
{
    OpJoinRandomRoomParams random = randomParameters ? *randomParameters : OpJoinRandomRoomParams();
    EnterRoomParams parameters = createParameters ? *createParameters : EnterRoomParams();
    const RoomOptions& options = parameters.RoomOptions;
    // The ticket is built from the random parameters, while the room entry later uses the cached
    // create parameters. These checks keep the two from describing different rooms. They run
    // before anything is queued, so a refusal leaves the state unchanged.
    if (random.ExpectedGameId != options.GameId)
    {
        LogUtils::Error("ExpectedGameId must equal GameId");
        return false;
    }
    if (random.ExpectedSceneId != options.GameScene)
    {
        LogUtils::Error("ExpectedSceneId must equal GameScene");
        return false;
    }
    if (random.ExpectedMaxPlayers != options.MaxPlayers)
    {
        LogUtils::Error("ExpectedMaxPlayers must equal MaxPlayers");
        return false;
    }
    if (random.SecondsToWait == 0)
    {
        LogUtils::Error("Can't wait for no time for random join");
        return false;
    }
    // Too long a wait is shortened, not refused: 5000 seconds is sent as 3600. Zero was refused
    // above.
    if (random.SecondsToWait > OpJoinRandomRoomParams::MaxSecondsToWait)
    {
        LogUtils::Warning("Can't assign SecondsToWait to be large than {0}. Using ${0}",
                          OpJoinRandomRoomParams::MaxSecondsToWait);
        random.SecondsToWait = static_cast<std::uint16_t>(OpJoinRandomRoomParams::MaxSecondsToWait);
    }
    std::string lobbyName;
    std::uint8_t lobbyType = 0;
    ResolveLobby(parameters, lobbyName, lobbyType);
    Models::CreateTicketRequest request;
    request.GameId = Opt(random.ExpectedGameId);
    request.GameScene = Opt(random.ExpectedSceneId);
    request.MaxPlayers = random.ExpectedMaxPlayers;
    request.MinPlayers = random.ExpectedMinPlayers;
    request.UserId = Opt(parameters.UserId());
    request.SecondsToWait = random.SecondsToWait;
    request.LobbyName = lobbyName;
    request.LobbyType = lobbyType;
    QueueOfflineTask(
        [this, parameters = std::move(parameters), request = std::move(request)]() mutable
        {
            // The match may name a room that does not exist yet, so the entry at the game server
            // must be allowed to create it. This overrides the caller's JoinMode and is why the
            // lambda is mutable.
            parameters.JoinMode = JoinMode::CreateIfNotExists;
            enterRoomParamsCache = parameters;
            if (MasterServerPeer)
            {
                masterServelRequestNr = MasterServerPeer->CreateTicketAndJoinGame(request);
            }
        });
    SetState(ClientState::Joining);
    lastJoinType = JoinType::JoinRandomOrCreateRoom;
    return true;
}

bool NetworkingClient::OpStopMatchMaking()
{
    if (!MasterServerPeer)
    {
        return false;
    }
    // Sending this does not end the Joining state, and neither does its answer, which is just
    // logged. A cancelled allocation does that in OnRoomAllocation.
    MasterServerPeer->StopMatchMaking(Models::StopMatchMakingRequest{});
    return true;
}

void NetworkingClient::RoomRequestFailed(const std::string& message)
{
    // The state is restored first, so the failure callback may start a new room request straight
    // away.
    SetState(ClientState::ConnectedToMasterServer);
    MatchMakingCallbackTargets().OnJoinRoomFailed(kRoomRequestFailed, message);
}

// Common end of the create, join and random-join requests; operation serves the log lines only.
// The tests run from "is anyone waiting" to "is the answer usable", and a failed one returns
// without touching the stored game-server address.
void NetworkingClient::OnRoomAllocation(const char* operation, const Models::RoomAllocationExtended* response,
                                        std::uint16_t requestNr, const MasterServerError* error)
{
    // An answer that finds the client no longer waiting for a room is stale.
    if (State() != ClientState::Joining || Server() != ServerConnection::MasterServer)
    {
        LogUtils::Warning(std::string("Master Server: ignored the ") + operation + " answer to request " +
                          std::to_string(requestNr) + " in state " + ClientStateName(State()));
        return;
    }
    // Tested before response is read, because an error need not come with a response.
    if (error)
    {
        LogUtils::Error(std::string(operation) + " exception:" + error->message);
        RoomRequestFailed(error->message);
        return;
    }
    // Example: two creates are numbered 0 and 1. The answer to 0 arrives while 1 is remembered, so
    // the wait ends as a failure, and the later answer to 1 is dropped by the state test above.
    if (requestNr != masterServelRequestNr)
    {
        const std::string text = "Request Nr from master server does not match with the last request Nr: " +
                                 std::to_string(requestNr) + " != " + std::to_string(masterServelRequestNr);
        LogUtils::Warning(text);
        RoomRequestFailed(text);
        return;
    }
    // Comes before the address checks because a cancelled match needs no game server. It has its
    // own callback but shares the failure code.
    if (response->Cancelled)
    {
        SetState(ClientState::ConnectedToMasterServer);
        MatchMakingCallbackTargets().OnJoinRoomCancelled(kRoomRequestFailed, "Match making cancelled");
        return;
    }
    const Models::GameServer* gameServer = response->GameServer ? &*response->GameServer : nullptr;
    const std::string address = gameServer ? gameServer->NetworkAddress.value_or("") : std::string();
    const int port = gameServer ? ParsePort(gameServer->Port) : 0;
    // The address must be an IP literal, so a host name such as "game.example" is refused.
    // ParsePort has already turned a missing or malformed port into 0.
    if (!response->RoomAllocation || !IpAddressUtils::IsIpLiteral(address) || port == 0)
    {
        const std::string text = "The master server's allocation names no usable game server (address '" +
                                 address.substr(0, 64) + "')";
        LogUtils::Error(text);
        RoomRequestFailed(text);
        return;
    }
    const Models::RoomAllocation& allocation = *response->RoomAllocation;
    if (allocation.GameId)
    {
        GameId = *allocation.GameId;
    }
    // The allocated name replaces the requested one: a create for "wish" answered with "r1" enters
    // "r1".
    enterRoomParamsCache.SetRoomName(allocation.RoomName.value_or(""));
    GameServerIp = address;
    GameServerPort = port;
    HgsId = allocation.HgsId;
    // Must stay last: the address, port, room name and HgsId have to be in place before the client
    // leaves the master server for the game server.
    DisconnectToReconnect();
}

void NetworkingClient::OnCreateGameResp(const Models::RoomAllocationExtended* response,
                                        std::uint16_t requestNr, const MasterServerError* error)
{
    OnRoomAllocation("OnCreateGameResp", response, requestNr, error);
}

void NetworkingClient::OnRoomJoinGameResp(const Models::RoomAllocationExtended* response,
                                          std::uint16_t requestNr, const MasterServerError* error)
{
    OnRoomAllocation("OnRoomJoinGameResp", response, requestNr, error);
}

void NetworkingClient::OnCreateTicketAndJoinGameResp(const Models::RoomAllocationExtended* response,
                                                     std::uint16_t requestNr, const MasterServerError* error)
{
    OnRoomAllocation("OnCreateTicketAndJoinGameResp", response, requestNr, error);
}

// --- answers the road only logs ---

void NetworkingClient::OnTicketJoinGameResp(const Models::RoomAllocationExtended*, std::uint16_t,
                                            const MasterServerError* error)
{
    if (error)
    {
        LogUtils::Error(error->message);
        return;
    }
    LogUtils::Log("Master Server: OnTicketJoinGameResp");
}

void NetworkingClient::OnGetTicketResp(const Models::Ticket*, std::uint16_t, const MasterServerError* error)
{
    if (error)
    {
        LogUtils::Error(error->message);
        return;
    }
    LogUtils::Log("Master Server: OnGetTicketResp");
}

void NetworkingClient::OnCreateTicketResp(const Models::Ticket*, std::uint16_t,
                                          const MasterServerError* error)
{
    if (error)
    {
        LogUtils::Error(error->message);
        return;
    }
    LogUtils::Log("Master Server: OnCreateTicketResp");
}

void NetworkingClient::OnStopMatchMakingResp(const Models::StopMatchMakingResponse* response, std::uint16_t,
                                             const MasterServerError* error)
{
    if (error)
    {
        LogUtils::Error("OnStopMatchMakingResp exception:" + error->message);
        return;
    }
    // A missing message is logged as an empty line.
    LogUtils::Log(response->Message.value_or(""));
}

} // namespace Corvid::Network
