#include "net/objects/facade/CorvidNetworkState.h"

#include "net/objects/facade/CorvidTickNetwork.h"
#include "net/objects/pools/DefaultPool.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Room.h"
#include "net/room/settings/ServerSettings.h"
#include "net/room/wire/StreamBuffer.h"

namespace Corvid::Network
{

CorvidNetworkState::CorvidNetworkState()
    : NetworkingClient(std::make_unique<Corvid::Network::NetworkingClient>()),
      templatePool(std::make_unique<DefaultPool>())
{
    foundNVs.reserve(8);
    driverViews.reserve(32);
}

CorvidNetworkState::~CorvidNetworkState()
{
    // Leaves the room client's callback targets while the client is still there.
    tickNetwork.reset();
}

CorvidTickNetwork& CorvidNetworkState::TickNetwork()
{
    if (!tickNetwork)
    {
        tickNetwork = std::make_unique<CorvidTickNetwork>(*this);
    }
    return *tickNetwork;
}

} // namespace Corvid::Network
