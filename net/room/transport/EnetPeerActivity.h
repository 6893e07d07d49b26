#pragma once

#include <cstdint>
#include <vector>

#include <enet/enet.h>

namespace Corvid::Network
{

// Tells an ENet time-out from a disconnect. ENet reports both as a disconnect event, with data 0
// for a time-out and for a peer that disconnects with data 0 alike. This watches every datagram a
// host receives: a peer that closed its link sent the disconnect just now, a peer that timed out
// has been silent for seconds.
class EnetPeerActivity
{
public:
    // A peer silent for this long before its disconnect event has timed out. ENet pings an idle
    // link every 500 ms and gives up only after 5 s without acknowledgements.
    static constexpr std::int64_t SilenceMs = 2000;

    // Installs the datagram hook on the host. One host per instance.
    void Attach(ENetHost* host);
    void Detach();

    // Makes this instance the one the hook feeds on the calling thread while it services its host.
    class Scope
    {
    public:
        explicit Scope(EnetPeerActivity& activity);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        EnetPeerActivity* _previous;
    };

    void MarkHeard(const ENetPeer* peer);
    bool LooksTimedOut(const ENetPeer* peer) const;

    static std::int64_t NowMs();

private:
    static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent* event);

    ENetHost* _host = nullptr;
    std::vector<std::int64_t> _lastHeardMs;
};

} // namespace Corvid::Network
