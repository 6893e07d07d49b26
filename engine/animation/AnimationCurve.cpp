#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k))
{
    Sort();
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1)
{
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value)
{
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1)
{
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void AnimationCurve::AddKey(Keyframe key)
{
    keys.push_back(key);
    Sort();
}

void AnimationCurve::Sort()
{
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::Fields(FieldVisitor& f)
{
    f.Field("keys", keys);
    Sort();
}

float AnimationCurve::Evaluate(float time) const
{
    if (keys.empty())
        return 0.0f;
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f)
        return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent))
        return a.value; // stepped keys
    float t = (time - a.time) / dt;
    float t2 = t * t;
    float t3 = t2 * t;
    float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    float h10 = t3 - 2.0f * t2 + t;
    float h01 = -2.0f * t3 + 3.0f * t2;
    float h11 = t3 - t2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace Engine
