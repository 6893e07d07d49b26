#pragma once
// What the moving platforms share about their riders and loose items: the parenting test, the lists
// of carried peels and boxes, and the physics step length.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine
{
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;

namespace PlatformRiders
{

// A character in control, without a parent, whose feet are at most 0.1 below the root's height.
bool MayParent(const AdvancedWalkerController& walker, const Engine::Transform& root);
// Un-parents the character and keeps its object across level loads, as characters are.
void Release(Engine::SceneObject& character);
float StepLength();
// Finite components and a unit length (within 1e-3).
bool IsUsableRotation(const Engine::Quaternion& rotation);
bool IsFinite(Engine::Vector3 v);

// The peel in `object` or its parents, listed once and parented under `root`; false when none.
bool AddPeel(std::vector<Engine::Ref<Engine::SceneObject>>& peels, Engine::SceneObject& object,
             Engine::Transform* root);
// The peel in `object` or its parents, unlisted and un-parented; false when none.
bool RemovePeel(std::vector<Engine::Ref<Engine::SceneObject>>& peels, Engine::SceneObject& object);

} // namespace PlatformRiders
} // namespace Wobbly
