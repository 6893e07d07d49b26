// The room client: construction, its dispatch queues and its state.
#include "net/room/client/NetworkingClient.h"

#include "framework/log/LogUtils.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/RoomFacadeServices.h"
#include "net/room/facade/CorvidNetworkServices.h"
#include "net/room/master/MasterServerClient.h"
#include "net/room/wire/CustomTypesVectors.h"
#include "net/room/wire/NetSupport.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;
using Utilities::Hashtable;

NetworkingClient::NetworkingClient()
{
    _actorsToSendTo.reserve(64);
    _reusable.reserve(64);
    GameServerPeer = std::make_unique<Corvid::Network::GameServerPeer>(*this);
    _ownMasterServer = std::make_unique<MasterServerClient>();
    _ownMasterServer->AddCallbackTarget(this);
    // Borrowed pointer: _ownMasterServer keeps the ownership, so replacing MasterServerPeer
    // neither frees nor leaks the client's own link.
    MasterServerPeer = _ownMasterServer.get();
    LocalPlayer = CreatePlayer("", -1, true, nullptr);
    state = ClientState::PeerCreated;
    CustomTypesVectors::Register();
}

// Members are destroyed in reverse order of declaration, so without these explicit resets _queues
// and _lifeToken would be gone before GameServerPeer, which is declared first.
NetworkingClient::~NetworkingClient()
{
    // The links' threads call into this client until the links are gone.
    GameServerPeer.reset();
    _ownMasterServer.reset();
}

const std::shared_ptr<DispatchQueues>& NetworkingClient::Queues()
{
    // The choice is made once and kept. With no driver the client gets queues of its own, which
    // run only if someone drains them.
    if (!_queues)
    {
        NetworkHandler* driver = NetworkHandler::Instance();
        _queues = driver ? driver->Queues() : std::make_shared<DispatchQueues>();
    }
    return _queues;
}

std::int32_t NetworkingClient::TickCount() const
{
    return _ticks ? _ticks() : NetSupport::GetTickCount();
}

// The task is wrapped with a weak token, so one still queued when the client dies is skipped
// instead of touching a dead object. The token is only tested, not locked, so the client must be
// destroyed on the thread that runs the tasks. _queues is used directly and must already be set.
void NetworkingClient::QueueTask(std::function<void()> task)
{
    std::weak_ptr<int> token = _lifeToken;
    _queues->dispatchTaskQueue.Enqueue(
        [token = std::move(token), task = std::move(task)]()
        {
            if (!token.expired())
            {
                task();
            }
        });
}

// --- state ---

ClientState NetworkingClient::State() const
{
    // Offline the stored state is ignored and the answer follows from whether an offline room
    // exists.
    if (CorvidNetworkServices::Get().OfflineMode())
    {
        return RoomFacadeServices::Get().OfflineRoom() ? ClientState::Joined
                                                       : ClientState::ConnectedToMasterServer;
    }
    return state;
}

void NetworkingClient::SetState(ClientState value)
{
    if (value == state)
    {
        return;
    }
    const ClientState previous = state;
    // Stored before the handlers run, so a handler that reads the state online sees the new value.
    // Handlers must not add to or remove from StateChanged, since that would invalidate this loop.
    state = value;
    for (const auto& handler : StateChanged)
    {
        handler(previous, value);
    }
}

ServerConnection NetworkingClient::Server() const
{
    if (CorvidNetworkServices::Get().OfflineMode())
    {
        return CurrentRoom ? ServerConnection::GameServer : ServerConnection::MasterServer;
    }
    return server;
}

bool NetworkingClient::IsConnected() const
{
    const ClientState s = State();
    // Every state but these two counts as connected, including passing ones such as JoiningLobby;
    // use IsConnectedAndReady before sending.
    return GameServerPeer && s != ClientState::PeerCreated && s != ClientState::Disconnected;
}

bool NetworkingClient::IsConnectedAndReady() const
{
    if (!GameServerPeer)
    {
        return false;
    }
    switch (State())
    {
    case ClientState::Authenticated:
    case ClientState::JoiningLobby:
    case ClientState::JoinedLobby:
    case ClientState::Joined:
    case ClientState::Connected:
    case ClientState::ConnectedToMasterServer:
        return true;
    default:
        // Unlisted states are judged by their number: 16 is ready, 15 is not. Renumbering
        // ClientState or adding values to it therefore changes this answer.
        return static_cast<std::int32_t>(State()) > 15;
    }
}

bool NetworkingClient::InRoom() const
{
    return state == ClientState::Joined && CurrentRoom != nullptr;
}

std::uint16_t NetworkingClient::ID() const
{
    if (server == ServerConnection::GameServer || server == ServerConnection::HostGameServer)
    {
        return GameServerPeer->ID();
    }
    LogUtils::Warning("Using Networking ID when at master server.");
    return 65535;
}

// Virtual, so a derived client can supply its own Room type, unlike the static CreatePlayer.
std::shared_ptr<Room> NetworkingClient::CreateRoom(const std::string& roomName)
{
    return std::make_shared<Room>(roomName, nullptr, false);
}

std::shared_ptr<Player> NetworkingClient::CreatePlayer(const std::string& nickName, std::int32_t actorNumber,
                                                       bool isLocal, const Hashtable* properties)
{
    return std::make_shared<Player>(nickName, actorNumber, isLocal, properties);
}

} // namespace Corvid::Network
