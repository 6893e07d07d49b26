/*
 * Moves the ghost by a growing share of the remaining way per call, and latches `_openDoor` on
 * arrival so that later calls do nothing.
 */
#include "gear/modes/survive/GhostFlyToDoor.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/objects/facade/CorvidNetwork.h"

#include <algorithm>

namespace Wobbly
{

void GhostFlyToDoor::FlyToDoor(const Engine::SceneObject* door)
{
    // Removed once: a caller that goes on calling after the arrival must not remove it again.
    if (_openDoor || door == nullptr)
        return;
    const Engine::Vector3 target = door->GetTransform()->Position() + Engine::Vector3(0.0f, kHeightAboveDoor, 0.0f);
    Engine::Transform* own = GetTransform();
    const Engine::Vector3 from = own->Position();
    // From 100 units away the first step covers 5 and the next 0.051 of 95, about 4.8. The clamp
    // stops a `p` above 1 from overshooting the target.
    own->SetPosition(from + (target - from) * std::clamp(p, 0.0f, 1.0f));
    p += kStepGrowth;
    if (Engine::Vector3::Distance(own->Position(), target) < kArrivalDistance)
    {
        _openDoor = true;
        Corvid::Network::CorvidNetwork::Destroy(GetSceneObject());
    }
}

void GhostFlyToDoor::Fields(Engine::FieldVisitor& f)
{
    f.Field("p", p);
}

} // namespace Wobbly
