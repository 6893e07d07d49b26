#pragma once
// What the channels need of the connection: the WebSocket client implements it, tests fake it.
#include <cstdint>
#include <span>

namespace HalberdTransport
{

class IGatewayTransport
{
public:
    virtual ~IGatewayTransport() = default;
    // From the start of a connect until the connection is fully closed.
    virtual bool IsConnected() const = 0;
    // One binary message; dropped when not connected, empty or too long.
    virtual void Send(int32_t channel, std::span<const uint8_t> bytes) = 0;
    // Closes the connection; a disconnected event follows.
    virtual void Disconnect() = 0;
};

} // namespace HalberdTransport
