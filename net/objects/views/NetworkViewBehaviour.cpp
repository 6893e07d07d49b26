#include "net/objects/views/NetworkViewBehaviour.h"

#include "net/objects/views/CorvidNetworkView.h"

namespace Corvid::Network
{

CorvidNetworkView* NetworkViewBehaviour::corvidView()
{
    if (CorvidNetworkView* cached = nvCache.Get())
    {
        return cached;
    }
    nvCache = CorvidNetworkView::Get(*this);
    return nvCache.Get();
}

} // namespace Corvid::Network
