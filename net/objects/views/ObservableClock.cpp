#include "net/objects/views/ObservableClock.h"

#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"

namespace Corvid::Network
{

ViewStateScope::ViewStateScope(const CorvidNetworkView* view)
    : own(view != nullptr && CorvidNetwork::ExplicitState() == nullptr ? view->Network() : nullptr)
{
    if (own != nullptr)
    {
        CorvidNetwork::UseState(own);
    }
}

ViewStateScope::~ViewStateScope()
{
    if (own != nullptr)
    {
        CorvidNetwork::UseState(nullptr);
    }
}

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
