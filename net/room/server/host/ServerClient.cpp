#include "net/room/server/host/ServerClient.h"

#include <exception>

#include "net/room/server/host/ClientManager.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network::Server
{

ServerClient::ServerClient(std::uint16_t id, std::shared_ptr<ServerConnection> connection,
                           std::weak_ptr<ClientManager> manager, int strikeLimit)
    : _id(id), _connection(std::move(connection)), _manager(std::move(manager)), _strikeLimit(strikeLimit)
{
}

bool ServerClient::SendMessage(const Message& message, SendMode sendMode)
{
    MessageBufferPtr frame = message.ToBuffer();
    return sendMode == SendMode::Reliable ? _connection->SendMessageReliable(std::move(frame))
                                          : _connection->SendMessageUnreliable(std::move(frame));
}

bool ServerClient::Disconnect()
{
    return _connection->Disconnect();
}

void ServerClient::Strike(std::string_view reason)
{
    const int strikes = ++_strikes;
    if (auto manager = _manager.lock())
    {
        manager->Log().Log(ServerLogLevel::Warning, "ClientManager", "Client {0} struck ({1} of {2}): {3}",
                           static_cast<int>(_id), strikes, _strikeLimit, reason);
    }
    if (strikes == _strikeLimit)
    {
        Disconnect();
    }
}

void ServerClient::HandleFrame(std::span<const std::uint8_t> frame, SendMode sendMode)
{
    if (_lost)
    {
        return;
    }
    if (frame.size() < 2)
    {
        Strike("a frame shorter than its header");
        return;
    }
    MessagePtr message = Message::Create(frame, true);
    if (!message)
    {
        Strike("a frame shorter than its header");
        return;
    }
    if (message->IsCommandMessage())
    {
        Strike("a command frame from a client");
        return;
    }
    if (message->IsPingAcknowledgementMessage())
    {
        return;
    }
    if (message->IsPingMessage())
    {
        MessageWriterPtr writer = MessageWriter::Create();
        MessagePtr ack = Message::Create(message->Tag(), *writer);
        if (ack && ack->MakePingAcknowledgementMessage(*message))
        {
            SendMessage(*ack, sendMode);
        }
    }
    auto manager = _manager.lock();
    if (!manager || manager->IsDisposed())
    {
        return;
    }
    // By index: a handler may attach another one.
    for (std::size_t i = 0; i < _handlers.size(); ++i)
    {
        try
        {
            _handlers[i](*this, *message, sendMode);
        }
        catch (const std::exception& e)
        {
            manager->ReportPluginFailure(e.what());
        }
        catch (...)
        {
            manager->ReportPluginFailure("unknown error");
        }
    }
}

void ServerClient::HandleConnectionLost(ConnectionLostCause cause)
{
    if (_lost.exchange(true))
    {
        return;
    }
    if (auto manager = _manager.lock())
    {
        manager->HandleClientLost(*this, cause);
    }
}

} // namespace Corvid::Network::Server
