/*
 * Recomputes both rays from the current transform each frame; they share one origin, and their
 * colours stay as constructed.
 */
#include "match/tools/CharacterUpTest.h"

#include "engine/scene/Transform.h"

namespace Wobbly
{

void CharacterUpTest::OnFrame()
{
    const Engine::Transform* transform = GetTransform();
    const Engine::Vector3 position = transform->Position();
    ownUp.origin = worldUp.origin = position;
    ownUp.direction = transform->Up() * kRayLength;
    worldUp.direction = Engine::Vector3::Up() * kRayLength;
}

} // namespace Wobbly
