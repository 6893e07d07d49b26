#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "net/objects/facade/RpcClassMethods.h"

namespace Corvid::Network
{

class CorvidNetworkView;

// A component of a networked object: finds the object's network view once and keeps it.
class NetworkViewBehaviour : public Engine::Component, public IRpcCallable
{
public:
    // The view on this object or its nearest ancestor with one; looked up again once the cached
    // view is gone. Null when there is none.
    CorvidNetworkView* corvidView();

    CORVID_RPC_CLASS(NetworkViewBehaviour, RpcNoBase)

protected:
    Engine::Ref<CorvidNetworkView> nvCache;
};

} // namespace Corvid::Network
