#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <enet/enet.h>

#include "net/room/server/host/ServerConnection.h"
#include "net/room/server/host/ServerLogger.h"
#include "net/room/transport/ConcurrentQueue.h"

namespace Corvid::Network::Server
{

// One frame (or a disconnect) on its way to the poll thread, which alone touches the ENet host.
struct OutgoingPacket
{
    enum class Kind : std::uint8_t
    {
        Send,        // a packet of its own
        SendShared,  // a packet that the targets of one relay share; the relay holds it
        ReleaseHold, // the relay's hold on a shared packet, given up after its last target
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

    // Gives up what this entry owns of its packet: its own packet, or the relay's hold. A shared
    // send owns nothing (ENet counts its own references once the packet is queued on a peer).
    void Release()
    {
        if (Payload == nullptr)
        {
            return;
        }
        if (PacketKind == Kind::Send)
        {
            enet_packet_destroy(Payload);
        }
        else if (PacketKind == Kind::ReleaseHold)
        {
            DropHold(Payload);
        }
        Payload = nullptr;
    }

    // A relay's hold keeps a shared packet alive while its sends wait in the queue: ENet may free
    // a packet whose references all went as soon as it has sent them. Poll thread (or after the
    // host is gone).
    static void DropHold(ENetPacket* packet)
    {
        if (--packet->referenceCount == 0)
        {
            enet_packet_destroy(packet);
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

// What the connections of one listener queue for its poll step, the signal that some peer has a
// datagram's worth waiting (so the step should not wait for its cadence), and whether the step
// is running its handlers: sends from them, on the poll thread, go to ENet at once.
struct OutgoingLine
{
    OutgoingQueue packets{256};
    std::atomic<bool> flushSoon{false};
    std::atomic<bool> stepping{false};
    const ServerLogger* log = nullptr;
};

// One ENet peer accepted by the reliable-UDP listener. Connected from construction.
class EnetServerConnection final : public ServerConnection
{
public:
    // Frame bytes waiting for one peer that fill a datagram.
    static constexpr std::size_t FullDatagramBytes = 1200;

    EnetServerConnection(ENetPeer* peer, std::uint64_t serial, std::shared_ptr<OutgoingLine> outgoing);

    bool SendMessageReliable(MessageBufferPtr buffer) override;
    bool SendMessageUnreliable(MessageBufferPtr buffer) override;
    // Every ENet target of the relay queues the relay's one packet.
    bool SendRelayed(RelayFrame& frame) override;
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
    // A queued frame was handed to ENet.
    void Sent(std::size_t bytes) { _queuedBytes.fetch_sub(bytes, std::memory_order_relaxed); }
    const std::string& AddressText() const { return _address; }
    int RemotePort() const { return _port; }

private:
    bool Queue(MessageBufferPtr buffer, std::uint8_t channel, std::uint32_t flags);
    void Enqueue(OutgoingPacket packet);
    bool InStep() const;
    // Poll thread, inside the step: hands the packet to ENet; `owned` packets are destroyed when
    // ENet refuses them.
    void SendNow(ENetPacket* packet, std::uint8_t channel, bool owned);

    ENetPeer* _peer;
    const std::uint32_t _peerId;
    const std::uint64_t _serial;
    std::shared_ptr<OutgoingLine> _outgoing;
    std::atomic<std::size_t> _queuedBytes{0};
    std::atomic<bool> _peerSet{true};
    // Disconnect was asked for: later frames are dropped, as they would be behind the disconnect.
    std::atomic<bool> _closing{false};
    std::string _address;
    int _port = 0;
};

} // namespace Corvid::Network::Server
