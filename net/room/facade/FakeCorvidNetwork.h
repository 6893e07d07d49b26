#pragma once

#include "net/room/facade/CorvidNetworkServices.h"

namespace Corvid::Network
{

// Test double of the facade: plain switches, installed for its lifetime.
class FakeCorvidNetwork final : public ICorvidNetwork
{
public:
    bool offlineMode = false;
    bool enableNetworkMonitor = false;
    Player* localPlayer = nullptr;
    IRoomClient* networkingClient = nullptr;

    FakeCorvidNetwork() { CorvidNetworkServices::Set(this); }
    ~FakeCorvidNetwork() override { CorvidNetworkServices::Set(nullptr); }
    FakeCorvidNetwork(const FakeCorvidNetwork&) = delete;
    FakeCorvidNetwork& operator=(const FakeCorvidNetwork&) = delete;

    bool OfflineMode() const override { return offlineMode; }
    bool EnableNetworkMonitor() const override { return enableNetworkMonitor; }
    Player* LocalPlayer() const override { return localPlayer; }
    IRoomClient* NetworkingClient() const override { return networkingClient; }
};

} // namespace Corvid::Network
