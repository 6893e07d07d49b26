/*
 * Keeps the flight's running time and last position between calls and derives the next curve point
 * and the facing from them.
 */
#include "gear/core/BezierMover.h"

#include "gear/core/BezierUtils.h"

namespace Wobbly
{

Engine::Vector3 BezierMover::UpdatePosition(float deltaTime)
{
    time += deltaTime;
    const float t = totalTime > 0.0f ? time / totalTime : 1.0f;
    return BezierUtils::CalculateCubicBezierPoint(t, controlPoint[0], controlPoint[1], controlPoint[2]);
}

Engine::Quaternion BezierMover::UpdateOrientation(float deltaTime, Engine::Vector3 position)
{
    (void)deltaTime;
    if (!isMove)
    {
        start = position;
        isMove = true;
        return Engine::Quaternion::Identity();
    }
    const Engine::Quaternion rotation =
        Engine::Quaternion::LookRotation(position - start, Engine::Vector3::Up());
    // Stored only after the rotation is taken, because start must still hold the previous position
    // for the direction.
    start = position;
    return rotation;
}

} // namespace Wobbly
