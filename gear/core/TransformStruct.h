#pragma once
// One step of the movers: a waypoint offset (MoveBehaviour), an Euler offset in degrees
// (RotateBehaviour) or an absolute scale (ScaleBehaviour), with the ease of the step, the wait before it
// and its duration in seconds. Level data.
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

#include <cstdint>

namespace Wobbly
{

enum class MoveMode : int32_t
{
    Local = 0,
    Global = 1,
};

struct TransformStruct
{
    Engine::Vector3 targetV3;
    Engine::Ease ease = Engine::Ease::Unset;
    float stayTime = 0.0f;
    float moveDuration = 0.0f;

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("targetV3", targetV3);
        f.Field("ease", ease);
        f.Field("stayTime", stayTime);
        f.Field("moveDuration", moveDuration);
    }
};

} // namespace Wobbly
