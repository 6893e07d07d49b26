#pragma once

#include <atomic>
#include <memory>

#include "net/room/server/host/InMemoryServerConnection.h"
#include "net/room/transport/ClientConnection.h"

namespace Corvid::Network
{

// The client connection of the room client inside the server's own process: frames go to and
// come from an in-memory connection of the embedded server, with their send mode beside them.
// Its reports arrive on the server's poll thread.
class LocalClientConnection final : public ClientConnection
{
public:
    // Fails with std::invalid_argument for a missing server connection.
    static std::shared_ptr<LocalClientConnection>
    Wrap(std::shared_ptr<Server::InMemoryServerConnection> connection);

    explicit LocalClientConnection(std::shared_ptr<Server::InMemoryServerConnection> connection);
    ~LocalClientConnection() override;

    void Connect() override;
    bool SendMessageReliable(MessageBufferPtr buffer, int connectionId) override;
    bool SendMessageUnreliable(MessageBufferPtr buffer, int connectionId) override;
    bool Disconnect() override;
    // Messages sent since the last call go to the server side; later ones wait for the next call.
    void ReleaseHeldSends() { _connection->ReleaseClientSends(); }
    void StopHoldingSends() { _connection->StopHoldingClientSends(); }
    ConnectionState GetConnectionState() const override { return _connectionState.load(); }
    EndPoint GetRemoteEndPoint(std::string_view) const override { return EndPoint{"0.0.0.0", 0}; }

    Server::InMemoryServerConnection& ServerConnection() { return *_connection; }

private:
    std::shared_ptr<Server::InMemoryServerConnection> _connection;
    std::atomic<ConnectionState> _connectionState{ConnectionState::Disconnected};
};

} // namespace Corvid::Network
