#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "net/room/client/IMasterServerLink.h"
#include "net/room/master/IMasterServerCallbacks.h"
#include "net/room/transport/ConcurrentQueue.h"

typedef struct _ENetPacket ENetPacket;

namespace Corvid::Network
{

// ENet packet flags, passed to ENet as they stand.
enum class MasterServerChannelTypes : std::uint32_t
{
    UnreliableSequenced = 0,
    Reliable = 1,
    Unreliable = 2,
    ReliableUnsequenced = 3,
    UnreliableFragmented = 8,
    Unthrottled = 32,
};

enum class MasterServerLogType : std::int32_t
{
    Nothing = 0,
    Standard = 1,
    Verbose = 2,
};

struct MasterServerClientStats
{
    std::uint32_t RTT = 0;
    std::uint64_t BytesReceived = 0;
    std::uint64_t BytesSent = 0;
    std::uint64_t PacketsReceived = 0;
    std::uint64_t PacketsSent = 0;
    std::uint64_t PacketsLost = 0;
};

// A received packet as the worker hands it over; the main thread releases it.
struct MasterServerIncomingPacket
{
    MasterServerIncomingPacket() = default;
    MasterServerIncomingPacket(const MasterServerIncomingPacket&) = delete;
    MasterServerIncomingPacket& operator=(const MasterServerIncomingPacket&) = delete;
    MasterServerIncomingPacket(MasterServerIncomingPacket&& other) noexcept { *this = std::move(other); }
    MasterServerIncomingPacket& operator=(MasterServerIncomingPacket&& other) noexcept;
    ~MasterServerIncomingPacket() { Release(); }
    void Release();

    std::uint8_t Channel = 0;
    std::uint32_t NativePeerId = 0;
    ENetPacket* Payload = nullptr;
};

using MasterServerOutgoingPacket = MasterServerIncomingPacket;

enum class MasterServerCommandType : std::uint8_t
{
    ClientWantsToStop = 0,
    ClientRequestsStatusUpdate = 1,
    ResponseToClientStatusRequest = 2,
    ServerKickPeer = 3,
};

struct MasterServerCommandPacket
{
    MasterServerCommandType Type = MasterServerCommandType::ClientWantsToStop;
    std::uint32_t PeerId = 0;
};

struct MasterServerConnectionEvent
{
    bool WasDisconnect = false;
    std::uint8_t DisconnectCause = 0;
    std::uint16_t Port = 0;
    std::uint32_t NativePeerId = 0;
    std::string IP;
};

struct MasterServerInternals
{
    static constexpr const char* Version = "1.4.0b0";
    static constexpr const char* Scheme = "enet";
};

// The worker: owns the ENet host and peer on a thread of its own and shares only the queues and
// the stop flag with the main thread.
class MasterServerClientInternal
{
public:
    struct ThreadParamInfo
    {
        std::int32_t Channels = 2;
        std::int32_t PollTime = 1;
        std::int32_t Port = 7777;
        std::int32_t PacketSizeLimit = 33554432;
        std::int32_t Verbosity = 1;
        std::int32_t IncomingLimit = 1024;
        std::int32_t PeerTimeoutMs = 0;
        std::string Address = "127.0.0.1";
    };

    ~MasterServerClientInternal() { StopThread(true); }

    std::string ConnectAddress = "127.0.0.1";
    std::int32_t ConnectPort = 7777;
    std::int32_t ExpectedChannels = 2;
    std::int32_t PollTime = 1;
    std::int32_t MaximumPacketSize = 33554432;
    std::int32_t Verbosity = 1;
    // Packets the main thread has not taken yet; more are dropped (a flood cannot grow memory).
    std::int32_t IncomingLimit = 1024;
    std::int32_t PeerTimeoutMs = 0;
    std::atomic<bool> CeaseOperation{false};

    ConcurrentQueue<MasterServerIncomingPacket> Incoming;
    ConcurrentQueue<MasterServerOutgoingPacket> Outgoing;
    ConcurrentQueue<MasterServerCommandPacket> Commands;
    ConcurrentQueue<MasterServerConnectionEvent> ConnectionEvents;
    ConcurrentQueue<MasterServerClientStats> StatusUpdates;

    bool IsAlive() const { return _alive.load(); }
    void StartThread();
    // Sets the stop flag; with `wait`, until the thread has ended.
    void StopThread(bool wait);

private:
    void Run(ThreadParamInfo parameters);

    std::thread _thread;
    std::atomic<bool> _alive{false};
};

// The room client's link to a master server: numbered JSON requests on channel 0 and their answers,
// dispatched by operation number to the registered targets on the main thread. Answers are awaited
// for AnswerTimeoutSeconds; one that does not come reaches its callback as a timed-out error, and
// an answer to no outstanding request is dropped with a log line.
class MasterServerClient final : public IMasterServerLink
{
public:
    enum class ConnectionState : std::int32_t
    {
        Connecting = 0,
        Connected = 1,
        Disconnecting = 2,
        Disconnected = 3,
    };

    static constexpr std::int32_t MaxPacketSizeLimit = 33554432;

    MasterServerClient();
    ~MasterServerClient() override;
    MasterServerClient(const MasterServerClient&) = delete;
    MasterServerClient& operator=(const MasterServerClient&) = delete;

    std::int32_t port = 8095;
    MasterServerLogType LogType = MasterServerLogType::Standard;
    std::int32_t clientMaxNativeWaitTime = 3;
    std::int32_t clientStatusUpdateInterval = -1;
    // Channel 0 reliable, channel 1 unreliable; a setting that changes them is put back with a warning.
    std::vector<MasterServerChannelTypes> Channels{MasterServerChannelTypes::Reliable,
                                                   MasterServerChannelTypes::Unreliable};
    std::int32_t PacketBufferCapacity = 4096;
    std::int32_t MaxAllowedPacketSize = MaxPacketSizeLimit;
    std::int32_t MaxQueuedPackets = 1024;
    double AnswerTimeoutSeconds = 30.0;
    // How long ENet waits for acknowledgements before it gives the link up; 0 keeps ENet's own.
    std::int32_t PeerTimeoutMs = 0;
    MasterServerClientStats ClientStatistics;
    ConnectionState ClientState = ConnectionState::Disconnected;

    void ClientConnect(const std::string& address, int newPort);
    void ClientConnect(const std::string& address);
    // "enet://host:port"; another scheme throws std::invalid_argument and starts nothing.
    void ClientConnectUri(const std::string& uri);
    bool ClientConnected() const { return ClientState == ConnectionState::Connected; }
    void ClientDisconnect();

    void AddCallbackTarget(IMasterServerCallbacks* target) { _targets.Add(target); }
    void RemoveCallbackTarget(IMasterServerCallbacks* target) { _targets.Remove(target); }
    void ProcessAndExecuteAllPackets();

    std::uint16_t TicketJoinGame(const Models::TicketJoinGameRequest& request);
    std::uint16_t CreateTicket(const Models::CreateTicketRequest& request);
    std::uint16_t GetTicket(const Models::GetTicketRequest& request);
    std::uint16_t CreateGame(const Models::CreateGameRequest& request) override;
    std::uint16_t RoomJoinGame(const Models::RoomJoinGameRequest& request) override;
    std::uint16_t CreateTicketAndJoinGame(const Models::CreateTicketRequest& request) override;
    std::uint16_t SendAuthenticate(const Models::AuthenticateRequest& request);
    std::uint16_t SendEstablishEncryption(const Models::EstablishEncryptionRequest& request);
    std::uint16_t StopMatchMaking(const Models::StopMatchMakingRequest& request) override;
    std::uint16_t JoinLobby(const Models::JoinLobbyRequest& request) override;
    std::uint16_t LeaveLobby(const Models::LeaveLobbyRequest& request) override;
    virtual bool OpAuthenticate(const AuthenticationValues* values);

    std::string ToString() const { return "MasterServer v1.0"; }
    std::uint16_t NextRequestNumber() const { return counter; }
    // Requests still waiting for their answer.
    std::size_t OutstandingCount() const { return _outstanding.size(); }
    // Dispatches one response as if it had arrived (the pump's step; also for fuzzing).
    void Dispatch(std::span<const std::uint8_t> bytes);

    // IMasterServerLink
    void Connect(const std::string& address, int newPort) override { ClientConnect(address, newPort); }
    void Disconnect() override { ClientDisconnect(); }
    bool IsConnected() const override { return ClientConnected(); }
    void ProcessPackets() override { ProcessAndExecuteAllPackets(); }
    void EstablishEncryption() override;
    bool SendAuthenticate(const AuthenticationValues* values) override { return OpAuthenticate(values); }

private:
    using Clock = std::chrono::steady_clock;
    struct Outstanding
    {
        std::uint16_t operation;
        std::uint16_t requestNr;
        Clock::time_point deadline;
    };

    template <class R>
    std::uint16_t SendRequest(std::uint16_t operation, const R& request, double extraSeconds = 0);
    void Send(std::uint8_t channel, const std::vector<std::uint8_t>& bytes);
    void ValidateChannels();
    void StartWorker();
    void ProcessConnectionEvents();
    void ProcessPacketsQueue();
    void ExpireAnswers();
    void Fail(std::uint16_t operation, std::uint16_t requestNr, const MasterServerError& error);
    template <class R>
    void Deliver(std::uint16_t operation, std::uint16_t requestNr, std::span<const std::uint8_t> body,
                 void (IMasterServerCallbacks::*callback)(const R*, std::uint16_t, const MasterServerError*));

    std::uint16_t counter = 0;
    std::uint8_t disconnectCause = 0;
    bool wasDisconnected = true;
    bool ignoreDataPackets = false;
    std::string cachedConnectionAddress;
    double statusUpdateTimer = 0;
    Clock::time_point _lastPump = Clock::now();
    std::vector<std::uint8_t> _receiveBuffer;
    std::unordered_map<std::uint16_t, Outstanding> _outstanding;
    MasterServerCallbackContainer _targets;
    MasterServerClientInternal _worker;
};

} // namespace Corvid::Network
