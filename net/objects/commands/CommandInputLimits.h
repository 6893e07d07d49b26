#pragma once
// Checks of client inputs before the battle server runs them: what a fair client can send is kept,
// a value out of range is clamped, a non-finite value refuses the whole input record.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cmath>

namespace Corvid::Network
{

enum class InputCheck
{
    Accepted,
    Clamped,
    Refused,
};

// Merges the outcomes of several fields: the worst one wins.
constexpr InputCheck Worst(InputCheck a, InputCheck b)
{
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

struct CommandInputLimits
{
    static bool Finite(float v) { return std::isfinite(v); }
    static bool Finite(Engine::Vector3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
    static bool Finite(Engine::Quaternion q)
    {
        return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w);
    }

    // Length at most maxLength, direction kept.
    static InputCheck ClampLength(Engine::Vector3& v, float maxLength)
    {
        if (!Finite(v))
            return InputCheck::Refused;
        const float sqr = v.SqrMagnitude();
        if (sqr <= maxLength * maxLength)
            return InputCheck::Accepted;
        v = v * (maxLength / std::sqrt(sqr));
        return InputCheck::Clamped;
    }
    // Within -limit .. limit.
    static InputCheck ClampAxis(float& v, float limit)
    {
        if (!Finite(v))
            return InputCheck::Refused;
        if (v >= -limit && v <= limit)
            return InputCheck::Accepted;
        v = v < 0.0f ? -limit : limit;
        return InputCheck::Clamped;
    }
    // Unit length; a rotation of (near) zero length carries no direction and is refused.
    static InputCheck Normalise(Engine::Quaternion& q)
    {
        if (!Finite(q))
            return InputCheck::Refused;
        const float sqr = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        if (!(sqr > 1e-12f) || !std::isfinite(sqr))
            return InputCheck::Refused;
        if (std::fabs(sqr - 1.0f) < 1e-5f)
            return InputCheck::Accepted;
        q = Engine::Quaternion::Normalize(q);
        return InputCheck::Clamped;
    }
};

} // namespace Corvid::Network
