#pragma once
// What a virtual camera hands the brain each update, the lens it carries, the damping every stage of
// the rig uses and the blend curves of the brain (ARCHITECTURE.md, "Cameras").
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cmath>
#include <cstdint>

namespace Engine
{

struct LensSettings
{
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t)
    {
        return {Mathf::Lerp(a.fieldOfView, b.fieldOfView, t),
                Mathf::Lerp(a.orthographicSize, b.orthographicSize, t),
                Mathf::Lerp(a.nearClipPlane, b.nearClipPlane, t),
                Mathf::Lerp(a.farClipPlane, b.farClipPlane, t)};
    }
};

struct CameraState
{
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    LensSettings lens;

    static CameraState Lerp(const CameraState& a, const CameraState& b, float t)
    {
        return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
                LensSettings::Lerp(a.lens, b.lens, t)};
    }
};

// The part of a remaining distance that one step of `deltaTime` covers with the damping time
// `damping`: the rest decays exponentially so that after `damping` seconds 1 % of it is left.
// Damping 0 (or less) and a negative delta (a cut) cover all of it; a zero delta covers nothing.
inline float DampedFraction(float damping, float deltaTime)
{
    if (damping <= 0.0f || deltaTime < 0.0f)
        return 1.0f;
    if (deltaTime == 0.0f)
        return 0.0f;
    return 1.0f - std::pow(0.01f, deltaTime / damping);
}

inline float Damp(float distance, float damping, float deltaTime)
{
    return distance * DampedFraction(damping, deltaTime);
}

// Blend styles, numbered as content stores them.
enum class CameraBlendStyle : int32_t
{
    Cut = 0,
    EaseInOut = 1,
    EaseIn = 2,
    EaseOut = 3,
    HardIn = 4,
    HardOut = 5,
    Linear = 6,
    Custom = 7,
};

struct CameraBlendDefinition
{
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;

    // The weight of the incoming camera at `t` (0..1) of the blend's time.
    static float Curve(CameraBlendStyle style, float t)
    {
        t = Mathf::Clamp01(t);
        switch (style)
        {
        case CameraBlendStyle::Cut:
            return 1.0f;
        case CameraBlendStyle::Linear:
            return t;
        case CameraBlendStyle::EaseIn:
            return t * t;
        case CameraBlendStyle::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case CameraBlendStyle::HardIn:
            return t * t * t;
        case CameraBlendStyle::HardOut:
            return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        case CameraBlendStyle::EaseInOut:
        case CameraBlendStyle::Custom:
        default:
            return t * t * (3.0f - 2.0f * t);
        }
    }
    bool IsCut() const { return style == CameraBlendStyle::Cut || time <= 0.0f; }
};

} // namespace Engine
