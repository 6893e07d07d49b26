#include "net/objects/views/ViewStateScope.h"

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

} // namespace Corvid::Network
