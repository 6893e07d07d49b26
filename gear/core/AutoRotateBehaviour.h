#pragma once
// Turns its object each frame by `speed` in its own space, on a server or host only (the level gives the
// object a synchronised transform when clients are to see the turn).
#include "engine/math/Vector3.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class AutoRotateBehaviour : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    void OnFrame() override;
    void Fields(Engine::FieldVisitor& f);

    // Euler angles in degrees, turned per frame (not scaled by time), on a server or host only.
    Engine::Vector3 speed;

    CORVID_RPC_CLASS(AutoRotateBehaviour, NetworkBehaviorAdapter)
};

} // namespace Wobbly
