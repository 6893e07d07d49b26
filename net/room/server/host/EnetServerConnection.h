#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <enet/enet.h>

#include "net/room/server/host/ServerConnection.h"
#include "net/room/transport/ConcurrentQueue.h"

namespace Corvid::Network::Server
{

// One frame (or a disconnect) on its way to the poll thread, which alone touches the ENet host.
struct OutgoingPacket
{
    enum class Kind : std::uint8_t
    {
        Send,
        Disconnect,
    };

    OutgoingPacket() = default;
    OutgoingPacket(const OutgoingPacket&) = delete;
    OutgoingPacket& operator=(const OutgoingPacket&) = delete;
    OutgoingPacket(OutgoingPacket&& other) noexcept { *this = std::move(other); }
    OutgoingPacket& operator=(OutgoingPacket&& other) noexcept
    {
        if (this != &other)
        {
            Release();
            PacketKind = other.PacketKind;
            Channel = other.Channel;
            NativePeerId = other.NativePeerId;
            Serial = other.Serial;
            Payload = other.Payload;
            other.Payload = nullptr;
        }
        return *this;
    }
    ~OutgoingPacket() { Release(); }

    void Release()
    {
        if (Payload != nullptr)
        {
            enet_packet_destroy(Payload);
            Payload = nullptr;
        }
    }

    Kind PacketKind = Kind::Send;
    std::uint8_t Channel = 0;
    std::uint32_t NativePeerId = 0;
    // Which connection of that peer slot the packet is for: ENet reuses slots, and a packet queued
    // for a client that has left must not reach the next client in the slot.
    std::uint64_t Serial = 0;
    ENetPacket* Payload = nullptr;
};

using OutgoingQueue = ConcurrentQueue<OutgoingPacket>;

// One ENet peer accepted by the reliable-UDP listener. Connected from construction.
class EnetServerConnection final : public ServerConnection
{
public:
    EnetServerConnection(ENetPeer* peer, std::uint64_t serial, std::shared_ptr<OutgoingQueue> outgoing);

    bool SendMessageReliable(MessageBufferPtr buffer) override;
    bool SendMessageUnreliable(MessageBufferPtr buffer) override;
    bool Disconnect() override;
    ConnectionState GetConnectionState() const override
    {
        return _peerSet.load() ? ConnectionState::Connected : ConnectionState::Disconnected;
    }
    std::optional<EndPoint> GetRemoteEndPoint(std::string_view name) const override;

    // Poll thread.
    ENetPeer* Peer() const { return _peer; }
    std::uint32_t PeerId() const { return _peerId; }
    std::uint64_t Serial() const { return _serial; }
    void Detach();
    void Deliver(std::span<const std::uint8_t> frame, SendMode sendMode) { ReportFrame(frame, sendMode); }
    void Lost(ConnectionLostCause cause) { ReportLost(cause); }
    const std::string& AddressText() const { return _address; }
    int RemotePort() const { return _port; }

private:
    bool Queue(MessageBufferPtr buffer, std::uint8_t channel, std::uint32_t flags);

    ENetPeer* _peer;
    const std::uint32_t _peerId;
    const std::uint64_t _serial;
    std::shared_ptr<OutgoingQueue> _outgoing;
    std::atomic<bool> _peerSet{true};
    std::string _address;
    int _port = 0;
};

} // namespace Corvid::Network::Server
