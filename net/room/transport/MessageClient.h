#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "net/room/transport/ClientConnection.h"
#include "net/room/wire/Message.h"

namespace Corvid::Network
{

// The client object of the tagged-message framework: connects over a given client connection,
// learns its client id from the server's configure command, sends frames and raises the received
// and disconnected events. The events run on the connection's thread, not the main thread; set
// the handlers before the first connect.
class MessageClient final : public IClientConnectionReceiver
{
public:
    static constexpr int DefaultConfigureTimeoutMs = 10000;
    // Socket error reported when this side asked to disconnect.
    static constexpr int DisconnectingSocketError = 10101;

    // Null error on success.
    using ConnectCallback = std::function<void(std::exception_ptr error)>;
    // The message is disposed when the handler returns; clone it to keep it.
    using MessageReceivedHandler = std::function<void(const Message& message, SendMode sendMode)>;
    using DisconnectedHandler =
        std::function<void(bool local, int socketError, const ConnectionError* error)>;

    MessageClient() = default;
    ~MessageClient() override;
    MessageClient(const MessageClient&) = delete;
    MessageClient& operator=(const MessageClient&) = delete;

    void SetMessageReceivedHandler(MessageReceivedHandler handler) { _messageReceived = std::move(handler); }
    void SetDisconnectedHandler(DisconnectedHandler handler) { _disconnected = std::move(handler); }
    void SetConfigureTimeoutMs(int timeoutMs) { _configureTimeoutMs = timeoutMs; }

    // Connects on a thread of its own and then calls the callback there.
    void ConnectInBackground(std::shared_ptr<ClientConnection> connection, ConnectCallback callback);
    // The same on the calling thread.
    std::exception_ptr Connect(std::shared_ptr<ClientConnection> connection);

    bool SendMessage(const Message& message, SendMode sendMode, int connectionId);
    bool Disconnect();

    ConnectionState GetConnectionState() const;
    std::uint16_t ID() const { return _id.load(); }
    std::shared_ptr<ClientConnection> Connection() const;
    // Round-trip time of the last acknowledged ping frame, -1 before any.
    int LastPingRoundTripMs() const { return _lastPingRttMs.load(); }

    void HandleMessageReceived(std::span<const std::uint8_t> frame, SendMode sendMode) override;
    void HandleDisconnection(const ConnectionError& error) override;

private:
    void JoinConnectThread();
    void DetachConnection();
    bool Stopping();

    mutable std::mutex _connectionLock;
    std::shared_ptr<ClientConnection> _connection;
    std::mutex _configuredLock;
    std::condition_variable _configuredSignal;
    bool _configured = false;
    // The connection dropped, or the client is going: the wait for the configuration ends.
    bool _lost = false;
    bool _stopping = false;
    std::atomic<std::uint16_t> _id{0};
    int _configureTimeoutMs = DefaultConfigureTimeoutMs;
    MessageReceivedHandler _messageReceived;
    DisconnectedHandler _disconnected;
    std::mutex _threadLock;
    std::thread _connectThread;
    // The ping frame in flight (its code and when it left); nothing in the game sends them.
    std::atomic<std::uint32_t> _pendingPing{0};
    std::atomic<std::int64_t> _pendingPingSentMs{0};
    std::atomic<int> _lastPingRttMs{-1};
};

} // namespace Corvid::Network
