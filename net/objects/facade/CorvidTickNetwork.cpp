/*
 * Connects one peer's tick engine to the static facade, which works on whichever state is current.
 * Calls that go through the facade first make this peer's state current for their duration, while
 * those that read a plain field of the state do without. Outgoing events are copied into one
 * reused event; incoming room callbacks are passed on to the targets given to Attach or to the
 * networked objects of the peer's views. Attach comes first and has to be repeated when the room
 * client is replaced, and the destructor detaches.
 */
#include "net/objects/facade/CorvidTickNetwork.h"

#include "engine/scene/SceneObject.h"
#include "framework/log/LogUtils.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/sync/ConnectionTickManager.h"
#include "net/objects/sync/NetMsgCallbacks.h"
#include "net/objects/sync/NetObject.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "net/room/transport/LocalClientConnection.h"

namespace Corvid::Network
{
namespace
{

// Makes the peer's state current for the call.
class StateScope
{
public:
    // UseState returns the state that was current before, and the destructor puts it back on every
    // way out. Scopes therefore nest: with A current, a call for B ends with A current again.
    explicit StateScope(CorvidNetworkState& state) : previous(CorvidNetwork::UseState(&state)) {}
    ~StateScope() { CorvidNetwork::UseState(previous); }
    // A copy would restore the previous state a second time, at the wrong moment.
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;

private:
    CorvidNetworkState* previous;
};

} // namespace

// The state is held by reference and read again by Detach in the destructor, so it must outlive
// this object.
CorvidTickNetwork::CorvidTickNetwork(CorvidNetworkState& state) : _state(state) {}

CorvidTickNetwork::~CorvidTickNetwork()
{
    Detach();
}

void CorvidTickNetwork::Attach(NetMsgCallbacks* callbacks, ConnectionTickManager* connections)
{
    // Drops an earlier registration first, so a repeated Attach does not deliver each event twice.
    Detach();
    _callbacks = callbacks;
    _connections = connections;
    _registeredWith = _state.NetworkingClient.get();
    if (_registeredWith)
    {
        _registeredWith->AddCallbackTarget(this);
    }
}

void CorvidTickNetwork::Detach()
{
    // After a replacement the remembered client may already be destroyed. It is therefore only
    // compared with the current one, and used only when they are the same.
    if (_registeredWith && _registeredWith == _state.NetworkingClient.get())
    {
        _registeredWith->RemoveCallbackTarget(this);
    }
    _registeredWith = nullptr;
    _callbacks = nullptr;
    _connections = nullptr;
}

bool CorvidTickNetwork::InRoom() const
{
    StateScope scope(_state);
    return CorvidNetwork::InRoom();
}

bool CorvidTickNetwork::OfflineMode() const
{
    return _state.offlineMode;
}

bool CorvidTickNetwork::HasPlayerList() const
{
    StateScope scope(_state);
    return CorvidNetwork::CurrentRoom() != nullptr;
}

std::int32_t CorvidTickNetwork::PlayerCount() const
{
    StateScope scope(_state);
    Room* room = CorvidNetwork::CurrentRoom();
    return room ? room->PlayerCount() : 0;
}

bool CorvidTickNetwork::IsJoined() const
{
    StateScope scope(_state);
    return CorvidNetwork::NetworkClientState() == ClientState::Joined;
}

std::int32_t CorvidTickNetwork::LocalActorNumber() const
{
    StateScope scope(_state);
    return CorvidNetwork::LocalActorNumber();
}

std::int32_t CorvidTickNetwork::ServerClientActorNumber() const
{
    StateScope scope(_state);
    Room* room = CorvidNetwork::CurrentRoom();
    if (!room)
    {
        return -1;
    }
    // Asked on every tick: the key is made once.
    static const Value key(CorvidNetwork::ServerPlayerNrProperty);
    // The room property wins over the master. With the property at 3 and master 1 the result is 3;
    // if it is absent or not an int32, the master's number 1 is returned. Without a room the
    // answer above is -1.
    if (const Value* number = room->CustomProperties().Find(key))
    {
        if (const std::int32_t* actor = number->Get<std::int32_t>())
        {
            return *actor;
        }
    }
    return room->MasterClientId();
}

void CorvidTickNetwork::RaiseEvent(std::uint8_t eventCode, std::span<const std::uint8_t> content,
                                   const RaiseEventOptions& options, const Models::SendOptions& sendOptions)
{
    StateScope scope(_state);
    // The event is shared by all sends, so values from the previous one remain until overwritten.
    // An option that should reach the facade needs its own copy line here.
    _outgoing.EventCode = eventCode;
    _outgoing.RaiseEventOptions.TargetActors.assign(options.TargetActors.begin(), options.TargetActors.end());
    _outgoing.RaiseEventOptions.Receivers = options.Receivers;
    _outgoing.RaiseEventOptions.CachingOption = options.CachingOption;
    // Copied here: the caller's buffer is reused as soon as this returns.
    std::vector<std::uint8_t>& bytes = _outgoing.EventContent.Reuse<std::vector<std::uint8_t>>();
    // Assigning into the existing vector keeps its capacity, so repeated sends of similar size
    // need no new allocation.
    bytes.assign(content.begin(), content.end());
    CorvidNetwork::RaiseEvent(_outgoing, &sendOptions);
}

void CorvidTickNetwork::SendOutgoingCommands()
{
    // Only the embedded server's in-memory link holds sends; a phone's ENet link sends at once.
    StateScope scope(_state);
    Corvid::Network::NetworkingClient* client = CorvidNetwork::NetworkingClient();
    if (client == nullptr || client->GameServerPeer == nullptr)
        return;
    if (LocalClientConnection* local = client->GameServerPeer->LocalConnection())
        local->ReleaseHeldSends();
}

// Does nothing without a client, a game-server peer or an in-memory link.
void CorvidTickNetwork::StopHoldingSends()
{
    StateScope scope(_state);
    Corvid::Network::NetworkingClient* client = CorvidNetwork::NetworkingClient();
    if (client == nullptr || client->GameServerPeer == nullptr)
        return;
    if (LocalClientConnection* local = client->GameServerPeer->LocalConnection())
        local->StopHoldingSends();
}

bool CorvidTickNetwork::IsMessageQueueRunning() const
{
    return _state.isMessageQueueRunning;
}

// Returns whether there was a task to run, so a caller can repeat it until it returns false.
bool CorvidTickNetwork::DispatchQueuedTask()
{
    StateScope scope(_state);
    NetworkHandler* driver = NetworkHandler::Instance();
    NetworkingClient* client = _state.NetworkingClient.get();
    // The driver serves a peer that shares its queues or has no client yet. A peer with separate
    // queues must be drained below, or its tasks would wait for a driver that does not look at
    // them.
    if (driver && (!client || client->Queues() == driver->Queues()))
    {
        return driver->DispatchQueuedTasks();
    }
    if (!client)
    {
        return false;
    }
    // A peer with queues of its own (one of several in a process).
    DispatchQueues::Task task;
    if (!client->Queues()->dispatchTaskQueue.TryDequeue(task))
    {
        return false;
    }
    // A task that throws is logged and still counts as dispatched, so one failure does not stop
    // the tasks behind it.
    try
    {
        task();
    }
    catch (const std::exception& e)
    {
        FrameWork::LogUtils::LogException(e);
    }
    return true;
}

std::int32_t CorvidTickNetwork::GetPing() const
{
    StateScope scope(_state);
    return CorvidNetwork::GetPing();
}

NetObject* CorvidTickNetwork::GetNetObject(std::int32_t viewId) const
{
    StateScope scope(_state);
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    if (view == nullptr)
    {
        return nullptr;
    }
    if (Engine::Component* cached = view->NetObjectCache.Get())
    {
        // The cache is typed as a plain component, so this cast is valid only as long as nothing
        // but a NetObject is stored in it.
        return static_cast<NetObject*>(cached);
    }
    NetObject* found = view->GetComponent<NetObject>();
    // A failed search stores null, which the check above treats as not cached. A NetObject added
    // later is thus still found.
    view->NetObjectCache = found;
    return found;
}

IStateFrameObject* CorvidTickNetwork::GetStateFrameObject(std::int32_t viewId)
{
    return GetNetObject(viewId);
}

void CorvidTickNetwork::OnEvent(const CustomEvent& customEvent)
{
    if (!_callbacks)
    {
        return;
    }
    const auto* bytes = customEvent.EventContent.Get<std::vector<std::uint8_t>>();
    if (!bytes)
    {
        // Content of another type, such as a plain integer, is not meant for the tick engine. It
        // is counted and dropped. Without callbacks neither counter moves.
        ++eventsSkipped;
        return;
    }
    ++eventsRouted;
    StateScope scope(_state);
    _callbacks->OnCustomEvent(customEvent.EventCode, customEvent.senderActorNr, *bytes);
}

void CorvidTickNetwork::OnPlayerEnteredRoom(Player* player)
{
    // Runs without a state scope, because it reads the player alone and not the facade.
    if (_connections && player)
    {
        _connections->OnPlayerEnteredRoom(player->ActorNumber(), player->IsLocal());
    }
}

void CorvidTickNetwork::OnPlayerLeftRoom(Player* player)
{
    if (_connections && player)
    {
        _connections->OnPlayerLeftRoom(player->ActorNumber());
    }
}

void CorvidTickNetwork::OnMasterClientSwitched(Player* newMasterClient)
{
    StateScope scope(_state);
    // A missing master is passed on as actor -1.
    const std::int32_t actor = newMasterClient ? newMasterClient->ActorNumber() : -1;
    for (CorvidNetworkView* view : CorvidNetwork::CorvidViewCollection())
    {
        if (NetObject* netObject = view->GetComponent<NetObject>())
        {
            netObject->OnMasterClientSwitched(actor);
        }
    }
}

void CorvidTickNetwork::OnJoinedRoom()
{
    StateScope scope(_state);
    for (CorvidNetworkView* view : CorvidNetwork::CorvidViewCollection())
    {
        // Views without a networked object are skipped.
        if (NetObject* netObject = view->GetComponent<NetObject>())
        {
            netObject->OnJoinedRoom();
        }
    }
}

} // namespace Corvid::Network
