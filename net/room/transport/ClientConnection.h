#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/room/transport/EndPoint.h"
#include "net/room/wire/Message.h"
#include "net/room/wire/MessageBuffer.h"

namespace Corvid::Network
{

// Why a client connection went down, as it reports it upwards.
enum class ConnectionErrorKind : std::uint8_t
{
    EnetTimeout,     // the ENet link timed out
    EnetDisconnect,  // the ENet link was closed by the other side
    LocalDisconnect, // the in-memory link was closed by the embedded server
    Socket,          // a socket failed; socketError says how
};

struct ConnectionError
{
    ConnectionErrorKind kind = ConnectionErrorKind::EnetDisconnect;
    std::string message;
    int socketError = -1;
};

// What a client connection reports to the tagged-message client above it. Reports come from the
// connection's own thread (the ENet worker or the server's poll thread), never the main thread.
class IClientConnectionReceiver
{
public:
    virtual ~IClientConnectionReceiver() = default;
    // `frame` is valid only during the call.
    virtual void HandleMessageReceived(std::span<const std::uint8_t> frame, SendMode sendMode) = 0;
    virtual void HandleDisconnection(const ConnectionError& error) = 0;
};

// A link from a room participant to the game server, driven by the tagged-message client.
class ClientConnection
{
public:
    virtual ~ClientConnection() = default;

    virtual void Connect() = 0;
    // The buffer passes to the connection, which disposes it. Connection id 0 is the game server.
    virtual bool SendMessageReliable(MessageBufferPtr buffer, int connectionId) = 0;
    virtual bool SendMessageUnreliable(MessageBufferPtr buffer, int connectionId) = 0;
    virtual bool Disconnect() = 0;
    virtual ConnectionState GetConnectionState() const = 0;
    virtual std::vector<EndPoint> RemoteEndPoints() const { return {}; }
    // Fails with std::invalid_argument when the connection has no such end point.
    virtual EndPoint GetRemoteEndPoint(std::string_view name) const = 0;

    // The one receiver of this connection's reports; null detaches. Detaching waits for a report
    // that is running, so the old receiver may be destroyed afterwards.
    void SetReceiver(IClientConnectionReceiver* receiver)
    {
        std::lock_guard guard(_receiverLock);
        _receiver = receiver;
    }

protected:
    void ReportMessage(std::span<const std::uint8_t> frame, SendMode sendMode)
    {
        std::lock_guard guard(_receiverLock);
        if (_receiver != nullptr)
        {
            _receiver->HandleMessageReceived(frame, sendMode);
        }
    }

    void ReportDisconnection(const ConnectionError& error)
    {
        std::lock_guard guard(_receiverLock);
        if (_receiver != nullptr)
        {
            _receiver->HandleDisconnection(error);
        }
    }

private:
    // Recursive: a receiver may call back into the connection while it handles a report.
    std::recursive_mutex _receiverLock;
    IClientConnectionReceiver* _receiver = nullptr;
};

} // namespace Corvid::Network
