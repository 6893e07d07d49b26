#pragma once
// The gateway's WebSocket client (RFC 6455, client side) on Boost.Beast, with TLS on OpenSSL for wss
// addresses: the server's certificate must validate for the address's host. Each connection has a
// thread that connects and receives and a thread that sends; their events reach the main thread in
// the late phase of a frame, at most MaxEventsPerFrame a frame and only while the component is
// enabled. Nothing of a message is logged.
#include "backend/gateway/IGatewayTransport.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace HalberdTransport
{

class WebSocketClient final : public Engine::Component, public IGatewayTransport
{
public:
    static constexpr size_t MaxMessageBytes = 64512;
    static constexpr int32_t MaxEventsPerFrame = 1000;
    static constexpr int32_t SendTimeoutMs = 5000;
    static constexpr int32_t ReceiveTimeoutMs = 20000;
    static constexpr size_t MaxHandshakeBytes = 3000;

    enum class LogLevel : int32_t
    {
        None = 0,
        Error = 1,
        Warn = 2,
        Info = 3,
        Verbose = 4,
    };

    WebSocketClient();
    ~WebSocketClient() override;

    std::function<void()> onConnected;
    std::function<void()> onDisconnected;
    std::function<void(const std::string& error)> onError;
    // The bytes of one binary message (the handler may change them in place) and the channel number.
    std::function<void(std::span<uint8_t> data, int32_t channel)> onData;

    // Validates the address and opens a new connection on a background thread. A refused address
    // opens nothing and raises no event; while a connection is not fully closed, "Already Connected".
    void Connect(const std::string& address);
    bool IsConnected() const override;
    void Send(int32_t channel, std::span<const uint8_t> bytes) override;
    void Disconnect() override;
    // Closes and forgets the connection: no disconnected event follows.
    void Shutdown();
    void SetLogLevel(LogLevel level) { _logLevel = level; }
    LogLevel GetLogLevel() const { return _logLevel; }

    // The certificate authorities to trust (a PEM file) instead of the system's; read at start from
    // CORVID_BACKEND_CA_FILE.
    static void SetCaFile(std::string path);
    static const std::string& CaFile();
    // Connection objects of every client that still exist (a forgotten connection must not linger).
    static int32_t LiveConnections();
    // Events received and not yet handed to the main thread.
    size_t QueuedEvents() const;

    void OnLateFrame() override;
    void OnDestroyed() override;

    struct Connection;
    struct EventQueue;

private:
    void Log(LogLevel level, const std::string& text) const;

    std::shared_ptr<EventQueue> _events;
    std::shared_ptr<Connection> _connection;
    uint64_t _connectionId = 0;
    LogLevel _logLevel = LogLevel::Error;
};

} // namespace HalberdTransport
