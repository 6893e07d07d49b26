#pragma once
// Carves the solid boxes of an object and its descendants out of the navigation mesh when it starts,
// so that bot routes go around them: each box collider's object gets one carving obstacle (an object
// with several boxes keeps the last one's). Runs in every role.
#include "engine/scene/Component.h"

namespace Wobbly
{

class AutoAddNavMeshObstacle : public Engine::Component
{
public:
    static constexpr float kMoveThreshold = 0.1f;

    void OnBegin() override;
};

} // namespace Wobbly
