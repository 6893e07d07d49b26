#include "net/room/server/host/ReliableUdpListener.h"

#include <stdexcept>

#include "net/room/server/host/PolledListenerManager.h"
#include "net/room/transport/EnetMemory.h"

namespace Corvid::Network::Server
{

namespace
{
constexpr const char* Source = "ReliableUdpListener";
}

ReliableUdpListener::ReliableUdpListener(std::string name, int port, std::shared_ptr<const ServerLogger> log)
    : Listener(std::move(name), std::move(log)), Outgoing(std::make_shared<OutgoingLine>())
{
    BindPort = port;
    Outgoing->log = &Log();
}

ReliableUdpListener::~ReliableUdpListener()
{
    if (_host != nullptr)
    {
        Shutdown();
    }
}

void ReliableUdpListener::StartListening()
{
    if (Executing)
    {
        Log().Log(ServerLogLevel::Error, Source, "A worker thread is already running. Cannot start another.");
        return;
    }
    CeaseOperation = false;
    Outgoing->packets.Clear();

    Log().Log(ServerLogLevel::Info, Source, "Server thread has begun startup.");
    if (EnetMemory::Initialize() != 0)
    {
        Log().Log(ServerLogLevel::Error, Source, "Server Worker Thread: Failed to initialize ENet.");
        throw std::runtime_error("Server Worker Thread: Failed to initialize ENet.");
    }
    Log().Log(ServerLogLevel::Info, Source, "Server Worker Thread: Initialized ENet.");
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = static_cast<enet_uint16>(BindPort);
    _host = enet_host_create(&address, static_cast<std::size_t>(MaximumPeers),
                             static_cast<std::size_t>(MaximumChannels), 0, 0);
    if (_host == nullptr)
    {
        enet_deinitialize();
        throw std::runtime_error("Server Worker Thread: could not create the ENet host on port " +
                                 std::to_string(BindPort));
    }
    _host->maximumPacketSize = MaximumPacketSize;
    _host->maximumWaitingData = MaximumWaitingData;
    _boundPort = _host->address.port;
    _activity.Attach(_host);
    _connections.assign(_host->peerCount, nullptr);

    PolledListenerManager::Instance().RegisterNewListener(shared_from_this());
    Log().Log(ServerLogLevel::Info, Source, "Server has dispatched worker thread.");
}

std::size_t ReliableUdpListener::ConnectionCount() const
{
    std::size_t count = 0;
    for (const auto& connection : _connections)
    {
        count += connection ? 1 : 0;
    }
    return count;
}

std::shared_ptr<EnetServerConnection> ReliableUdpListener::ConnectionOf(std::uint32_t peerId) const
{
    return peerId < _connections.size() ? _connections[peerId] : nullptr;
}

void ReliableUdpListener::Dispose()
{
    CeaseOperation = true;
    PolledListenerManager::Instance().Wake();
}

bool ReliableUdpListener::PollStep()
{
    if (CeaseOperation.load(std::memory_order_acquire))
    {
        Log().Log(ServerLogLevel::Info, Source, "Server Worker Thread: Finishing up.");
        Shutdown();
        Log().Log(ServerLogLevel::Info, Source, "Server Worker Thread: Shutdown.");
        return false;
    }
    if (!StepDue())
    {
        return true;
    }

    EnetPeerActivity::Scope scope(_activity);
    ENetEvent event;
    int result = enet_host_check_events(_host, &event);
    if (result == 0)
    {
        // Takes in every datagram waiting on the socket.
        result = enet_host_service(_host, &event, static_cast<enet_uint32>(PollTime));
    }
    // What was queued since the last step goes first; the handlers then send at once.
    DrainOutgoing();
    Outgoing->stepping.store(true, std::memory_order_relaxed);
    while (result > 0)
    {
        HandleEvent(event);
        result = enet_host_check_events(_host, &event);
    }
    Outgoing->stepping.store(false, std::memory_order_relaxed);
    DrainOutgoing();
    enet_host_flush(_host);
    _idle.store(NoPeers(), std::memory_order_relaxed);
    return true;
}

bool ReliableUdpListener::NoPeers() const
{
    if (_host->connectedPeers != 0)
    {
        return false;
    }
    for (std::size_t i = 0; i < _host->peerCount; ++i)
    {
        if (_host->peers[i].state != ENET_PEER_STATE_DISCONNECTED)
        {
            return false;
        }
    }
    return true;
}

bool ReliableUdpListener::StepDue()
{
    const auto now = std::chrono::steady_clock::now();
    const bool full = Outgoing->flushSoon.exchange(false, std::memory_order_acq_rel);
    if (Idle())
    {
        // Woken by a datagram or by work queued from another thread: step now, then keep the cadence.
        _nextStep = now + std::chrono::milliseconds(FlushTime);
        return true;
    }
    if (!full && now < _nextStep)
    {
        return false;
    }
    // Steps keep to a fixed grid, so that passes of the poll thread that end late do not
    // stretch the cadence; a step that came very late starts a new grid.
    const auto interval = std::chrono::milliseconds(FlushTime);
    _nextStep += interval;
    if (_nextStep <= now)
    {
        _nextStep = now + interval;
    }
    return true;
}

void ReliableUdpListener::DrainOutgoing()
{
    OutgoingPacket packet;
    while (Outgoing->packets.TryDequeue(packet))
    {
        if (packet.PacketKind == OutgoingPacket::Kind::ReleaseHold)
        {
            packet.Release();
            continue;
        }
        auto connection = ConnectionOf(packet.NativePeerId);
        if (!connection || connection->Serial() != packet.Serial)
        {
            if (packet.PacketKind != OutgoingPacket::Kind::Disconnect)
            {
                Log().Log(ServerLogLevel::Error, Source,
                          "Server Worker Thread: Failed to get connection of Peer: {0}", packet.NativePeerId);
            }
            packet.Release();
            continue;
        }
        ENetPeer* peer = connection->Peer();
        if (peer == nullptr)
        {
            Log().Log(ServerLogLevel::Warning, Source,
                      "Server Worker Thread: Can't send packet, a native peer is not set. This may be normal "
                      "if the "
                      "Peer has disconnected before this send cycle.");
            packet.Release();
            continue;
        }
        if (packet.PacketKind == OutgoingPacket::Kind::Disconnect)
        {
            // ENet raises no event for its immediate disconnect, so the leave is reported here.
            enet_peer_disconnect_now(peer, 0);
            connection->Detach();
            _connections[packet.NativePeerId] = nullptr;
            connection->Lost(ConnectionLostCause::ServerLogic);
            continue;
        }
        connection->Sent(packet.Payload->dataLength);
        const int result = enet_peer_send(peer, packet.Channel, packet.Payload);
        if (result != 0)
        {
            Log().Log(ServerLogLevel::Warning, Source,
                      "Server Worker Thread: Failed sending a packet to Peer {0}, error code {1}",
                      packet.NativePeerId, result);
            packet.Release();
        }
        else
        {
            packet.Payload = nullptr; // ENet counts its references now
        }
    }
}

void ReliableUdpListener::HandleEvent(const ENetEvent& event)
{
    switch (event.type)
    {
    case ENET_EVENT_TYPE_CONNECT:
        HandleConnect(event.peer);
        break;
    case ENET_EVENT_TYPE_RECEIVE:
    {
        auto connection = ConnectionOf(event.peer->incomingPeerID);
        if (Log().IsEnabled(ServerLogLevel::Trace))
        {
            Log().Log(
                ServerLogLevel::Trace, Source,
                "Packet received from client - Peer IP: {0}, Peer ID: {1}, Channel ID: {2}, Data length: {3}",
                connection ? connection->AddressText() : std::string("?"), event.peer->incomingPeerID,
                static_cast<int>(event.channelID), event.packet->dataLength);
        }
        if (connection && event.channelID <= 1)
        {
            connection->Deliver(std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength),
                                event.channelID == 0 ? SendMode::Reliable : SendMode::Unreliable);
        }
        enet_packet_destroy(event.packet);
        break;
    }
    case ENET_EVENT_TYPE_DISCONNECT:
        HandleDisconnect(event.peer);
        break;
    default:
        break;
    }
}

void ReliableUdpListener::HandleConnect(ENetPeer* peer)
{
    _activity.MarkHeard(peer);
    auto connection = std::make_shared<EnetServerConnection>(peer, _nextSerial++, Outgoing);
    const std::uint32_t peerId = peer->incomingPeerID;
    std::shared_ptr<EnetServerConnection> previous = ConnectionOf(peerId);
    if (peerId < _connections.size())
    {
        _connections[peerId] = connection;
    }
    if (previous)
    {
        Log().Log(ServerLogLevel::Warning, Source,
                  "Client: " + connection->AddressText() + ":" + std::to_string(connection->RemotePort()) +
                      " has connected before.");
        // The old client never heard its link go; let it leave now rather than stay as a ghost.
        previous->Detach();
        previous->Lost(ConnectionLostCause::EnetDisconnect);
    }
    else
    {
        Log().Log(ServerLogLevel::Info, Source,
                  "Client: " + connection->AddressText() + ":" + std::to_string(connection->RemotePort()) +
                      " connected.");
    }
    if (!RegisterConnection(connection))
    {
        enet_peer_disconnect_now(peer, 0);
        connection->Detach();
        if (peerId < _connections.size())
        {
            _connections[peerId] = nullptr;
        }
    }
}

void ReliableUdpListener::HandleDisconnect(ENetPeer* peer)
{
    const bool timedOut = _activity.LooksTimedOut(peer);
    auto connection = ConnectionOf(peer->incomingPeerID);
    const std::string ip = connection ? connection->AddressText() : std::string("?");
    const int port = connection ? connection->RemotePort() : 0;
    Log().Log(ServerLogLevel::Info, Source, "Client: {0}:{1} disconnected with state {2}", ip, port,
              timedOut ? "Timeout" : "Disconnect");
    if (!connection)
    {
        Log().Log(ServerLogLevel::Warning, Source,
                  "Client: " + ip + ":" + std::to_string(port) +
                      " does not exist, cannot execute Disconnect.");
        return;
    }
    _connections[peer->incomingPeerID] = nullptr;
    connection->Detach();
    connection->Lost(timedOut ? ConnectionLostCause::EnetTimeout : ConnectionLostCause::EnetDisconnect);
}

void ReliableUdpListener::Shutdown()
{
    if (_host == nullptr)
    {
        return;
    }
    for (auto& connection : _connections)
    {
        if (connection && connection->Peer() != nullptr)
        {
            // Tell the phones at once rather than let them time out.
            enet_peer_disconnect_now(connection->Peer(), 0);
        }
        if (connection)
        {
            connection->Detach();
        }
        connection = nullptr;
    }
    enet_host_flush(_host);
    OutgoingPacket packet;
    while (Outgoing->packets.TryDequeue(packet))
    {
        packet.Release();
    }
    _activity.Detach();
    _idle.store(false, std::memory_order_relaxed);
    enet_host_destroy(_host);
    _host = nullptr;
    enet_deinitialize();
}

} // namespace Corvid::Network::Server
