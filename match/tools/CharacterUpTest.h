#pragma once
// A test-scene aid: each frame draws the object's up direction (green) and the world's up direction
// (red) from the object's position as debug rays of 10 units. A headless process has no debug view, so
// the rays of the last frame are kept for whoever draws them.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Wobbly
{

class CharacterUpTest : public Engine::Component
{
public:
    static constexpr float kRayLength = 10.0f;

    // A segment from `origin` to `origin + direction`.
    struct DebugRay
    {
        Engine::Vector3 origin;
        Engine::Vector3 direction;
        Engine::Color color;
    };

    void OnFrame() override;

    DebugRay ownUp{{}, {}, Engine::Color::Green()};
    DebugRay worldUp{{}, {}, Engine::Color::Red()};
};

} // namespace Wobbly
