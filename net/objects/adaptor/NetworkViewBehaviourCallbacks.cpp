#include "net/objects/adaptor/NetworkViewBehaviourCallbacks.h"

#include "net/objects/facade/CorvidNetwork.h"

namespace Corvid::Network
{

void NetworkViewBehaviourCallbacks::OnActivated()
{
    CorvidNetwork::AddCallbackTarget(this);
}

void NetworkViewBehaviourCallbacks::OnDeactivated()
{
    CorvidNetwork::RemoveCallbackTarget(this);
}

} // namespace Corvid::Network
