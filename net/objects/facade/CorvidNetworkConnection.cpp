// The facade's connection, matchmaking and lobby operations, its settings record and its message
// plumbing.
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <exception>
#include <string_view>

#include "engine/assets/AssetStore.h"
#include "framework/log/LogUtils.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/CorvidStringUtilities.h"
#include "net/room/model/OpJoinRandomRoomParams.h"
#include "net/room/model/Room.h"
#include "net/room/monitor/MonitorRecords.h"
#include "net/room/monitor/NetworkMonitor.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/settings/ServerSettings.h"
#include "net/room/wire/StreamBuffer.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

namespace
{
// The parenthesis opened in these two texts is closed by EntryRefused, after the state name.
constexpr const char* kNotReady = "but not ready for operations (State: ";
constexpr const char* kNotReadyRandom = " but not ready for operations (State: ";
// Passed to each newly made buffer; it does not limit how many buffers the pool holds.
constexpr std::size_t kPooledBufferCapacity = 10;

const char* ConnectionStateName(ConnectionState state)
{
    switch (state)
    {
    case ConnectionState::Disconnected:
        return "Disconnected";
    case ConnectionState::Connecting:
        return "Connecting";
    case ConnectionState::Connected:
        return "Connected";
    case ConnectionState::Disconnecting:
        return "Disconnecting";
    case ConnectionState::Interrupted:
        return "Interrupted";
    }
    // Reached only by a value outside the enumerators listed above.
    return "";
}

// The first address of a name lookup as text; none when the name does not resolve.
std::optional<std::string> ResolveFirstAddress(const std::string& host)
{
    if (host.empty())
    {
        return std::nullopt;
    }
    addrinfo hints{};
    // Either address family is accepted, so the resolver's order decides whether an IPv4 or an
    // IPv6 address is used.
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps the resolver from listing the same address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
    {
        // A failed lookup hands out no list, so there is nothing to free on this path.
        return std::nullopt;
    }
    // Sized for the longest IPv6 text with its terminator, which also fits any IPv4 text.
    char text[INET6_ADDRSTRLEN] = {};
    const void* address = nullptr;
    if (found->ai_family == AF_INET)
    {
        address = &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    }
    else if (found->ai_family == AF_INET6)
    {
        address = &reinterpret_cast<const sockaddr_in6*>(found->ai_addr)->sin6_addr;
    }
    // `address` points into the lookup's list, so the conversion has to come before the list is
    // freed. Any other address family leaves it null and counts as unresolved.
    const bool converted = address && ::inet_ntop(found->ai_family, address, text, sizeof(text)) != nullptr;
    ::freeaddrinfo(found);
    if (!converted)
    {
        return std::nullopt;
    }
    return std::string(text);
}

// "M-{type}-{method}-{line}" of the sending site: the class and method are the last two scopes of
// the function's name; where the name has no class (the fallback location), the file's stem.
std::string MonitorKeyOf(const CallerLocation& caller)
{
    std::string_view head = caller.function_name();
    // The parameter list goes first, so that spaces and scopes inside it cannot mislead the
    // backward searches below. Without a parenthesis, the minimum keeps the whole name.
    head = head.substr(0, std::min(head.find('('), head.size()));
    // Drops the return type and specifiers. "static bool A::B::Foo::Bar(int)" has become "static
    // bool A::B::Foo::Bar" and is now "A::B::Foo::Bar".
    if (const std::size_t space = head.rfind(' '); space != std::string_view::npos)
    {
        head = head.substr(space + 1);
    }
    std::string_view method = head;
    std::string_view type;
    if (const std::size_t scope = head.rfind("::"); scope != std::string_view::npos)
    {
        method = head.substr(scope + 2);
        type = head.substr(0, scope);
        // Keeps only the innermost scope: "A::B::Foo" becomes "Foo". With a single scope, as in
        // "Foo::Bar", the type is already "Foo".
        if (const std::size_t outer = type.rfind("::"); outer != std::string_view::npos)
        {
            type = type.substr(outer + 2);
        }
    }
    else
    {
        type = caller.file_name();
        if (const std::size_t slash = type.rfind('/'); slash != std::string_view::npos)
        {
            type = type.substr(slash + 1);
        }
        // Cuts at the first dot, so "src/Foo.test.cpp" gives "Foo"; a name without a dot stays
        // whole.
        type = type.substr(0, type.find('.'));
    }
    return "M-" + std::string(type) + "-" + std::string(method) + "-" + std::to_string(caller.line());
}

// The condition for online room entry. A ready link to another kind of server is not enough, and
// neither is a master-server link that is not ready yet.
bool OnReadyMasterServer()
{
    return CorvidNetwork::Server() == ServerConnection::MasterServer && CorvidNetwork::IsConnectedAndReady();
}

// A name or user id keeps only letters, digits and punctuation.
std::string StrippedWithError(const std::string& what, const std::string& text)
{
    if (!CorvidStringUtilities::ContainsInvalidCharacter(text))
    {
        return text;
    }
    // The result may be empty when nothing valid is left, so a caller that needs a text has to
    // test the returned one, as JoinRoom does.
    std::string stripped = CorvidStringUtilities::StripInvalidChars(text);
    LogUtils::Error(what + " " + text + " contains invalid character. Converting to " + stripped + ".");
    return stripped;
}
} // namespace

// --- accessors of the room client ---

std::uint16_t CorvidNetwork::ID()
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    return client ? client->ID() : 65535;
}

std::string CorvidNetwork::NickName()
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    // An empty result can mean no client as well as a client without a name.
    return client ? client->NickName() : std::string();
}

// Without a room client the name is dropped, so it has to be set once a client exists.
void CorvidNetwork::SetNickName(const std::string& value)
{
    if (Corvid::Network::NetworkingClient* client = NetworkingClient())
    {
        client->SetNickName(value);
    }
}

AuthenticationValues* CorvidNetwork::AuthValues()
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    // The client keeps its share of the ownership. The bare pointer must not be held across
    // SetAuthValues, which may release the object.
    return client ? client->AuthValues.get() : nullptr;
}

// As with the nickname, values given while there is no client are not kept.
void CorvidNetwork::SetAuthValues(std::shared_ptr<AuthenticationValues> values)
{
    if (Corvid::Network::NetworkingClient* client = NetworkingClient())
    {
        client->AuthValues = std::move(values);
    }
}

bool CorvidNetwork::InLobby()
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    return client && client->InLobby();
}

const TypedLobby* CorvidNetwork::CurrentLobby()
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    // Points into the client itself, so it is no longer valid once StaticReset has replaced that
    // client.
    return client ? &client->CurrentLobby : nullptr;
}

// --- settings ---

void CorvidNetwork::SetAssetStore(Engine::AssetStore* store)
{
    // The pointer is kept without ownership: the store has to outlive its use by
    // LoadOrCreateSettings, or be reset with null first.
    State().assetStore = store;
}

void CorvidNetwork::LoadOrCreateSettings()
{
    CorvidNetworkState& state = State();
    // A record already held wins, so settings given through code are not overwritten by the asset.
    if (state.corvidServerSettings)
    {
        LogUtils::Warning("corvidServerSettings is not null. Will not LoadOrCreateSettings().");
        return;
    }
    Engine::AssetStore& store = state.assetStore ? *state.assetStore : Engine::AssetStore::Main();
    try
    {
        // A missing asset skips this block and gives the defaults without any log entry.
        if (const std::optional<std::string> text = store.LoadText(ServerSettingsFileName))
        {
            try
            {
                state.corvidServerSettings =
                    std::make_shared<ServerSettings>(ServerSettings::FromJson(*text));
                // Only a parsed asset leaves here; a missing or broken one goes on to the defaults
                // below.
                return;
            }
            catch (const std::runtime_error& e)
            {
                // A broken asset is reported, and the defaults keep the facade usable.
                LogUtils::Error(std::string(ServerSettingsFileName) + ": " + e.what());
            }
        }
        state.corvidServerSettings = std::make_shared<ServerSettings>();
    }
    catch (const std::exception&)
    {
        // Reached when loading the text or making a record throws something the inner handler does
        // not take. The settings are still null then.
        LogUtils::Error(
            "Failed to create ServerSettings. Corvid is unable to run this way. If you deleted it "
            "from the project, reload the Editor.");
    }
}

// --- connection ---

bool CorvidNetwork::ConnectUsingSettings(bool startInOfflineMode)
{
    const ServerSettings& settings = CorvidServerSettings();
    // Tested before anything else, so bad settings neither create a client nor change the offline
    // mode, even when an offline start was asked for.
    if (settings.masterServerPort < 1 || settings.masterServerAddress.empty())
    {
        LogUtils::Error("Invalid master server address to connect to " + settings.masterServerAddress + ":" +
                        std::to_string(settings.masterServerPort) + ". Check CorvidServerSettings.asset");
        return false;
    }
    // The empty text stands in the place of the app id, which ConnectToMaster ignores.
    return ConnectToMaster(settings.masterServerAddress, settings.masterServerPort, std::string(),
                           startInOfflineMode);
}

bool CorvidNetwork::ConnectToMaster(const std::string& masterServerAddress, int port, const std::string&,
                                    bool startInOfflineMode)
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    if (!client)
    {
        // Creates the client on first use. The pointer read above was null, so it is fetched again
        // afterwards.
        StaticReset();
        client = NetworkingClient();
    }
    // Offline the state reads as in a room or at the master server, yet the link is down (offline
    // mode cannot start while connected), so the offline mode itself is no reason to refuse.
    const ClientState current = NetworkClientState();
    if (!OfflineMode() && current != ClientState::Disconnected && current != ClientState::PeerCreated)
    {
        LogUtils::Warning("ConnectToMaster() failed. Can only connect while in state 'Disconnected' or "
                          "'PeerCreated'. Current state: " +
                          std::string(ClientStateName(current)));
        return false;
    }
    // An offline start succeeds without a lookup or a connection, and the client's master-server
    // address stays as it was.
    if (startInOfflineMode)
    {
        SetOfflineMode(true);
        return true;
    }
    // Offline mode ends before the lookup, so it is already off if the name then fails to resolve.
    if (OfflineMode())
    {
        SetOfflineMode(false);
        LogUtils::Warning("ConnectToMaster() disabled the offline mode. No longer offline.");
    }
    // The lookup blocks the calling thread until the resolver answers or gives up.
    const std::optional<std::string> address = ResolveFirstAddress(masterServerAddress);
    if (!address)
    {
        LogUtils::Error("Failed to resolve master server address " + masterServerAddress);
        return false;
    }
    // The client receives the numeric address, not the host name; both fields are set before the
    // connect call that needs them.
    client->MasterServerIp = *address;
    client->MasterServerPort = port;
    return client->ConnectToMasterServer();
}

bool CorvidNetwork::ReconnectAndRejoin()
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    // Unlike ConnectToMaster, this creates no client: a new one would have no earlier room to go
    // back to.
    if (!client)
    {
        return false;
    }
    // A client without a game-server peer counts as disconnected and passes the check below.
    const ConnectionState link =
        client->GameServerPeer ? client->GameServerPeer->GetConnectionState() : ConnectionState::Disconnected;
    if (link != ConnectionState::Disconnected)
    {
        LogUtils::Warning(
            "ReconnectAndRejoin() failed. Can only connect while in state 'Disconnected'. Current "
            "state: " +
            std::string(ConnectionStateName(link)));
        return false;
    }
    // Offline mode and the message queue are changed only after the link check, so a call refused
    // there leaves both untouched.
    if (OfflineMode())
    {
        SetOfflineMode(false);
        LogUtils::Warning("ReconnectAndRejoin() disabled the offline mode. No longer offline.");
    }
    if (!IsMessageQueueRunning())
    {
        SetIsMessageQueueRunning(true);
        LogUtils::Warning("ReconnectAndRejoin() enabled IsMessageQueueRunning. Needs to be able to dispatch "
                          "incoming messages.");
    }
    return client->ReconnectAndRejoin();
}

// --- rooms ---

bool CorvidNetwork::EntryRefused(const char* prefix, const char* notReady)
{
    // Callers come here when OnReadyMasterServer is false. If the link is ready, the server must
    // be the wrong kind and the text says " and ready"; otherwise it names the client state. The
    // result is false, so callers can return it directly.
    LogUtils::Error(
        std::string(prefix) + ServerConnectionName(Server()) + " (must be Master Server for matchmaking)" +
        (IsConnectedAndReady() ? std::string(" and ready")
                               : notReady + std::string(ClientStateName(NetworkClientState())) + ")") +
        ". Wait for callback: OnJoinedLobby or OnConnectedToMaster.");
    return false;
}

bool CorvidNetwork::CreateRoom(const EnterRoomParams& parameters)
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    if (!client)
    {
        return false;
    }
    // Set ahead of the offline branch, so the mode is client whether the room is offline, online
    // or refused.
    client->ServerMode = Corvid::Network::ServerMode::Client;
    if (OfflineMode())
    {
        // The property table is optional; the offline entry gets a pointer into the caller's
        // parameters, or null.
        const auto& custom = parameters.RoomOptions.CustomRoomProperties;
        return EnterOfflineRoomOnce("CreateRoom",
                                    parameters.RoomName().empty() ? "offline room" : parameters.RoomName(),
                                    custom ? &*custom : nullptr);
    }
    if (OnReadyMasterServer())
    {
        return client->OpCreateRoom(&parameters);
    }
    return EntryRefused("CreateRoom failed. Client is on ", kNotReady);
}

bool CorvidNetwork::JoinRoom(const std::string& roomName, const std::string& userId,
                             const std::string& password, bool isSpectator)
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    if (!client)
    {
        return false;
    }
    // Name and user id are cleaned before the offline branch, so an offline room gets the cleaned
    // name too.
    const std::string name = StrippedWithError("Room name", roomName);
    const std::string user = StrippedWithError("User Id", userId);
    // The password itself is never logged.
    if (CorvidStringUtilities::ContainsInvalidCharacter(password))
    {
        // A password is refused rather than converted, because the stripped text would be a
        // different password.
        LogUtils::Error("Password contains invalid character. Exit joining.");
        return false;
    }
    client->ServerMode = Corvid::Network::ServerMode::Client;
    // Comes before the checks for empty texts, so offline neither a room name nor a user id is
    // demanded.
    if (OfflineMode())
    {
        return EnterOfflineRoomOnce("JoinRoom", name, nullptr);
    }
    // Tests the cleaned name: one that consisted only of invalid characters is refused here.
    if (name.empty())
    {
        LogUtils::Error("Must provide room name for now!");
        return false;
    }
    if (user.empty())
    {
        LogUtils::Error("Must provide userId for now!");
        return false;
    }
    if (OnReadyMasterServer())
    {
        EnterRoomParams entry;
        entry.SetRoomName(name);
        entry.SetUserId(user);
        entry.SetPassword(password);
        // The property table is optional and has to be created before the flag can be set in it.
        entry.PlayerProperties.emplace();
        entry.PlayerProperties->Set(Value("IsSpectator"), Value(isSpectator));
        // `entry` is a local, so the pointer passed is good only for the duration of the call.
        return client->OpJoinRoom(&entry);
    }
    return EntryRefused("JoinRoom failed. Client is on ", kNotReady);
}

bool CorvidNetwork::JoinRandomOrCreateRoom(const OpJoinRandomRoomParams* randomParameters,
                                           const EnterRoomParams* createParameters)
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    if (!client)
    {
        return false;
    }
    client->ServerMode = Corvid::Network::ServerMode::Client;
    if (OfflineMode())
    {
        // Offline there is nothing to match against: the random parameters are ignored, and only
        // the custom properties of the create parameters are used. Without them the pointer stays
        // null.
        const Utilities::Hashtable* custom = nullptr;
        if (createParameters && createParameters->RoomOptions.CustomRoomProperties)
        {
            custom = &*createParameters->RoomOptions.CustomRoomProperties;
        }
        return EnterOfflineRoomOnce("JoinRandomRoom", "offline room", custom);
    }
    if (OnReadyMasterServer())
    {
        return client->OpJoinRandomOrCreateRoom(randomParameters, createParameters);
    }
    return EntryRefused("JoinRandomRoom failed. Client is on ", kNotReadyRandom);
}

bool CorvidNetwork::SetMasterClient(Player* player)
{
    Room* room = CurrentRoom();
    // Offline mode is named separately because the state then still reads as being in a room.
    if (!InRoom() || !room || !IsConnected() || OfflineMode())
    {
        LogUtils::Log("Can not SetMasterClient. Not in room or in OfflineMode.");
        return false;
    }
    if (!player)
    {
        LogUtils::Error("SetMasterClient failed. No player given.");
        return false;
    }
    return room->SetMasterClient(*player);
}

// --- lobbies and matchmaking ---

bool CorvidNetwork::JoinLobby(const std::string& gameId, const TypedLobby* lobby)
{
    if (gameId.empty())
    {
        LogUtils::Error("gameId cannot be null or empty");
        return false;
    }
    // NetworkingClient() is dereferenced below without a test of its own, so this condition must
    // hold only when a client exists.
    if (!IsConnected() || Server() != ServerConnection::MasterServer)
    {
        LogUtils::Error("Only in master server can join lobby");
        return false;
    }
    return NetworkingClient()->OpJoinLobby(gameId, lobby);
}

bool CorvidNetwork::LeaveLobby()
{
    // The same condition as in JoinLobby, but a refusal here is silent.
    if (!IsConnected() || Server() != ServerConnection::MasterServer)
    {
        return false;
    }
    return NetworkingClient()->OpLeaveLobby();
}

bool CorvidNetwork::TryCancelJoinRoom()
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    // No server or state check is made here; the client's own answer is returned.
    return client && client->OpStopMatchMaking();
}

// --- callback targets ---

void CorvidNetwork::RemoveAllCallbackTargets()
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    // This early return also leaves the ownership handlers in place, since the list of targets
    // comes from the client.
    if (!client)
    {
        return;
    }
    // Pending targets are included because RegisterWithClient only queues its changes: an add
    // still waiting would otherwise take effect after this call.
    for (const void* target : client->Callbacks().TargetsIncludingPending())
    {
        // Ownership handlers go at once, while the removal from the client is queued like any
        // other change.
        RemoveOwnershipHandlers(target);
        CallbackTargetChange removal;
        removal.Target = target;
        removal.AddTarget = false;
        removal.removeCustomEventHandler = true;
        RegisterWithClient(removal);
    }
}

// --- message plumbing ---

std::unique_ptr<StreamBuffer> CorvidNetwork::MessageBufferPoolGet()
{
    CorvidNetworkState& state = State();
    {
        // The lock covers only the queue; a new buffer is allocated after it is released, so other
        // threads do not wait for that.
        std::lock_guard<std::mutex> lock(state.messageBufferPoolLock);
        if (!state.MessageBufferPool.empty())
        {
            std::unique_ptr<StreamBuffer> buffer = std::move(state.MessageBufferPool.front());
            state.MessageBufferPool.pop_front();
            return buffer;
        }
    }
    return std::make_unique<StreamBuffer>(kPooledBufferCapacity);
}

void CorvidNetwork::MessageBufferPoolPut(std::unique_ptr<StreamBuffer> buffer)
{
    if (!buffer)
    {
        return;
    }
    // Rewound and emptied here so that MessageBufferPoolGet can hand it out as it is. This needs
    // no lock, as the buffer still belongs to this call alone.
    buffer->SetPosition(0);
    buffer->SetLength(0);
    CorvidNetworkState& state = State();
    std::lock_guard<std::mutex> lock(state.messageBufferPoolLock);
    // From here the pool owns the buffer, and a later Get on any thread may take it.
    state.MessageBufferPool.push_back(std::move(buffer));
}

bool CorvidNetwork::SendMessage(const Message& message, SendMode sendMode, CallerLocation caller)
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    if (!client)
    {
        return false;
    }
    if (OfflineMode())
    {
        // Nobody else is there: what would come back from the server arrives at once.
        if (message.Tag() != OperationCode::SendToOthers)
        {
            // Holds only the address of `message`, so a handler must not keep it past the
            // callback. The callback runs inside this call, which means handlers finish before
            // SendMessage returns.
            const ReceivedMessageArgs arguments{&message, sendMode};
            client->InRoomCallbackTargets().OnRawMessage(arguments);
        }
        // A send-to-others also reports success offline, though it reaches nobody.
        return true;
    }
    // Recorded before the send, so a message the client then fails to send is counted too; offline
    // traffic is not. The key is built only while the monitor is on, which spares other sends the
    // string work.
    if (EnableNetworkMonitor())
    {
        NetworkMonitor::Record(MessageRecord(MonitorKeyOf(caller), static_cast<int>(message.DataLength()),
                                             FrameWork::LocalDateTime::Now(), sendMode));
    }
    return client->SendMessage(message, sendMode);
}

} // namespace Corvid::Network
