#include "net/room/server/host/InMemoryServerConnection.h"

#include "net/room/server/host/PolledListenerManager.h"

#include <algorithm>

namespace Corvid::Network::Server
{

namespace
{
constexpr const char* LinkSource = "InMemoryServerConnection";
}

InMemoryServerConnection::InMemoryServerConnection(Registrar registrar,
                                                   std::shared_ptr<const ServerLogger> log)
    : clientToServerQueue(256), serverToClientQueue(256), _registrar(std::move(registrar)),
      _log(std::move(log))
{
}

void InMemoryServerConnection::Enqueue(ConcurrentQueue<InMemoryMessageBuffer>& queue,
                                       InMemoryMessageType type, MessageBufferPtr buffer, SendMode mode)
{
    InMemoryMessageBuffer entry;
    entry._buffer = std::move(buffer);
    entry._messageType = type;
    entry._sendMode = mode;
    queue.Enqueue(std::move(entry));
    // The client side's entries wait for the next net tick while it holds them.
    if (&queue == &serverToClientQueue || !_holding.load(std::memory_order_acquire))
    {
        PolledListenerManager::Instance().Wake();
    }
}

std::chrono::steady_clock::time_point InMemoryServerConnection::NextStepDue() const
{
    // Released entries and the server side's wake the poll thread; held ones wait for the release
    // or for the hold to lapse.
    if (_holding.load(std::memory_order_acquire) &&
        _clientEntries.load(std::memory_order_acquire) > _releasedEntries.load(std::memory_order_acquire))
    {
        return std::chrono::steady_clock::time_point(
                   std::chrono::steady_clock::duration(_lastRelease.load(std::memory_order_acquire))) +
               kHoldLimit;
    }
    return std::chrono::steady_clock::time_point::max();
}

void InMemoryServerConnection::Dispose()
{
    ceasePolling = true;
    PolledListenerManager::Instance().Wake();
}

bool InMemoryServerConnection::SendMessageReliable(MessageBufferPtr buffer)
{
    Enqueue(serverToClientQueue, InMemoryMessageType::Message, std::move(buffer), SendMode::Reliable);
    return true;
}

bool InMemoryServerConnection::SendMessageUnreliable(MessageBufferPtr buffer)
{
    Enqueue(serverToClientQueue, InMemoryMessageType::Message, std::move(buffer), SendMode::Unreliable);
    return true;
}

bool InMemoryServerConnection::Disconnect()
{
    Enqueue(serverToClientQueue, InMemoryMessageType::Disconnect, nullptr, SendMode::Reliable);
    return true;
}

bool InMemoryServerConnection::ClientConnect()
{
    Enqueue(clientToServerQueue, InMemoryMessageType::Connect, nullptr, SendMode::Reliable);
    _clientEntries.fetch_add(1, std::memory_order_release);
    return true;
}

bool InMemoryServerConnection::ClientSendMessageReliable(MessageBufferPtr buffer, int)
{
    Enqueue(clientToServerQueue, InMemoryMessageType::Message, std::move(buffer), SendMode::Reliable);
    _clientEntries.fetch_add(1, std::memory_order_release);
    return true;
}

bool InMemoryServerConnection::ClientSendMessageUnreliable(MessageBufferPtr buffer, int)
{
    Enqueue(clientToServerQueue, InMemoryMessageType::Message, std::move(buffer), SendMode::Unreliable);
    _clientEntries.fetch_add(1, std::memory_order_release);
    return true;
}

void InMemoryServerConnection::ReleaseClientSends()
{
    _releasedEntries.store(_clientEntries.load(std::memory_order_acquire), std::memory_order_release);
    _lastRelease.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_release);
    _holding.store(true, std::memory_order_release);
    PolledListenerManager::Instance().Wake();
}

void InMemoryServerConnection::StopHoldingClientSends()
{
    _holding.store(false, std::memory_order_release);
    PolledListenerManager::Instance().Wake();
}

bool InMemoryServerConnection::ClientDisconnect()
{
    Enqueue(clientToServerQueue, InMemoryMessageType::Disconnect, nullptr, SendMode::Reliable);
    _clientEntries.fetch_add(1, std::memory_order_release);
    // Nothing queued before a disconnect waits for a tick that may not come.
    StopHoldingClientSends();
    return true;
}

void InMemoryServerConnection::SetClientHandlers(ClientMessageHandler message, ClientEventHandler connected,
                                                 ClientEventHandler disconnected)
{
    std::lock_guard guard(_clientHandlerLock);
    ClientHandleMessageReceivedHandler = std::move(message);
    ClientHandleConnectionHandler = std::move(connected);
    ClientHandleDisconnectionHandler = std::move(disconnected);
}

void InMemoryServerConnection::Start()
{
    if (!Executing && !ceasePolling)
    {
        PolledListenerManager::Instance().RegisterNewListener(shared_from_this());
    }
}

bool InMemoryServerConnection::PollStep()
{
    if (ceasePolling.load(std::memory_order_acquire))
    {
        return false;
    }
    ProcessClientToServer();
    ProcessServerToClient();
    return true;
}

void InMemoryServerConnection::ProcessClientToServer()
{
    std::size_t count = clientToServerQueue.Count();
    if (_holding.load(std::memory_order_acquire))
    {
        const auto since = std::chrono::steady_clock::duration(
            std::chrono::steady_clock::now().time_since_epoch().count() - _lastRelease.load(std::memory_order_acquire));
        if (since > kHoldLimit)
        {
            _holding.store(false, std::memory_order_release);
        }
        else
        {
            const std::int64_t released = _releasedEntries.load(std::memory_order_acquire) - _takenEntries;
            count = std::min(count, static_cast<std::size_t>(std::max<std::int64_t>(released, 0)));
        }
    }
    InMemoryMessageBuffer entry;
    for (std::size_t i = 0; i < count && clientToServerQueue.TryDequeue(entry); ++i)
    {
        ++_takenEntries;
        switch (entry._messageType)
        {
        case InMemoryMessageType::Connect:
            if (_connectionState == ConnectionState::Connected)
            {
                _log->Log(ServerLogLevel::Warning, LinkSource, "local connection server: already connected");
                break;
            }
            _log->Log(ServerLogLevel::Info, LinkSource, "local connection server: connected");
            Enqueue(serverToClientQueue, InMemoryMessageType::Connect, nullptr, SendMode::Reliable);
            _connectionState = ConnectionState::Connected;
            if (!_registrar || !_registrar(shared_from_this()))
            {
                if (!_registrar)
                {
                    _log->Log(ServerLogLevel::Error, LinkSource,
                              "A listener registered a connection but nothing handles new connections; the "
                              "connection "
                              "was dropped.");
                }
                _connectionState = ConnectionState::Disconnected;
                Dispose();
                return;
            }
            break;
        case InMemoryMessageType::Disconnect:
            _log->Log(ServerLogLevel::Info, LinkSource, "local connection server: disconnected");
            Enqueue(serverToClientQueue, InMemoryMessageType::Disconnect, nullptr, SendMode::Reliable);
            if (_connectionState.exchange(ConnectionState::Disconnected) == ConnectionState::Connected)
            {
                ReportLost(ConnectionLostCause::None);
            }
            break;
        case InMemoryMessageType::Message:
            // Frames of a link that is not up have no client object to go to.
            if (_connectionState == ConnectionState::Connected && entry._buffer)
            {
                ReportFrame(entry._buffer->Span(), entry._sendMode);
            }
            break;
        default:
            _log->Log(ServerLogLevel::Warning, LinkSource, "Not expected message type {0}",
                      static_cast<int>(entry._messageType));
            break;
        }
        entry._buffer.reset();
    }
}

void InMemoryServerConnection::ProcessServerToClient()
{
    const std::size_t count = serverToClientQueue.Count();
    InMemoryMessageBuffer entry;
    for (std::size_t i = 0; i < count && serverToClientQueue.TryDequeue(entry); ++i)
    {
        std::lock_guard guard(_clientHandlerLock);
        switch (entry._messageType)
        {
        case InMemoryMessageType::Connect:
            _log->Log(ServerLogLevel::Info, LinkSource, "local connection client: connected");
            if (ClientHandleConnectionHandler)
            {
                ClientHandleConnectionHandler();
            }
            break;
        case InMemoryMessageType::Disconnect:
            _log->Log(ServerLogLevel::Info, LinkSource, "local connection client: disconnected");
            // A disconnect that the server asked for: its own side leaves through the same path
            // as when the client closes the link, so no actor of this client stays behind.
            if (_connectionState.exchange(ConnectionState::Disconnected) == ConnectionState::Connected)
            {
                ReportLost(ConnectionLostCause::ServerLogic);
            }
            if (ClientHandleDisconnectionHandler)
            {
                ClientHandleDisconnectionHandler();
            }
            break;
        case InMemoryMessageType::Message:
            if (ClientHandleMessageReceivedHandler && entry._buffer)
            {
                ClientHandleMessageReceivedHandler(*entry._buffer, entry._sendMode);
            }
            break;
        default:
            _log->Log(ServerLogLevel::Warning, LinkSource, "Unexpected message type {0}",
                      static_cast<int>(entry._messageType));
            break;
        }
        entry._buffer.reset();
    }
}

} // namespace Corvid::Network::Server
