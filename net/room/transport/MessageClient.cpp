#include "net/room/transport/MessageClient.h"

#include <chrono>

#include "framework/log/LogUtils.h"

namespace Corvid::Network
{

namespace
{

constexpr std::uint8_t ConfigureCommandTag = 0;
constexpr std::uint32_t PingInFlight = 0x10000;

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

MessageClient::~MessageClient()
{
    // A connect waiting for its configuration ends now, not at its time-out, and calls nobody back.
    {
        std::lock_guard guard(_configuredLock);
        _stopping = true;
    }
    _configuredSignal.notify_all();
    DetachConnection();
    JoinConnectThread();
}

void MessageClient::JoinConnectThread()
{
    std::lock_guard guard(_threadLock);
    if (!_connectThread.joinable())
    {
        return;
    }
    if (_connectThread.get_id() == std::this_thread::get_id())
    {
        // A connect callback that connects again: the old thread ends on its own.
        _connectThread.detach();
        return;
    }
    _connectThread.join();
}

void MessageClient::DetachConnection()
{
    std::shared_ptr<ClientConnection> old;
    {
        std::lock_guard guard(_connectionLock);
        old = std::move(_connection);
    }
    if (old)
    {
        old->SetReceiver(nullptr);
        old->Disconnect();
    }
}

void MessageClient::ConnectInBackground(std::shared_ptr<ClientConnection> connection,
                                        ConnectCallback callback)
{
    JoinConnectThread();
    std::lock_guard guard(_threadLock);
    _connectThread = std::thread(
        [this, connection = std::move(connection), callback = std::move(callback)]() mutable
        {
            std::exception_ptr error = Connect(std::move(connection));
            if (callback && !Stopping())
            {
                callback(error);
            }
        });
}

std::exception_ptr MessageClient::Connect(std::shared_ptr<ClientConnection> connection)
{
    {
        std::lock_guard guard(_configuredLock);
        _configured = false;
        _lost = false;
    }
    DetachConnection();
    if (!connection)
    {
        return std::make_exception_ptr(std::invalid_argument("connection can not be null"));
    }
    {
        std::lock_guard guard(_connectionLock);
        _connection = connection;
    }
    connection->SetReceiver(this);
    try
    {
        connection->Connect();
    }
    catch (...)
    {
        return std::current_exception();
    }
    std::unique_lock lock(_configuredLock);
    const bool configured = _configuredSignal.wait_for(lock, std::chrono::milliseconds(_configureTimeoutMs),
                                                       [this]() { return _configured || _lost || _stopping; });
    lock.unlock();
    if (!configured)
    {
        connection->Disconnect();
    }
    return nullptr;
}

bool MessageClient::SendMessage(const Message& message, SendMode sendMode, int connectionId)
{
    std::shared_ptr<ClientConnection> connection = Connection();
    if (!connection)
    {
        return false;
    }
    if (message.IsPingMessage())
    {
        _pendingPing = PingInFlight | message.PingCode();
        _pendingPingSentMs = NowMs();
    }
    MessageBufferPtr frame = message.ToBuffer();
    return sendMode == SendMode::Reliable ? connection->SendMessageReliable(std::move(frame), connectionId)
                                          : connection->SendMessageUnreliable(std::move(frame), connectionId);
}

bool MessageClient::Disconnect()
{
    std::shared_ptr<ClientConnection> connection = Connection();
    if (!connection)
    {
        return false;
    }
    const bool agreed = connection->Disconnect();
    if (agreed && _disconnected)
    {
        _disconnected(true, DisconnectingSocketError, nullptr);
    }
    return agreed;
}

ConnectionState MessageClient::GetConnectionState() const
{
    std::shared_ptr<ClientConnection> connection = Connection();
    return connection ? connection->GetConnectionState() : ConnectionState::Disconnected;
}

std::shared_ptr<ClientConnection> MessageClient::Connection() const
{
    std::lock_guard guard(_connectionLock);
    return _connection;
}

void MessageClient::HandleMessageReceived(std::span<const std::uint8_t> frame, SendMode sendMode)
{
    MessagePtr message = Message::Create(frame, true);
    if (!message)
    {
        return;
    }
    if (message->IsPingAcknowledgementMessage())
    {
        const std::uint32_t pending = _pendingPing.load();
        if (pending == (PingInFlight | message->PingCode()))
        {
            _lastPingRttMs = static_cast<int>(NowMs() - _pendingPingSentMs.load());
            _pendingPing = 0;
        }
    }
    if (message->IsCommandMessage())
    {
        if (message->Tag() == ConfigureCommandTag)
        {
            MessageReader reader = message->GetReader();
            const std::uint16_t id = reader.ReadUInt16();
            if (reader.Ok())
            {
                _id = id;
                {
                    std::lock_guard guard(_configuredLock);
                    _configured = true;
                }
                _configuredSignal.notify_all();
            }
        }
        return;
    }
    if (_messageReceived)
    {
        _messageReceived(*message, sendMode);
    }
}

bool MessageClient::Stopping()
{
    std::lock_guard guard(_configuredLock);
    return _stopping;
}

void MessageClient::HandleDisconnection(const ConnectionError& error)
{
    // A connect waiting for its configuration has its answer.
    {
        std::lock_guard guard(_configuredLock);
        _lost = true;
    }
    _configuredSignal.notify_all();
    if (_disconnected)
    {
        _disconnected(false, error.kind == ConnectionErrorKind::Socket ? error.socketError : -1, &error);
    }
}

} // namespace Corvid::Network
