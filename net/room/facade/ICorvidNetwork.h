#pragma once

namespace Corvid::Network
{

class IRoomClient;
class Player;

// The services of the network facade that the room model, callbacks and monitor read.
class ICorvidNetwork
{
public:
    virtual ~ICorvidNetwork() = default;
    // True while the facade runs without any network link.
    virtual bool OfflineMode() const = 0;
    // The traffic monitor's switch; every recording site tests it first.
    virtual bool EnableNetworkMonitor() const = 0;
    // The room client's local participant; null before the client exists.
    virtual Player* LocalPlayer() const = 0;
    // The process's room client; null before the facade has reset its state.
    virtual IRoomClient* NetworkingClient() const = 0;
};

} // namespace Corvid::Network
