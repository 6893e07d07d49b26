#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "net/room/server/host/ServerConnection.h"
#include "net/room/wire/Message.h"

namespace Corvid::Network::Server
{

class ClientManager;

// The server's object for one connected client: its 16-bit id, its connection and its strikes.
// Plug-ins attach their message handlers in the client-connected event; the handlers run on the
// poll thread and the message is disposed when they return.
class ServerClient final : public IServerConnectionHandler, public std::enable_shared_from_this<ServerClient>
{
public:
    using MessageHandler =
        std::function<void(ServerClient& client, const Message& message, SendMode sendMode)>;

    ServerClient(std::uint16_t id, std::shared_ptr<ServerConnection> connection,
                 std::weak_ptr<ClientManager> manager, int strikeLimit);

    std::uint16_t ID() const { return _id; }
    // Any thread.
    bool SendMessage(const Message& message, SendMode sendMode);
    // One target of a relay (see RelayFrame).
    bool Relay(RelayFrame& frame) { return _connection->SendRelayed(frame); }
    bool Disconnect();
    ConnectionState GetConnectionState() const { return _connection->GetConnectionState(); }
    std::optional<EndPoint> GetRemoteEndPoint(std::string_view name) const
    {
        return _connection->GetRemoteEndPoint(name);
    }
    ServerConnection& Connection() { return *_connection; }

    // Poll thread (from a client-connected handler).
    void AddMessageReceivedHandler(MessageHandler handler) { _handlers.push_back(std::move(handler)); }

    int Strikes() const { return _strikes.load(); }
    // Counts a protocol fault; at the strike limit the client is disconnected.
    void Strike(std::string_view reason);

    void HandleFrame(std::span<const std::uint8_t> frame, SendMode sendMode) override;
    void HandleConnectionLost(ConnectionLostCause cause) override;

private:
    const std::uint16_t _id;
    std::shared_ptr<ServerConnection> _connection;
    std::weak_ptr<ClientManager> _manager;
    const int _strikeLimit;
    std::atomic<int> _strikes{0};
    std::atomic<bool> _lost{false};
    std::vector<MessageHandler> _handlers;
};

} // namespace Corvid::Network::Server
