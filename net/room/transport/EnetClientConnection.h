#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <enet/enet.h>

#include "net/room/transport/ClientConnection.h"
#include "net/room/transport/ConcurrentQueue.h"
#include "net/room/transport/EnetPeerActivity.h"
#include "net/room/transport/RefusalTable.h"
#include "net/room/transport/SecretReservations.h"

namespace Corvid::Network
{

// Main thread to worker: one frame to send.
struct GameServerOutgoingPacket
{
    int ConnectionId = 0; // 0 = the game server, else the actor number of a direct peer
    bool WasRented = false;
    std::uint8_t Channel = 0;
    std::uint32_t NativePeerId = 0;
    std::uint32_t Flags = 0;
    int Length = 0;
    // The frame travels in its pooled buffer; the worker hands it to ENet and returns it.
    MessageBufferPtr RentedArray;
};

enum class GameServerCommandType : std::uint8_t
{
    ClientWantsToStop = 0,
    ClientRequestsStatusUpdate = 1,
    ResponseToClientStatusRequest = 2,
    ServerKickPeer = 3,
};

struct GameServerCommandPacket
{
    GameServerCommandType Type = GameServerCommandType::ClientWantsToStop;
    std::uint32_t PeerId = 0;
};

struct GameServerClientStats
{
    std::uint32_t RTT = 0;
    std::uint64_t BytesReceived = 0;
    std::uint64_t BytesSent = 0;
    std::uint64_t PacketsReceived = 0;
    std::uint64_t PacketsSent = 0;
    std::uint64_t PacketsLost = 0;
};

// The client connection over ENet. One worker thread owns the ENet host, the server peer, the peer
// tables and the refusal table; other threads reach it only through the queues. The same host
// carries direct links to other participants after punching.
class EnetClientConnection final : public ClientConnection
{
public:
    static constexpr int ServerConnectionId = 2147483647;
    static constexpr int PeerLimit = 200;
    static constexpr int ChannelLimit = 2;
    static constexpr int BruteForce = 1000;
    static constexpr std::uint16_t FirstTryHostPort = 14296;
    static constexpr int TryHostPortCount = 10;
    // Bounds on what a peer may make this host buffer.
    static constexpr std::size_t MaximumPacketSize = 1024 * 1024;
    static constexpr std::size_t MaximumWaitingData = 4 * 1024 * 1024;

    using PeerHandler = std::function<void(int connectionId)>;

    // Set while the whole network layer shuts down: the worker then drops its links at once.
    static std::atomic<bool> isDestroying;

    // Process-wide link notifications, raised on a worker thread. Return a handle for removal.
    static int AddPeerConnectedHandler(PeerHandler handler);
    static int AddPeerDisconnectedHandler(PeerHandler handler);
    static void RemovePeerHandler(int handle);

    EnetClientConnection(std::string ip, int port);
    ~EnetClientConnection() override;
    EnetClientConnection(const EnetClientConnection&) = delete;
    EnetClientConnection& operator=(const EnetClientConnection&) = delete;

    // Host options, read when the worker starts.
    void SetPunchingEnabled(bool enabled) { _punchingEnabled = enabled; }
    // The local ports tried in order when punching is enabled (14296 to 14305 unless set).
    void SetTryHostPorts(std::vector<std::uint16_t> ports);
    void SetRefusalLimits(const RefusalTable::Limits& limits);

    void Connect() override;
    bool SendMessageReliable(MessageBufferPtr buffer, int connectionId) override;
    bool SendMessageUnreliable(MessageBufferPtr buffer, int connectionId) override;
    bool SendReliable(std::span<const std::uint8_t> data, std::uint8_t channel, int connectionId);
    bool SendUnreliable(std::span<const std::uint8_t> data, std::uint8_t channel, int connectionId);
    bool Disconnect() override;
    void Dispose();

    ConnectionState GetConnectionState() const override { return _connectionState.load(); }
    std::vector<EndPoint> RemoteEndPoints() const override { return {}; }
    EndPoint GetRemoteEndPoint(std::string_view name) const override;

    bool IsAlive() const { return _workerRunning.load(); }
    int HostPort() const { return _hostPort.load(); }
    const std::string& Ip() const { return _ip; }
    int Port() const { return _port; }

    void EnqueueCommand(GameServerCommandPacket command) { Commands.Enqueue(command); }
    // Main thread: keeps the last statistics record the worker sent.
    void ProcessClientPackets();
    GameServerClientStats ClientStatistics() const { return _clientStatistics; }
    // Any thread: the bytes this link's host has received and sent so far (ENet's own totals, as the
    // worker last saw them).
    std::uint64_t BytesReceivedTotal() const { return _bytesReceived.load(std::memory_order_relaxed); }
    std::uint64_t BytesSentTotal() const { return _bytesSent.load(std::memory_order_relaxed); }
    // Any thread: the UDP datagrams behind those bytes (each adds its IP and UDP headers on the link).
    std::uint64_t DatagramsReceivedTotal() const { return _datagramsReceived.load(std::memory_order_relaxed); }
    std::uint64_t DatagramsSentTotal() const { return _datagramsSent.load(std::memory_order_relaxed); }
    // Any thread: frames taken from direct links to other participants.
    std::uint64_t DirectFramesReceived() const
    {
        return _directFramesReceived.load(std::memory_order_relaxed);
    }

    // Main thread: both queue a task for the worker.
    void DirectConnect(std::string targetHost, int targetPort, int connectionId, std::uint32_t secret,
                       bool reset);
    void ReserveSecretForConnection(std::uint32_t secret, int connectionId);
    // A reservation that a newer one for the same asker replaces.
    void DropSecretReservation(std::uint32_t secret);
    // Works on the worker's tables: run it as a worker task (RunOnWorker).
    bool DeDirectConnect(int connectionId);
    void RunOnWorker(std::function<void()> task) { _tasks.Enqueue(std::move(task)); }

private:
    struct ThreadParamInfo
    {
        int Port = 0;
        std::string Address;
    };

    void Worker(ThreadParamInfo info);
    bool CreateHost();
    void DrainCommands();
    void DrainOutgoing();
    void ServiceEvents();
    void RunTasks();
    void HandleEvent(const ENetEvent& event);
    void HandleConnect(ENetPeer* peer, std::uint32_t data);
    void HandleReceive(ENetPeer* peer, std::uint8_t channel, ENetPacket* packet);
    void HandleDisconnect(ENetPeer* peer, bool timedOut);
    void ForgetPendingPeer(ENetPeer* peer);
    bool DirectConnectOnWorker(const std::string& targetHost, int targetPort, int connectionId,
                               std::uint32_t secret, bool reset);
    void ShutdownWorker();
    bool QueueSend(MessageBufferPtr buffer, std::uint8_t channel, std::uint32_t flags, int connectionId);
    static void RaisePeerConnected(int connectionId);
    static void RaisePeerDisconnected(int connectionId);
    static int ConnectionIdOf(const ENetPeer* peer);

    std::string _ip;
    int _port = 0;
    bool _punchingEnabled = false;
    std::vector<std::uint16_t> _tryHostPorts;

    // Worker-owned.
    ENetHost* clientHost = nullptr;
    ENetPeer* clientPeer = nullptr;
    std::unordered_map<ENetPeer*, int> _connectingPeerDict;
    std::map<int, ENetPeer*> _connectedPeerDict;
    SecretReservations _connectingSecretDict;
    RefusalTable _bruteForceLimit;
    EnetPeerActivity _activity;
    std::unordered_map<int, bool> _directDropLogged;

    std::atomic<std::uint64_t> _directFramesReceived{0};
    ConcurrentQueue<std::function<void()>> _tasks;
    ConcurrentQueue<GameServerOutgoingPacket> Outgoing;
    ConcurrentQueue<GameServerCommandPacket> Commands;
    ConcurrentQueue<GameServerClientStats> StatusUpdates;
    std::atomic<std::uint64_t> _bytesReceived{0};
    std::atomic<std::uint64_t> _bytesSent{0};
    std::atomic<std::uint64_t> _datagramsReceived{0};
    std::atomic<std::uint64_t> _datagramsSent{0};
    GameServerClientStats _clientStatistics;

    std::thread WorkerThread;
    std::atomic<bool> _workerRunning{false};
    std::atomic<bool> CeaseOperation{false};
    std::atomic<ConnectionState> _connectionState{ConnectionState::Disconnected};
    std::atomic<int> _hostPort{-1};
    std::mutex _lifecycleLock;
    bool disposedValue = false;
};

} // namespace Corvid::Network
