#pragma once

#include <memory>

#include <enet/enet.h>

#include "net/room/wire/Message.h"

namespace Corvid::Network::Server
{

struct OutgoingLine;

// One received message relayed unchanged to several connections. The ENet targets of one
// listener share one reference-counted packet over a pooled copy of the frame, made when the
// first of them sends; the relay holds it until its last target has handed it to ENet (at once on
// the poll thread, else through the listener's queue), and ENet frees it after the last peer is
// done with it. Make one only once the request has passed every check.
class RelayFrame
{
public:
    RelayFrame(const Message& message, SendMode sendMode) : _message(message), _sendMode(sendMode) {}
    ~RelayFrame();
    RelayFrame(const RelayFrame&) = delete;
    RelayFrame& operator=(const RelayFrame&) = delete;

    const Message& Source() const { return _message; }
    SendMode Mode() const { return _sendMode; }
    // The shared packet once a target made it; null before.
    ENetPacket* Packet() const { return _packet; }

    // The packet that the targets queued on `line` share; null when ENet cannot make one, or when
    // the packet already belongs to another listener's line.
    ENetPacket* SharedPacket(const std::shared_ptr<OutgoingLine>& line, std::uint32_t flags);
    // A target queued the packet for the poll thread: the hold is then given up through the
    // same queue, behind it.
    void HoldUntilQueued() { _holdQueued = true; }

private:
    const Message& _message;
    const SendMode _sendMode;
    ENetPacket* _packet = nullptr;
    std::shared_ptr<OutgoingLine> _line;
    bool _holdQueued = false;
};

} // namespace Corvid::Network::Server
