#include "net/room/facade/CorvidNetworkServices.h"

namespace Corvid::Network
{

namespace
{
class NoFacade final : public ICorvidNetwork
{
public:
    bool OfflineMode() const override { return false; }
    bool EnableNetworkMonitor() const override { return false; }
    Player* LocalPlayer() const override { return nullptr; }
    IRoomClient* NetworkingClient() const override { return nullptr; }
};

NoFacade& Default()
{
    static NoFacade none;
    return none;
}

ICorvidNetwork* Installed = nullptr;
} // namespace

ICorvidNetwork& CorvidNetworkServices::Get()
{
    return Installed ? *Installed : Default();
}

void CorvidNetworkServices::Set(ICorvidNetwork* facade)
{
    Installed = facade;
}

} // namespace Corvid::Network
