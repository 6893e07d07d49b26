#pragma once
// Builds the standard 11-body humanoid ragdoll for a character: a target skeleton under the
// character's transform (bones found by name, or created in a default pose) and, in world space, a
// RagdollMaster with one muscle per bone (box colliders, hinge joints with limits) and a balance
// behaviour. Muscle order: hips first, then spine, head, arms and legs.
#include "engine/ragdoll/RagdollMaster.h"

namespace Engine
{

class SceneObject;

struct HumanoidRagdollSettings
{
    float scale = 1.0f;      // of the default 1.2-unit-tall body
    float totalMass = 12.0f; // spread over the bodies by their default shares
    int32_t layer = 12;      // physics layer of the muscle bodies
};

class RagdollBuilder
{
public:
    static RagdollMaster* CreateHumanoid(SceneObject* character,
                                         const HumanoidRagdollSettings& settings = {});
};

} // namespace Engine
