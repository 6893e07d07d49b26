#include "net/room/transport/EnetClientConnection.h"

#include <stdexcept>

#include "framework/log/LogUtils.h"
#include "net/room/transport/EnetMemory.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

std::atomic<bool> EnetClientConnection::isDestroying{false};

namespace
{

struct PeerHandlers
{
    std::mutex lock;
    int nextHandle = 1;
    std::vector<std::pair<int, EnetClientConnection::PeerHandler>> connected;
    std::vector<std::pair<int, EnetClientConnection::PeerHandler>> disconnected;
};

// Never destroyed: the process's network state may remove its handlers from a static destructor.
PeerHandlers& Handlers()
{
    static PeerHandlers& handlers = *new PeerHandlers;
    return handlers;
}

constexpr std::uint8_t RaiseEventTag = 21;

// A direct link carries only raised events that its peer sends as itself: flags 0, tag 21 and a
// body that starts with the sender's actor number, which must be the link's connection id.
bool IsSelfAttributedEvent(std::span<const std::uint8_t> frame, int connectionId)
{
    if (frame.size() < 6 || frame[0] != 0 || frame[1] != RaiseEventTag)
    {
        return false;
    }
    const std::int32_t sender =
        static_cast<std::int32_t>((std::uint32_t(frame[2]) << 24) | (std::uint32_t(frame[3]) << 16) |
                                  (std::uint32_t(frame[4]) << 8) | std::uint32_t(frame[5]));
    return sender == connectionId;
}

std::string AddressText(const ENetAddress& address)
{
    char text[64] = {};
    if (enet_address_get_host_ip(&address, text, sizeof(text)) != 0)
    {
        return "?";
    }
    return text;
}

void* IdAsData(int connectionId)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(connectionId));
}

} // namespace

int EnetClientConnection::AddPeerConnectedHandler(PeerHandler handler)
{
    auto& h = Handlers();
    std::lock_guard guard(h.lock);
    h.connected.emplace_back(h.nextHandle, std::move(handler));
    return h.nextHandle++;
}

int EnetClientConnection::AddPeerDisconnectedHandler(PeerHandler handler)
{
    auto& h = Handlers();
    std::lock_guard guard(h.lock);
    h.disconnected.emplace_back(h.nextHandle, std::move(handler));
    return h.nextHandle++;
}

void EnetClientConnection::RemovePeerHandler(int handle)
{
    auto& h = Handlers();
    std::lock_guard guard(h.lock);
    std::erase_if(h.connected, [handle](const auto& entry) { return entry.first == handle; });
    std::erase_if(h.disconnected, [handle](const auto& entry) { return entry.first == handle; });
}

void EnetClientConnection::RaisePeerConnected(int connectionId)
{
    auto& h = Handlers();
    std::lock_guard guard(h.lock);
    for (auto& [handle, handler] : h.connected)
    {
        handler(connectionId);
    }
}

void EnetClientConnection::RaisePeerDisconnected(int connectionId)
{
    auto& h = Handlers();
    std::lock_guard guard(h.lock);
    for (auto& [handle, handler] : h.disconnected)
    {
        handler(connectionId);
    }
}

int EnetClientConnection::ConnectionIdOf(const ENetPeer* peer)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(peer->data));
}

EnetClientConnection::EnetClientConnection(std::string ip, int port) : _ip(std::move(ip)), _port(port)
{
    for (int i = 0; i < TryHostPortCount; ++i)
    {
        _tryHostPorts.push_back(static_cast<std::uint16_t>(FirstTryHostPort + i));
    }
    EnetMemory::Initialize();
    isDestroying = false;
}

EnetClientConnection::~EnetClientConnection()
{
    Dispose();
    std::lock_guard guard(_lifecycleLock);
    if (WorkerThread.joinable())
    {
        CeaseOperation = true;
        WorkerThread.join();
    }
}

void EnetClientConnection::SetTryHostPorts(std::vector<std::uint16_t> ports)
{
    _tryHostPorts = std::move(ports);
}

void EnetClientConnection::SetRefusalLimits(const RefusalTable::Limits& limits)
{
    _bruteForceLimit = RefusalTable(limits);
}

void EnetClientConnection::Connect()
{
    isDestroying = false;
    std::lock_guard guard(_lifecycleLock);
    if (_workerRunning)
    {
        return;
    }
    if (WorkerThread.joinable())
    {
        WorkerThread.join();
    }
    Outgoing.Clear();
    StatusUpdates.Clear();
    CeaseOperation = false;
    _workerRunning = true;
    WorkerThread =
        std::thread([this, info = ThreadParamInfo{_port, _ip}]() mutable { Worker(std::move(info)); });
}

bool EnetClientConnection::QueueSend(MessageBufferPtr buffer, std::uint8_t channel, std::uint32_t flags,
                                     int connectionId)
{
    if (!buffer)
    {
        return false;
    }
    GameServerOutgoingPacket packet;
    packet.ConnectionId = connectionId;
    packet.Channel = channel;
    packet.Flags = flags;
    packet.Length = static_cast<int>(buffer->Count());
    packet.RentedArray = std::move(buffer);
    Outgoing.Enqueue(std::move(packet));
    return true;
}

bool EnetClientConnection::SendMessageReliable(MessageBufferPtr buffer, int connectionId)
{
    return QueueSend(std::move(buffer), 0, ENET_PACKET_FLAG_RELIABLE, connectionId);
}

bool EnetClientConnection::SendMessageUnreliable(MessageBufferPtr buffer, int connectionId)
{
    return QueueSend(std::move(buffer), 1, 0, connectionId);
}

bool EnetClientConnection::SendReliable(std::span<const std::uint8_t> data, std::uint8_t channel,
                                        int connectionId)
{
    MessageBufferPtr buffer = MessageBuffer::Create(data.size());
    std::copy(data.begin(), data.end(), buffer->Buffer());
    buffer->SetRange(0, data.size());
    return QueueSend(std::move(buffer), channel, ENET_PACKET_FLAG_RELIABLE, connectionId);
}

bool EnetClientConnection::SendUnreliable(std::span<const std::uint8_t> data, std::uint8_t channel,
                                          int connectionId)
{
    MessageBufferPtr buffer = MessageBuffer::Create(data.size());
    std::copy(data.begin(), data.end(), buffer->Buffer());
    buffer->SetRange(0, data.size());
    return QueueSend(std::move(buffer), channel, 0, connectionId);
}

bool EnetClientConnection::Disconnect()
{
    // A worker that is still connecting is stopped as well: otherwise a link that never came up
    // (no configure command in time) would keep its thread and host for good.
    if (_connectionState != ConnectionState::Disconnected || _workerRunning)
    {
        _connectionState = ConnectionState::Disconnected;
        CeaseOperation = true;
    }
    return true;
}

void EnetClientConnection::Dispose()
{
    if (disposedValue)
    {
        return;
    }
    disposedValue = true;
    Disconnect();
}

EndPoint EnetClientConnection::GetRemoteEndPoint(std::string_view) const
{
    throw std::invalid_argument("Not a valid endpoint name!");
}

void EnetClientConnection::ProcessClientPackets()
{
    GameServerClientStats stats;
    while (StatusUpdates.TryDequeue(stats))
    {
        _clientStatistics = stats;
    }
}

void EnetClientConnection::DirectConnect(std::string targetHost, int targetPort, int connectionId,
                                         std::uint32_t secret, bool reset)
{
    _tasks.Enqueue([this, targetHost = std::move(targetHost), targetPort, connectionId, secret, reset]()
                   { DirectConnectOnWorker(targetHost, targetPort, connectionId, secret, reset); });
}

void EnetClientConnection::ReserveSecretForConnection(std::uint32_t secret, int connectionId)
{
    _tasks.Enqueue(
        [this, secret, connectionId]()
        {
            if (!_connectingSecretDict.Reserve(secret, connectionId, EnetPeerActivity::NowMs()))
            {
                LogUtils::Warning("Refused to reserve a secret for connection {0}", connectionId);
            }
        });
}

void EnetClientConnection::DropSecretReservation(std::uint32_t secret)
{
    _tasks.Enqueue([this, secret]() { _connectingSecretDict.Remove(secret); });
}

bool EnetClientConnection::DeDirectConnect(int connectionId)
{
    for (auto it = _connectingPeerDict.begin(); it != _connectingPeerDict.end(); ++it)
    {
        if (it->second == connectionId)
        {
            _connectingPeerDict.erase(it);
            return true;
        }
    }
    auto established = _connectedPeerDict.find(connectionId);
    if (established != _connectedPeerDict.end())
    {
        enet_peer_disconnect(established->second, 0);
        return true;
    }
    LogUtils::Warning(
        std::string("It's extremely rare to run this warning for thread concurrent issue. ") +
            "But this is acceptable as finally the connection {0} will be disconnected by timeout",
        connectionId);
    return false;
}

bool EnetClientConnection::CreateHost()
{
    if (_punchingEnabled)
    {
        for (std::uint16_t port : _tryHostPorts)
        {
            ENetAddress local{};
            local.host = ENET_HOST_ANY;
            local.port = port;
            clientHost = enet_host_create(&local, PeerLimit, ChannelLimit, 0, 0);
            if (clientHost != nullptr)
            {
                _hostPort = port;
                LogUtils::Log("Create host with port: {0}", static_cast<int>(port));
                break;
            }
            LogUtils::Warning("Could not create host with port: {0} with error {1}", static_cast<int>(port),
                              "the port could not be bound");
        }
    }
    if (_hostPort == -1)
    {
        LogUtils::Warning("Starting as client host, which means punching won't be available");
        clientHost = enet_host_create(nullptr, PeerLimit, ChannelLimit, 0, 0);
    }
    if (clientHost == nullptr)
    {
        LogUtils::Error("Could not create the ENet client host.");
        return false;
    }
    clientHost->maximumPacketSize = MaximumPacketSize;
    clientHost->maximumWaitingData = MaximumWaitingData;
    _activity.Attach(clientHost);
    return true;
}

void EnetClientConnection::Worker(ThreadParamInfo info)
{
    ENetAddress serverAddress{};
    if (info.Address.empty() || enet_address_set_host(&serverAddress, info.Address.c_str()) != 0 ||
        info.Port <= 0 || info.Port > 65535)
    {
        LogUtils::Error("Thread worker startup failure: Invalid thread parameters. Aborting.");
        _workerRunning = false;
        return;
    }
    serverAddress.port = static_cast<enet_uint16>(info.Port);
    _hostPort = -1;
    if (!CreateHost())
    {
        _workerRunning = false;
        return;
    }
    clientPeer = enet_host_connect(clientHost, &serverAddress, ChannelLimit, 0);
    if (clientPeer != nullptr)
    {
        clientPeer->data = nullptr;
        _connectingPeerDict[clientPeer] = ServerConnectionId;
    }
    while (!CeaseOperation.load(std::memory_order_acquire))
    {
        DrainCommands();
        DrainOutgoing();
        ServiceEvents();
        RunTasks();
        if (clientHost != nullptr)
        {
            _bytesReceived.store(clientHost->totalReceivedData, std::memory_order_relaxed);
            _bytesSent.store(clientHost->totalSentData, std::memory_order_relaxed);
            _datagramsReceived.store(clientHost->totalReceivedPackets, std::memory_order_relaxed);
            _datagramsSent.store(clientHost->totalSentPackets, std::memory_order_relaxed);
        }
    }
    ShutdownWorker();
    _workerRunning = false;
}

void EnetClientConnection::DrainCommands()
{
    GameServerCommandPacket command;
    while (Commands.TryDequeue(command))
    {
        if (command.Type != GameServerCommandType::ClientRequestsStatusUpdate || clientPeer == nullptr)
        {
            continue;
        }
        GameServerClientStats stats;
        stats.RTT = clientPeer->roundTripTime;
        // The host's totals: the peer's own byte counts are the bandwidth throttle's, reset every second.
        stats.BytesReceived = clientHost->totalReceivedData;
        stats.BytesSent = clientHost->totalSentData;
        stats.PacketsReceived = clientHost->totalReceivedPackets;
        stats.PacketsSent = clientPeer->packetsSent;
        stats.PacketsLost = clientPeer->packetsLost;
        StatusUpdates.Enqueue(stats);
    }
}

void EnetClientConnection::DrainOutgoing()
{
    GameServerOutgoingPacket record;
    while (Outgoing.TryDequeue(record))
    {
        ENetPeer* target = nullptr;
        if (record.ConnectionId == 0)
        {
            auto it = _connectedPeerDict.find(ServerConnectionId);
            target = it != _connectedPeerDict.end() ? it->second : nullptr;
        }
        else
        {
            auto it = _connectedPeerDict.find(record.ConnectionId);
            target = it != _connectedPeerDict.end() ? it->second : nullptr;
        }
        if (target == nullptr)
        {
            if (record.ConnectionId != 0)
            {
                LogUtils::Warning(
                    std::string("Connection {0} does not exist. ") +
                        "This may happen when other player is re-disconnecting.It should not happen for "
                        "too many times",
                    record.ConnectionId);
            }
            continue;
        }
        ENetPacket* packet = EnetMemory::PacketOf(std::move(record.RentedArray), record.Flags);
        if (packet != nullptr && enet_peer_send(target, record.Channel, packet) != 0)
        {
            enet_packet_destroy(packet);
        }
    }
}

void EnetClientConnection::ServiceEvents()
{
    EnetPeerActivity::Scope scope(_activity);
    ENetEvent event;
    while (true)
    {
        if (enet_host_check_events(clientHost, &event) > 0)
        {
            HandleEvent(event);
            continue;
        }
        if (enet_host_service(clientHost, &event, 1) > 0)
        {
            HandleEvent(event);
        }
        break;
    }
}

void EnetClientConnection::RunTasks()
{
    std::size_t count = _tasks.Count();
    std::function<void()> task;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!_tasks.TryDequeue(task))
        {
            LogUtils::Warning("This can't be.. Who else is consuming this queue?");
            break;
        }
        task();
    }
}

void EnetClientConnection::HandleEvent(const ENetEvent& event)
{
    switch (event.type)
    {
    case ENET_EVENT_TYPE_CONNECT:
        HandleConnect(event.peer, event.data);
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        HandleReceive(event.peer, event.channelID, event.packet);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        HandleDisconnect(event.peer, _activity.LooksTimedOut(event.peer));
        break;
    default:
        break;
    }
}

void EnetClientConnection::HandleConnect(ENetPeer* peer, std::uint32_t data)
{
    const std::int64_t now = EnetPeerActivity::NowMs();
    _activity.MarkHeard(peer);
    peer->data = nullptr;
    auto pending = _connectingPeerDict.find(peer);
    std::optional<int> reserved;
    if (pending == _connectingPeerDict.end())
    {
        reserved = _connectingSecretDict.Find(data, now);
    }
    if (pending == _connectingPeerDict.end() && !reserved)
    {
        const std::string ip = AddressText(peer->address);
        LogUtils::Error(
            std::string("Unknown connection is trying to connect to this client (Address {0}:{1}). ") +
                "This is mostly securely unsafe, so we disconnected this peer",
            ip, static_cast<int>(peer->address.port));
        if (_bruteForceLimit.CountRefusal(peer->address.host, now) == _bruteForceLimit.GetLimits().blockAt)
        {
            LogUtils::Error("BruteForce Detected for Address {0}:{1}", ip,
                            static_cast<int>(peer->address.port));
        }
        enet_peer_disconnect_now(peer, 0);
        return;
    }
    const bool ownServerLink = pending != _connectingPeerDict.end() && pending->second == ServerConnectionId;
    if (!ownServerLink && _bruteForceLimit.IsBlocked(peer->address.host, now))
    {
        if (pending != _connectingPeerDict.end())
        {
            _connectingPeerDict.erase(pending);
        }
        enet_peer_disconnect_now(peer, 0);
        return;
    }
    int connectionId = 0;
    if (pending != _connectingPeerDict.end())
    {
        connectionId = pending->second;
        _connectingPeerDict.erase(pending);
    }
    if (reserved)
    {
        _connectingSecretDict.Remove(data);
        connectionId = *reserved;
    }
    if (connectionId == ServerConnectionId)
    {
        _connectedPeerDict[ServerConnectionId] = peer;
        peer->data = IdAsData(ServerConnectionId);
        LogUtils::Log("Client connected to server - ID: " + std::to_string(peer->incomingPeerID));
        _connectionState = ConnectionState::Connected;
        RaisePeerConnected(ServerConnectionId);
        return;
    }
    if (_connectionState != ConnectionState::Connected)
    {
        LogUtils::Error("Won't accept direct connect when not connected to the server");
        return;
    }
    _connectedPeerDict[connectionId] = peer;
    peer->data = IdAsData(connectionId);
    _directDropLogged.erase(connectionId);
    LogUtils::Log(std::string("Client direct connected to connection: {0}, ") +
                      "peerId: {1}, current total connection: {2}",
                  connectionId, static_cast<int>(peer->incomingPeerID),
                  static_cast<int>(_connectedPeerDict.size()));
    RaisePeerConnected(connectionId);
}

void EnetClientConnection::HandleReceive(ENetPeer* peer, std::uint8_t channel, ENetPacket* packet)
{
    const int connectionId = ConnectionIdOf(peer);
    const std::span<const std::uint8_t> frame(packet->data, packet->dataLength);
    if (channel <= 1 && connectionId != 0)
    {
        const SendMode mode = channel == 0 ? SendMode::Reliable : SendMode::Unreliable;
        if (connectionId == ServerConnectionId)
        {
            ReportMessage(frame, mode);
        }
        else if (IsSelfAttributedEvent(frame, connectionId))
        {
            _directFramesReceived.fetch_add(1, std::memory_order_relaxed);
            ReportMessage(frame, mode);
        }
        else if (!_directDropLogged[connectionId])
        {
            _directDropLogged[connectionId] = true;
            LogUtils::Warning(
                "Dropped a frame from direct peer {0}: a direct link carries only its own raised events",
                connectionId);
        }
    }
    enet_packet_destroy(packet);
}

void EnetClientConnection::ForgetPendingPeer(ENetPeer* peer)
{
    _connectingPeerDict.erase(peer);
}

void EnetClientConnection::HandleDisconnect(ENetPeer* peer, bool timedOut)
{
    const char* kind = timedOut ? "timeout" : "disconnected";
    const int connectionId = ConnectionIdOf(peer);
    peer->data = nullptr;
    auto established = connectionId != 0 ? _connectedPeerDict.find(connectionId) : _connectedPeerDict.end();
    if (established == _connectedPeerDict.end() || established->second != peer)
    {
        // A link that never came up: forget it, or ENet's reuse of the peer slot would match a
        // later connect against it.
        ForgetPendingPeer(peer);
        if (peer == clientPeer)
        {
            clientPeer = nullptr;
        }
        LogUtils::Warning(std::string("A peer that is not an established link is ") + kind);
        return;
    }
    if (connectionId < 1)
    {
        LogUtils::Error("Invalid connection id {0}: connection id should not be less than 1", connectionId);
        return;
    }
    _connectedPeerDict.erase(established);
    if (connectionId == ServerConnectionId)
    {
        LogUtils::Log(std::string("This client is ") + kind + " from server");
        _connectionState = ConnectionState::Disconnected;
        clientPeer = nullptr;
        RaisePeerDisconnected(connectionId);
        ConnectionError error;
        error.kind = timedOut ? ConnectionErrorKind::EnetTimeout : ConnectionErrorKind::EnetDisconnect;
        error.message = std::string("Enet connection ") + kind;
        ReportDisconnection(error);
        return;
    }
    LogUtils::Log("This client is {0} from peer {1}", kind, connectionId);
    RaisePeerDisconnected(connectionId);
}

bool EnetClientConnection::DirectConnectOnWorker(const std::string& targetHost, int targetPort,
                                                 int connectionId, std::uint32_t secret, bool reset)
{
    if (connectionId < 1 || connectionId == ServerConnectionId)
    {
        LogUtils::Error("Connection Id should not be less than 1. {0} is reserved for server connection",
                        ServerConnectionId);
        return false;
    }
    if (_connectionState != ConnectionState::Connected)
    {
        LogUtils::Error("Should not direct connect when not connected to server");
        return false;
    }
    if (clientHost->connectedPeers >= static_cast<std::size_t>(PeerLimit))
    {
        LogUtils::Warning("Have reach the direct connection limit ({0})", PeerLimit);
        return false;
    }
    auto pending = _connectingPeerDict.end();
    for (auto it = _connectingPeerDict.begin(); it != _connectingPeerDict.end(); ++it)
    {
        if (it->second == connectionId)
        {
            pending = it;
            break;
        }
    }
    auto established = _connectedPeerDict.find(connectionId);
    if (reset)
    {
        // Both phones try each other at once: a link that already stands (the other's try came first)
        // is kept, or each end's try would cut the link the other's had just opened.
        if (established != _connectedPeerDict.end())
        {
            return true;
        }
        if (pending != _connectingPeerDict.end())
        {
            _connectingPeerDict.erase(pending);
        }
    }
    else if (pending != _connectingPeerDict.end() || established != _connectedPeerDict.end())
    {
        LogUtils::Warning("Existing connection {0}. Skipping", connectionId);
        return false;
    }
    ENetAddress target{};
    if (enet_address_set_host(&target, targetHost.c_str()) != 0 || targetPort <= 0 || targetPort > 65535)
    {
        LogUtils::Error("Could not resolve direct connect target {0}:{1}", targetHost, targetPort);
        return false;
    }
    target.port = static_cast<enet_uint16>(targetPort);
    ENetPeer* peer = enet_host_connect(clientHost, &target, ChannelLimit, secret);
    if (peer == nullptr)
    {
        LogUtils::Warning("Have reach the direct connection limit ({0})", PeerLimit);
        return false;
    }
    peer->data = nullptr;
    _connectingPeerDict[peer] = connectionId;
    return true;
}

void EnetClientConnection::ShutdownWorker()
{
    std::vector<int> ids;
    for (auto& [id, peer] : _connectedPeerDict)
    {
        if (isDestroying)
        {
            enet_peer_disconnect_now(peer, 0);
        }
        else
        {
            enet_peer_disconnect(peer, 0);
        }
        peer->data = nullptr;
        ids.push_back(id);
    }
    for (int id : ids)
    {
        RaisePeerDisconnected(id);
    }
    _connectedPeerDict.clear();
    _connectingPeerDict.clear();
    _connectionState = ConnectionState::Disconnected;
    enet_host_flush(clientHost);
    _activity.Detach();
    enet_host_destroy(clientHost);
    clientHost = nullptr;
    clientPeer = nullptr;
    enet_deinitialize();
}

} // namespace Corvid::Network
