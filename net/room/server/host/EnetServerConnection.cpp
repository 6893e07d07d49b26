#include "net/room/server/host/EnetServerConnection.h"

#include "framework/log/LogUtils.h"

namespace Corvid::Network::Server
{

EnetServerConnection::EnetServerConnection(ENetPeer* peer, std::uint64_t serial,
                                           std::shared_ptr<OutgoingQueue> outgoing)
    : _peer(peer), _peerId(peer->incomingPeerID), _serial(serial), _outgoing(std::move(outgoing))
{
    char text[64] = {};
    if (enet_address_get_host_ip(&peer->address, text, sizeof(text)) == 0)
    {
        _address = text;
    }
    _port = peer->address.port;
}

bool EnetServerConnection::Queue(MessageBufferPtr buffer, std::uint8_t channel, std::uint32_t flags)
{
    if (!buffer)
    {
        return true;
    }
    if (!_peerSet)
    {
        // The peer has gone; nothing would carry the frame.
        return true;
    }
    OutgoingPacket packet;
    packet.Channel = channel;
    packet.NativePeerId = _peerId;
    packet.Serial = _serial;
    packet.Payload = enet_packet_create(buffer->Span().data(), buffer->Count(), flags);
    buffer.reset();
    if (packet.Payload != nullptr)
    {
        _outgoing->Enqueue(std::move(packet));
    }
    return true;
}

bool EnetServerConnection::SendMessageReliable(MessageBufferPtr buffer)
{
    return Queue(std::move(buffer), 0, ENET_PACKET_FLAG_RELIABLE);
}

bool EnetServerConnection::SendMessageUnreliable(MessageBufferPtr buffer)
{
    return Queue(std::move(buffer), 1, 0);
}

bool EnetServerConnection::Disconnect()
{
    if (_peerSet)
    {
        OutgoingPacket packet;
        packet.PacketKind = OutgoingPacket::Kind::Disconnect;
        packet.NativePeerId = _peerId;
        packet.Serial = _serial;
        _outgoing->Enqueue(std::move(packet));
    }
    return true;
}

std::optional<EndPoint> EnetServerConnection::GetRemoteEndPoint(std::string_view) const
{
    if (_address.empty())
    {
        FrameWork::LogUtils::Warning("Could not resolve end point");
        return std::nullopt;
    }
    return EndPoint{_address, _port};
}

void EnetServerConnection::Detach()
{
    _peerSet = false;
    _peer = nullptr;
}

} // namespace Corvid::Network::Server
