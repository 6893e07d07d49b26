#pragma once
// A networked component of the attackable family without fields or behaviour.
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

namespace Wobbly
{

class StrikeBehaviour : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    CORVID_RPC_CLASS(StrikeBehaviour, NetworkBehaviorAdapter)
};

} // namespace Wobbly
