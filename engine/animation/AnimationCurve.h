#pragma once
// A curve of keyframes with Hermite tangents, evaluated at a time. Before the first and after the last
// key it holds the end values.
#include "engine/assets/FieldVisitor.h"

#include <vector>

namespace Engine
{

struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    void Fields(FieldVisitor& f)
    {
        f.Field("time", time);
        f.Field("value", value);
        f.Field("inTangent", inTangent);
        f.Field("outTangent", outTangent);
    }
};

class AnimationCurve
{
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys; }
    int Length() const { return static_cast<int>(keys.size()); }
    // Keeps the keys sorted by time.
    void AddKey(Keyframe key);

    void Fields(FieldVisitor& f);

private:
    void Sort();
    std::vector<Keyframe> keys;
};

} // namespace Engine
