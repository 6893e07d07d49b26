#include "net/room/transport/EnetPeerActivity.h"

#include <chrono>

namespace Corvid::Network
{

namespace
{
thread_local EnetPeerActivity* currentActivity = nullptr;
}

void EnetPeerActivity::Attach(ENetHost* host)
{
    _host = host;
    _lastHeardMs.assign(host != nullptr ? host->peerCount : 0, 0);
    if (host != nullptr)
    {
        host->intercept = &EnetPeerActivity::Intercept;
    }
}

void EnetPeerActivity::Detach()
{
    if (_host != nullptr)
    {
        _host->intercept = nullptr;
    }
    _host = nullptr;
    _lastHeardMs.clear();
}

EnetPeerActivity::Scope::Scope(EnetPeerActivity& activity) : _previous(currentActivity)
{
    currentActivity = &activity;
}

EnetPeerActivity::Scope::~Scope()
{
    currentActivity = _previous;
}

std::int64_t EnetPeerActivity::NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void EnetPeerActivity::MarkHeard(const ENetPeer* peer)
{
    if (_host == nullptr || peer == nullptr)
    {
        return;
    }
    const std::size_t index = static_cast<std::size_t>(peer - _host->peers);
    if (index < _lastHeardMs.size())
    {
        _lastHeardMs[index] = NowMs();
    }
}

bool EnetPeerActivity::LooksTimedOut(const ENetPeer* peer) const
{
    if (_host == nullptr || peer == nullptr)
    {
        return false;
    }
    const std::size_t index = static_cast<std::size_t>(peer - _host->peers);
    if (index >= _lastHeardMs.size())
    {
        return false;
    }
    return NowMs() - _lastHeardMs[index] >= SilenceMs;
}

int ENET_CALLBACK EnetPeerActivity::Intercept(ENetHost* host, ENetEvent*)
{
    EnetPeerActivity* activity = currentActivity;
    if (activity == nullptr || activity->_host != host || host->receivedDataLength < 2)
    {
        return 0;
    }
    const std::uint8_t* data = host->receivedData;
    const std::uint16_t header = static_cast<std::uint16_t>((data[0] << 8) | data[1]);
    const std::uint16_t peerId =
        header &
        static_cast<std::uint16_t>(~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK));
    if (peerId < activity->_lastHeardMs.size())
    {
        activity->_lastHeardMs[peerId] = NowMs();
    }
    return 0;
}

} // namespace Corvid::Network
