#include "net/objects/facade/CorvidNetworkState.h"

#include "net/objects/pools/DefaultPool.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Room.h"
#include "net/room/settings/ServerSettings.h"

namespace Corvid::Network
{

CorvidNetworkState::CorvidNetworkState()
    : NetworkingClient(std::make_unique<Corvid::Network::NetworkingClient>()),
      templatePool(std::make_unique<DefaultPool>())
{
    foundNVs.reserve(8);
    driverViews.reserve(32);
}

CorvidNetworkState::~CorvidNetworkState() = default;

} // namespace Corvid::Network
