#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <enet/enet.h>

#include "net/room/server/host/EnetServerConnection.h"
#include "net/room/server/host/IPolledListener.h"
#include "net/room/server/host/Listener.h"
#include "net/room/transport/EnetPeerActivity.h"

namespace Corvid::Network::Server
{

// The reliable-UDP listener: an ENet host on the game port at every local address, stepped by the
// poll thread. Channel 0 carries reliable frames, channel 1 unreliable ones; any other channel is
// dropped.
//
// The host is worked every FlushTime milliseconds rather than on every pass of the poll thread:
// one such step takes every datagram that arrived since the last one, hands ENet what other
// threads and the in-memory links queued since, runs the handlers (whose sends go to ENet at
// once) and flushes once, so each peer gets one datagram per step with all that is due for it.
// A peer with a datagram's worth queued brings the next step forward.
class ReliableUdpListener final : public Listener,
                                  public IPolledListener,
                                  public std::enable_shared_from_this<ReliableUdpListener>
{
public:
    static constexpr const char* TypeName = "ReliableUdpListener";
    // Bounds on what one peer may make the host buffer.
    static constexpr std::size_t MaximumPacketSize = 1024 * 1024;
    static constexpr std::size_t MaximumWaitingData = 2 * 1024 * 1024;

    int MaximumChannels = 2;
    int MaximumPeers = 100;
    // ENet service time-out of one step, in milliseconds; 0 never waits inside the poll thread.
    int PollTime = 0;
    // Milliseconds between two steps that work the host; 0 works it on every pass.
    int FlushTime = 5;
    int BindPort = 4296;

    // Port 0 binds a free port (tests); BoundPort() tells which.
    ReliableUdpListener(std::string name, int port, std::shared_ptr<const ServerLogger> log);
    ~ReliableUdpListener() override;

    // Creates the host at once, so that a port that cannot be bound fails the start.
    void StartListening() override;
    void Dispose() override;
    bool IsRunning() const override { return Executing.load(); }
    bool PollStep() override;
    // The next step on the cadence; a full datagram's worth queued wakes the poll thread before it.
    // Without peers nothing is due until a datagram arrives: the poll thread waits on the socket.
    std::chrono::steady_clock::time_point NextStepDue() const override
    {
        return Idle() ? std::chrono::steady_clock::time_point::max() : _nextStep;
    }
    int WaitSocket() const override { return Idle() ? static_cast<int>(_host->socket) : -1; }
    // True after a step that left no peer in any state (any thread).
    bool Idle() const { return _idle.load(std::memory_order_relaxed); }

    int BoundPort() const { return _boundPort.load(); }
    // Poll thread or after the listener stopped.
    std::size_t ConnectionCount() const;

private:
    bool StepDue();
    // No peer connected, connecting or leaving: no timer of the host can fall due.
    bool NoPeers() const;
    void DrainOutgoing();
    void HandleEvent(const ENetEvent& event);
    void HandleConnect(ENetPeer* peer);
    void HandleDisconnect(ENetPeer* peer);
    std::shared_ptr<EnetServerConnection> ConnectionOf(std::uint32_t peerId) const;
    void Shutdown();

    std::shared_ptr<OutgoingLine> Outgoing;
    std::atomic<bool> CeaseOperation{false};
    ENetHost* _host = nullptr;
    std::vector<std::shared_ptr<EnetServerConnection>> _connections;
    EnetPeerActivity _activity;
    std::uint64_t _nextSerial = 1;
    std::atomic<int> _boundPort{0};
    std::chrono::steady_clock::time_point _nextStep{};
    std::atomic<bool> _idle{false};
};

} // namespace Corvid::Network::Server
