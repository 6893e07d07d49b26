#include "net/room/server/host/RelayFrame.h"

#include "net/room/server/host/EnetServerConnection.h"
#include "net/room/transport/EnetMemory.h"

namespace Corvid::Network::Server
{

bool ServerConnection::SendRelayed(RelayFrame& frame)
{
    MessageBufferPtr buffer = frame.Source().ToBuffer();
    return frame.Mode() == SendMode::Reliable ? SendMessageReliable(std::move(buffer))
                                              : SendMessageUnreliable(std::move(buffer));
}

RelayFrame::~RelayFrame()
{
    if (_packet == nullptr)
    {
        return;
    }
    if (!_holdQueued)
    {
        // Every target handed the packet to ENet at once, on the poll thread.
        OutgoingPacket::DropHold(_packet);
        return;
    }
    OutgoingPacket hold;
    hold.PacketKind = OutgoingPacket::Kind::ReleaseHold;
    hold.Payload = _packet;
    _line->packets.Enqueue(std::move(hold));
}

ENetPacket* RelayFrame::SharedPacket(const std::shared_ptr<OutgoingLine>& line, std::uint32_t flags)
{
    if (_packet != nullptr)
    {
        return _line == line ? _packet : nullptr;
    }
    _packet = EnetMemory::PacketOf(_message.ToBuffer(), flags);
    if (_packet != nullptr)
    {
        // The relay's hold; nothing else can see the packet yet.
        _packet->referenceCount = 1;
        _line = line;
    }
    return _packet;
}

} // namespace Corvid::Network::Server
