#pragma once
// Moves along a three-point curve over `totalTime` and faces along the flight (shells). The owner calls,
// each step, UpdatePosition and then UpdateOrientation with that position, and ends the flight when
// `time` reaches `totalTime`; the mover itself does not stop at the end of the curve.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <array>

namespace Wobbly
{

class BezierMover : public Engine::Component
{
public:
    // Advances the time and returns the curve point at time / totalTime (the end point for a flight of
    // no duration).
    Engine::Vector3 UpdatePosition(float deltaTime);
    // Identity on the first call; afterwards the rotation that looks from the previous position to this
    // one, world up as up.
    Engine::Quaternion UpdateOrientation(float deltaTime, Engine::Vector3 position);

    std::array<Engine::Vector3, 3> controlPoint{};
    float totalTime = 0.0f;
    float time = 0.0f;
    Engine::Vector3 start;
    bool isMove = false;
};

} // namespace Wobbly
