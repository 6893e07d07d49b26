#include "net/objects/views/ObservableClock.h"

#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"

namespace Corvid::Network
{

std::int32_t ObservableClock::Now(const CorvidNetworkView* view) const
{
    if (serverTime)
    {
        return serverTime();
    }
    const ViewStateScope scope(view);
    return CorvidNetwork::ServerTimestamp();
}

} // namespace Corvid::Network
