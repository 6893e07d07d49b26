/*
 * Serves the punch manager from the static facade, asking it afresh on each call instead of
 * keeping a copy of the room or link state. Being in a room that is not the offline one is the
 * gate for both the connection and its local port. One EnetLink is kept for the object's lifetime
 * and pointed at the current connection whenever Connection() is called.
 */
#include "net/objects/facade/CorvidPunchEnvironment.h"

#include "engine/time/Time.h"
#include "framework/log/LogUtils.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/client/GameServerPeer.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/protocol/CustomEvent.h"
#include "net/room/protocol/SendOptions.h"
#include "net/room/punch/DefaultIpAddress.h"
#include "net/room/transport/EnetClientConnection.h"

namespace Corvid::Network
{

// The calls on whichever ENet connection the game-server link has now.
class CorvidPunchEnvironment::EnetLink final : public IPunchConnection
{
public:
    // Not owned. The forwarding calls below use it unchecked, so they are valid only after
    // Connection() has returned this link rather than null.
    EnetClientConnection* connection = nullptr;

    void ReserveSecretForConnection(std::uint32_t secret, std::int32_t connectionId) override
    {
        connection->ReserveSecretForConnection(secret, connectionId);
    }
    void DropSecretReservation(std::uint32_t secret) override { connection->DropSecretReservation(secret); }
    void DirectConnect(const std::string& host, std::int32_t port, std::int32_t connectionId,
                       std::uint32_t secret, bool reset) override
    {
        connection->DirectConnect(host, port, connectionId, secret, reset);
    }
};

namespace
{

EnetClientConnection* GameServerEnet()
{
    Corvid::Network::NetworkingClient* client = CorvidNetwork::NetworkingClient();
    if (client == nullptr || !client->GameServerPeer)
    {
        return nullptr;
    }
    // This is null too when the peer runs on a link that is not ENet.
    return client->GameServerPeer->EnetConnection();
}

} // namespace

CorvidPunchEnvironment::CorvidPunchEnvironment(std::shared_ptr<DispatchQueues> queues)
    : _queues(std::move(queues)), _link(std::make_unique<EnetLink>())
{
}

// Defined here because destroying the unique_ptr needs the complete EnetLink, which the header
// only declares.
CorvidPunchEnvironment::~CorvidPunchEnvironment() = default;

bool CorvidPunchEnvironment::PunchingEnabled() const
{
    try
    {
        return CorvidNetwork::PunchingEnabled();
    }
    catch (const std::exception&)
    {
        // No settings could be loaded or made: nothing switched punching on.
        return false;
    }
}

bool CorvidPunchEnvironment::InOnlineRoom() const
{
    return CorvidNetwork::InRoom() && !CorvidNetwork::OfflineMode();
}

IPunchConnection* CorvidPunchEnvironment::Connection()
{
    if (!InOnlineRoom())
    {
        return nullptr;
    }
    // Looked up again each time, since the game-server peer can change between calls. The same
    // link object is returned every time, so callers should ask again rather than keep the
    // pointer.
    _link->connection = GameServerEnet();
    return _link->connection != nullptr ? _link.get() : nullptr;
}

std::int32_t CorvidPunchEnvironment::LocalInternalPort() const
{
    EnetClientConnection* enet = InOnlineRoom() ? GameServerEnet() : nullptr;
    // -1 stands for no port: offline, outside a room or without an ENet link.
    return enet != nullptr ? enet->HostPort() : -1;
}

std::optional<std::string> CorvidPunchEnvironment::DefaultIPAddress()
{
    std::optional<std::string> address = ChooseDefaultIPAddress(QueryAddressSources());
    if (!address)
    {
        FrameWork::LogUtils::Error("No IPv4 address of this device for punching");
    }
    return address;
}

double CorvidPunchEnvironment::RealTime() const
{
    return Engine::Time::RealtimeSinceStartupAsDouble();
}

void CorvidPunchEnvironment::RunOnMainThread(std::function<void()> task)
{
    // Without a queue, or while the application quits, a queued task might never run, so it runs
    // inside this call. Otherwise it runs later, and callers must cope with both orders.
    if (_queues == nullptr || NetworkHandler::applicationIsQuitting)
    {
        task();
        return;
    }
    _queues->dispatchOfflineTaskQueue.Enqueue(std::move(task));
}

bool CorvidPunchEnvironment::SendPunchingEvent(std::int32_t actorNr, const std::string& content)
{
    CustomEvent event;
    event.EventCode = PunchManager::PunchingEventCode;
    event.EventContent = Value(content);
    // Addressed to the one peer being punched and sent reliably, so the rest of the room does not
    // receive it.
    event.RaiseEventOptions.TargetActors = {actorNr};
    return CorvidNetwork::RaiseEvent(event, &Models::SendOptions::SendReliable);
}

} // namespace Corvid::Network
