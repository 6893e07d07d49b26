#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "net/room/transport/EndPoint.h"
#include "net/room/wire/Message.h"
#include "net/room/wire/MessageBuffer.h"

namespace Corvid::Network::Server
{

class RelayFrame;

// Why a server-side connection ended.
enum class ConnectionLostCause : std::uint8_t
{
    None,           // an in-memory link closed by its client: no cause
    EnetTimeout,    // the ENet peer timed out
    EnetDisconnect, // the ENet peer disconnected
    ServerLogic,    // the server closed the link (a kick, too many strikes, shutdown of the link)
};

// What a server connection reports upwards (to its client object); always on the poll thread.
class IServerConnectionHandler
{
public:
    virtual ~IServerConnectionHandler() = default;
    virtual void HandleFrame(std::span<const std::uint8_t> frame, SendMode sendMode) = 0;
    virtual void HandleConnectionLost(ConnectionLostCause cause) = 0;
};

// One accepted link on a listener. Sends and Disconnect may be called from any thread; they
// only queue work for the poll thread.
class ServerConnection
{
public:
    virtual ~ServerConnection() = default;

    virtual bool SendMessageReliable(MessageBufferPtr buffer) = 0;
    virtual bool SendMessageUnreliable(MessageBufferPtr buffer) = 0;
    // One target of a relay: the same frame goes to several connections with the relay's send
    // mode. By default the connection sends a copy of its own.
    virtual bool SendRelayed(RelayFrame& frame);
    // Ends the link; the handler then hears HandleConnectionLost(ServerLogic) on the poll thread,
    // so a link the server closes leaves through the same path as one its client closes.
    virtual bool Disconnect() = 0;
    virtual ConnectionState GetConnectionState() const = 0;
    // None when the end point cannot be told.
    virtual std::optional<EndPoint> GetRemoteEndPoint(std::string_view name) const = 0;

    void SetHandler(std::weak_ptr<IServerConnectionHandler> handler)
    {
        std::lock_guard guard(_handlerLock);
        _handler = std::move(handler);
    }

protected:
    void ReportFrame(std::span<const std::uint8_t> frame, SendMode sendMode)
    {
        if (auto handler = Handler())
        {
            handler->HandleFrame(frame, sendMode);
        }
    }

    void ReportLost(ConnectionLostCause cause)
    {
        if (auto handler = Handler())
        {
            handler->HandleConnectionLost(cause);
        }
    }

private:
    std::shared_ptr<IServerConnectionHandler> Handler()
    {
        std::lock_guard guard(_handlerLock);
        return _handler.lock();
    }

    std::mutex _handlerLock;
    std::weak_ptr<IServerConnectionHandler> _handler;
};

} // namespace Corvid::Network::Server
