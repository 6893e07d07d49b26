#include "net/room/transport/LocalClientConnection.h"

#include <stdexcept>

namespace Corvid::Network
{

std::shared_ptr<LocalClientConnection>
LocalClientConnection::Wrap(std::shared_ptr<Server::InMemoryServerConnection> connection)
{
    return std::make_shared<LocalClientConnection>(std::move(connection));
}

LocalClientConnection::LocalClientConnection(std::shared_ptr<Server::InMemoryServerConnection> connection)
    : _connection(std::move(connection))
{
    if (!_connection)
    {
        throw std::invalid_argument("localServerConnection can not be null to wrap LocalClientConnection");
    }
}

LocalClientConnection::~LocalClientConnection()
{
    // Waits for a callback that is running on the poll thread.
    _connection->ClearClientHandlers();
}

void LocalClientConnection::Connect()
{
    // Setting replaces the earlier handlers, so each is subscribed exactly once.
    _connection->SetClientHandlers([this](const MessageBuffer& buffer, SendMode sendMode)
                                   { ReportMessage(buffer.Span(), sendMode); },
                                   [this]() { _connectionState = ConnectionState::Connected; },
                                   [this]()
                                   {
                                       _connectionState = ConnectionState::Disconnected;
                                       ConnectionError error;
                                       error.kind = ConnectionErrorKind::LocalDisconnect;
                                       error.message = "Local connection is disconnected";
                                       ReportDisconnection(error);
                                   });
    _connectionState = ConnectionState::Connecting;
    _connection->ClientConnect();
}

bool LocalClientConnection::SendMessageReliable(MessageBufferPtr buffer, int connectionId)
{
    return _connection->ClientSendMessageReliable(std::move(buffer), connectionId);
}

bool LocalClientConnection::SendMessageUnreliable(MessageBufferPtr buffer, int connectionId)
{
    return _connection->ClientSendMessageUnreliable(std::move(buffer), connectionId);
}

bool LocalClientConnection::Disconnect()
{
    return _connection->ClientDisconnect();
}

} // namespace Corvid::Network
