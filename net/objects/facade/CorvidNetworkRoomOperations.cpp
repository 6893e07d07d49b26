// Room operations sent by the facade: direct entry to a game server, leaving, the offline room, custom
// events, kicks and backfill.
#include "net/objects/facade/CorvidNetwork.h"

#include "framework/log/LogUtils.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Room.h"
#include "net/room/protocol/BackfillEvent.h"
#include "net/room/protocol/CloseConnectionEvent.h"
#include "net/room/protocol/OperationCode.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

// --- connection and room operations ---

bool CorvidNetwork::QuickConnectAndJoin(const std::string& address, int port,
                                        const EnterRoomParams& parameters, Corvid::Network::ServerMode mode)
{
    // Prepares the client and starts connecting. The result is true on both paths and says only
    // that the attempt was started; whether the room is entered shows later through the client.
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    if (!client)
    {
        StaticReset();
        // The pointer must be fetched again, since the reset is what provides the client.
        client = NetworkingClient();
    }
    client->ServerMode = mode;
    // Kept beyond the connect: Backfill builds its matchmaking key from these same room options.
    client->enterRoomParamsCache = parameters;
    // A plain client joins a room at the given address. In the other modes this process hosts the
    // game server itself on the given port, and the client then creates the room on it.
    if (mode == Corvid::Network::ServerMode::Client)
    {
        // Set before Connect, so the intended join type is in place before connecting begins.
        client->lastJoinType = JoinType::JoinRoom;
        client->Connect(address, port, ServerConnection::HostGameServer);
        return true;
    }
    if (NetworkHandler* driver = NetworkHandler::Instance())
    {
        driver->StartEmbeddedGameServer(port);
    }
    client->lastJoinType = JoinType::CreateRoom;
    // The address parameter is not used on this path; an empty address and port -1 are passed
    // instead.
    client->Connect("", -1, ServerConnection::HostGameServer);
    return true;
}

void CorvidNetwork::StopEmbeddedGameServer()
{
    if (NetworkHandler* driver = NetworkHandler::Instance())
    {
        driver->StopEmbeddedGameServer();
    }
}

bool CorvidNetwork::LeaveRoom(bool becomeInactive)
{
    // Offline, the leave is completed within this call, callbacks included, and becomeInactive has
    // no effect. Online, only the request is sent, and the result is that of sending it.
    CorvidNetworkState& state = State();
    Corvid::Network::NetworkingClient* client = state.NetworkingClient.get();
    if (state.offlineMode)
    {
        // Both references to the room, the state's and the client's, are dropped before the
        // callbacks run, so handlers no longer find the room they have left.
        state.offlineModeRoom.reset();
        if (client)
        {
            client->CurrentRoom.reset();
            client->MatchMakingCallbackTargets().OnLeftRoom();
            client->ConnectionCallbackTargets().OnConnectedToMaster();
            // Undoes the local actor number 1 given by EnterOfflineRoom. It comes after the
            // callbacks, which therefore still run with the old number.
            client->LocalPlayer->ChangeLocalID(-1);
        }
        LocalCleanupAnythingInstantiated(true);
        return true;
    }
    Room* room = CurrentRoom();
    if (!room || !client)
    {
        LogUtils::Warning("CorvidNetwork.CurrentRoom is null. You don't have to call LeaveRoom() when you're "
                          "not in one. State: " +
                          std::string(ClientStateName(NetworkClientState())));
        return false;
    }
    // Staying inactive needs a room that keeps players for some time. With a PlayerTtl of 0 a true
    // becomeInactive is passed on as false, an ordinary leave.
    return client->OpLeaveRoom(becomeInactive && room->PlayerTtl() != 0);
}

void CorvidNetwork::Disconnect()
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    if (!client)
    {
        return;
    }
    // Offline there is no connection to close, so the client's state and status callback are
    // driven by hand. Offline mode is ended first, and the Disconnecting state is set before the
    // status is reported.
    if (OfflineMode())
    {
        SetOfflineMode(false);
        client->SetState(ClientState::Disconnecting);
        client->OnStatusChanged(StatusCode::Disconnect);
        return;
    }
    client->Disconnect(DisconnectCause::DisconnectByClientLogic);
}

bool CorvidNetwork::EnterOfflineRoomOnce(std::string_view operation, const std::string& roomName,
                                         const Utilities::Hashtable* roomProperties)
{
    // Guards EnterOfflineRoom against replacing a room that has not been left. The operation text
    // serves only to name the caller's action in the error.
    if (OfflineRoom())
    {
        LogUtils::Error(std::string(operation) +
                        " failed. In offline mode you still have to leave a room to enter another.");
        return false;
    }
    EnterOfflineRoom(roomName, roomProperties);
    return true;
}

void CorvidNetwork::EnterOfflineRoom(const std::string& roomName, const Utilities::Hashtable* roomProperties)
{
    // Builds the offline room and completes the join in one call. The networking client must
    // already exist, as it is used directly.
    CorvidNetworkState& state = State();
    Corvid::Network::NetworkingClient* client = state.NetworkingClient.get();
    LogUtils::Log("EnterOfflineRoom" + roomName);
    client->ServerMode = Corvid::Network::ServerMode::Client;
    state.offlineModeRoom = std::make_shared<Room>(roomName, roomProperties, true);
    // The local player takes number 1 before being stored, and the room's master is set to the
    // same number, so the local player is master of the offline room.
    client->LocalPlayer->ChangeLocalID(1);
    state.offlineModeRoom->SetMasterClientIdLocal(1);
    state.offlineModeRoom->StorePlayer(client->LocalPlayer);
    state.offlineModeRoom->NetworkingClient = client;
    // The state and the client share ownership of the same room, which is why LeaveRoom resets
    // both. The room itself gets a plain pointer to the client.
    client->CurrentRoom = state.offlineModeRoom;
    // The callbacks come last, when the room, its master and its player are all in place; creation
    // is reported before joining, as for a room made online.
    client->MatchMakingCallbackTargets().OnCreatedRoom();
    client->MatchMakingCallbackTargets().OnJoinedRoom();
}

bool CorvidNetwork::VerifyCanUseNetwork()
{
    if (IsConnected())
    {
        return true;
    }
    LogUtils::Error("Cannot send messages when not connected.");
    return false;
}

// --- custom events, kicking, backfill ---

bool CorvidNetwork::RaiseEvent(CustomEvent& customEvent, const Models::SendOptions* sendOptions)
{
    // Offline this reports success although nothing is sent and no local handler is called here.
    if (OfflineMode())
    {
        return true;
    }
    if (!InRoom())
    {
        LogUtils::Warning("RaiseEvent failed. Your event is not being sent! Check if your are in a Room.");
        return false;
    }
    // Overwrites the sender in the caller's own event object. Null send options mean reliable
    // sending.
    customEvent.senderActorNr = LocalActorNumber();
    return NetworkingClient()->OpRaiseCustomEvent(
        customEvent, sendOptions ? *sendOptions : Models::SendOptions::SendReliable);
}

bool CorvidNetwork::CloseConnection(Player* kickPlayer, const std::string& reason)
{
    if (!VerifyCanUseNetwork())
    {
        return false;
    }
    // The role is checked before the player argument, so a client that is not master gets the
    // refusal even when kickPlayer is null.
    if (!IsMasterClient())
    {
        Authority().Refuse(AuthorityRefusal::KickNotFromMaster,
                           "CloseConnection: Only the masterclient can kick another player.");
        return false;
    }
    if (!kickPlayer)
    {
        LogUtils::Error("CloseConnection: No such player connected!");
        return false;
    }
    CloseConnectionEvent body;
    body.targetActorNr = kickPlayer->ActorNumber();
    body.senderActorNr = LocalActorNumber();
    body.serverTimestamp = ServerTimestamp();
    body.closeConnectionMsg = reason;
    return NetworkingClient()->OpCloseConnection(body);
}

bool CorvidNetwork::Backfill(std::int32_t playerCount, std::int32_t secondsToWait)
{
    if (!InRoom())
    {
        LogUtils::Warning("Backfill failed. Check if your are in a Room.");
        return false;
    }
    if (!IsMasterClient())
    {
        Authority().Refuse(AuthorityRefusal::BackfillNotFromMaster, "Only the masterclient can backfill.");
        return false;
    }
    if (playerCount < 1)
    {
        LogUtils::Error("playerCount must greater than zero.");
        return false;
    }
    if (secondsToWait <= 0)
    {
        LogUtils::Error("Can't wait for no time for backfill");
        return false;
    }
    // Too long a wait is shortened rather than rejected, unlike a count below 1 or a wait of 0 or
    // less, which end the call above.
    if (secondsToWait > MaxBackfillSecondsToWait)
    {
        LogUtils::Warning(
            FrameWork::Format("Can't assign SecondsToWait to be large than {0}. ", MaxBackfillSecondsToWait) +
            FrameWork::Format("Using ${0}", MaxBackfillSecondsToWait));
        secondsToWait = MaxBackfillSecondsToWait;
    }
    const RoomOptions& options = NetworkingClient()->enterRoomParamsCache.RoomOptions;
    BackfillEvent body;
    // Joins three room options with hyphens: GameId "g", GameScene "s" and MaxPlayers 4 give
    // "g-s-4". The options are those cached when entering the room, not values read from the
    // current room.
    body.matchMakingKey = options.GameId + "-" + options.GameScene + "-" + std::to_string(options.MaxPlayers);
    body.playerCount = playerCount;
    body.secondsToWait = secondsToWait;
    MessageWriter writer;
    body.Write(writer);
    MessagePtr message = Message::Create(OperationCode::Backfill, writer);
    return NetworkingClient()->SendMessage(*message, SendMode::Reliable);
}

bool CorvidNetwork::CancelBackfill()
{
    if (!InRoom())
    {
        LogUtils::Warning("CancelBackfill failed. Check if your are in a Room.");
        return false;
    }
    if (!IsMasterClient())
    {
        // Counted under the same refusal kind as Backfill, so the two are told apart only by their
        // text.
        Authority().Refuse(AuthorityRefusal::BackfillNotFromMaster,
                           "Only the master client can cancel backfill.");
        return false;
    }
    // Nothing is written to it: the operation code alone carries the request.
    MessageWriter writer;
    MessagePtr message = Message::Create(OperationCode::CancelBackfill, writer);
    return NetworkingClient()->SendMessage(*message, SendMode::Reliable);
}

} // namespace Corvid::Network
