#include "net/room/server/host/EnetServerConnection.h"

#include "framework/log/LogUtils.h"
#include "net/room/server/host/PolledListenerManager.h"
#include "net/room/server/host/RelayFrame.h"
#include "net/room/transport/EnetMemory.h"

namespace Corvid::Network::Server
{

EnetServerConnection::EnetServerConnection(ENetPeer* peer, std::uint64_t serial,
                                           std::shared_ptr<OutgoingLine> outgoing)
    : _peer(peer), _peerId(peer->incomingPeerID), _serial(serial), _outgoing(std::move(outgoing))
{
    char text[64] = {};
    if (enet_address_get_host_ip(&peer->address, text, sizeof(text)) == 0)
    {
        _address = text;
    }
    _port = peer->address.port;
}

void EnetServerConnection::Enqueue(OutgoingPacket packet)
{
    const std::size_t bytes = packet.Payload->dataLength;
    const std::size_t before = _queuedBytes.fetch_add(bytes, std::memory_order_relaxed);
    _outgoing->packets.Enqueue(std::move(packet));
    if (before < FullDatagramBytes && before + bytes >= FullDatagramBytes)
    {
        _outgoing->flushSoon.store(true, std::memory_order_release);
        PolledListenerManager::Instance().Wake();
    }
}

bool EnetServerConnection::InStep() const
{
    return _outgoing->stepping.load(std::memory_order_relaxed) &&
           PolledListenerManager::Instance().IsPollThread();
}

void EnetServerConnection::SendNow(ENetPacket* packet, std::uint8_t channel, bool owned)
{
    const int result = enet_peer_send(_peer, channel, packet);
    if (result != 0)
    {
        if (_outgoing->log != nullptr)
        {
            _outgoing->log->Log(ServerLogLevel::Warning, "ReliableUdpListener",
                                "Server Worker Thread: Failed sending a packet to Peer {0}, error code {1}",
                                _peerId, result);
        }
        if (owned)
        {
            enet_packet_destroy(packet);
        }
    }
}

bool EnetServerConnection::Queue(MessageBufferPtr buffer, std::uint8_t channel, std::uint32_t flags)
{
    if (!buffer)
    {
        return true;
    }
    if (!_peerSet || _closing)
    {
        // The peer has gone or is going; nothing would carry the frame.
        return true;
    }
    ENetPacket* payload = EnetMemory::PacketOf(std::move(buffer), flags);
    if (payload == nullptr)
    {
        return true;
    }
    if (InStep())
    {
        SendNow(payload, channel, true);
        return true;
    }
    OutgoingPacket packet;
    packet.Channel = channel;
    packet.NativePeerId = _peerId;
    packet.Serial = _serial;
    packet.Payload = payload;
    Enqueue(std::move(packet));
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

bool EnetServerConnection::SendRelayed(RelayFrame& frame)
{
    if (!_peerSet || _closing)
    {
        return true;
    }
    const bool reliable = frame.Mode() == SendMode::Reliable;
    ENetPacket* shared = frame.SharedPacket(_outgoing, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (shared == nullptr)
    {
        return ServerConnection::SendRelayed(frame);
    }
    if (InStep())
    {
        SendNow(shared, reliable ? 0 : 1, false);
        return true;
    }
    frame.HoldUntilQueued();
    OutgoingPacket packet;
    packet.PacketKind = OutgoingPacket::Kind::SendShared;
    packet.Channel = reliable ? 0 : 1;
    packet.NativePeerId = _peerId;
    packet.Serial = _serial;
    packet.Payload = shared;
    Enqueue(std::move(packet));
    return true;
}

bool EnetServerConnection::Disconnect()
{
    if (_peerSet && !_closing.exchange(true))
    {
        OutgoingPacket packet;
        packet.PacketKind = OutgoingPacket::Kind::Disconnect;
        packet.NativePeerId = _peerId;
        packet.Serial = _serial;
        _outgoing->packets.Enqueue(std::move(packet));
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
