/*
 * Evaluates easing curves from s to e at progress t. Nearly all of them compute a curve over 0 to
 * 1, scale it by the distance c = e - s and add s, so a falling range works like a rising one.
 * They keep no state and can be called in any order. Only Linear and Spring clamp t; the others
 * extrapolate, so callers keep t within 0 to 1. GetEasingFunction picks a curve by its enumeration
 * value.
 */
#include "ui/toolkit/Easing.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace FrameWork::Tween
{
namespace
{
float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
// Through double and back, like the engine's single-precision maths.
float Sin(float x)
{
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
float Cos(float x)
{
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
float Pow(float x, float y)
{
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}
float Sqrt(float x)
{
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}
constexpr float kElasticPeriod = 0.3f;
// A quarter of the period. At the end of the ease-in curve the sine is therefore at -1, which
// makes the curve land on e.
constexpr float kElasticPhase = 0.075f;
constexpr float kTwoPi = 6.283185f;
// The factors 2.70158 and 3.5949094 in the back curves are this and the next constant plus one, so
// they have to change together for the curves to end on e.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = 2.5949094f;
} // namespace

float Easing::EaseInQuad(float s, float e, float t)
{
    const float c = e - s;
    return c * t * t + s;
}
float Easing::EaseOutQuad(float s, float e, float t)
{
    const float c = e - s;
    return -c * t * (t - 2.0f) + s;
}
// The first half is an ease-in over half the distance and the second an ease-out. From 0 to 10 at
// t = 0.75, u becomes 0.5 and the result is 8.75.
float Easing::EaseInOutQuad(float s, float e, float t)
{
    const float c = e - s;
    float u = t * 2.0f;
    if (u < 1.0f)
        return c * 0.5f * u * u + s;
    u -= 1.0f;
    return -c * 0.5f * (u * (u - 2.0f) - 1.0f) + s;
}
float Easing::EaseInCubic(float s, float e, float t)
{
    const float c = e - s;
    return c * t * t * t + s;
}
float Easing::EaseOutCubic(float s, float e, float t)
{
    const float c = e - s;
    // Runs from -1 to 0, so the cube climbs from -1 to 0 and adding 1 gives 0 to 1.
    const float u = t - 1.0f;
    return c * (u * u * u + 1.0f) + s;
}
float Easing::EaseInOutCubic(float s, float e, float t)
{
    const float c = e - s;
    float u = t * 2.0f;
    if (u < 1.0f)
        return c * 0.5f * u * u * u + s;
    // Shifts the second half to -1 to 0. From 0 to 10 at t = 0.75, u is -0.5 and the result 9.375.
    u -= 2.0f;
    return c * 0.5f * (u * u * u + 2.0f) + s;
}
float Easing::EaseInQuart(float s, float e, float t)
{
    const float c = e - s;
    return c * t * t * t * t + s;
}
float Easing::EaseOutQuart(float s, float e, float t)
{
    const float c = e - s;
    const float u = t - 1.0f;
    // An even power loses the sign of u, hence the negated form where the cubic and quintic add 1.
    return -c * (u * u * u * u - 1.0f) + s;
}
float Easing::EaseInOutQuart(float s, float e, float t)
{
    const float c = e - s;
    float u = t * 2.0f;
    if (u < 1.0f)
        return c * 0.5f * u * u * u * u + s;
    u -= 2.0f;
    return -c * 0.5f * (u * u * u * u - 2.0f) + s;
}
float Easing::EaseInQuint(float s, float e, float t)
{
    const float c = e - s;
    return c * t * t * t * t * t + s;
}
float Easing::EaseOutQuint(float s, float e, float t)
{
    const float c = e - s;
    const float u = t - 1.0f;
    return c * (u * u * u * u * u + 1.0f) + s;
}
float Easing::EaseInOutQuint(float s, float e, float t)
{
    const float c = e - s;
    float u = t * 2.0f;
    if (u < 1.0f)
        return c * 0.5f * u * u * u * u * u + s;
    u -= 2.0f;
    return c * 0.5f * (u * u * u * u * u + 2.0f) + s;
}
float Easing::EaseInSine(float s, float e, float t)
{
    const float c = e - s;
    // The cosine falls from 1 to 0 over a quarter turn, so adding c makes the curve start at s.
    return -c * Cos(t * 1.570796f) + c + s;
}
float Easing::EaseOutSine(float s, float e, float t)
{
    const float c = e - s;
    return c * Sin(t * 1.570796f) + s;
}
float Easing::EaseInOutSine(float s, float e, float t)
{
    const float c = e - s;
    return -c * 0.5f * (Cos(3.141593f * t) - 1.0f) + s;
}
// Starts c / 1024 away from s, because 2 to the power -10 is not zero: from 0 to 1024 the value at
// t = 0 is 1. It ends on e.
float Easing::EaseInExpo(float s, float e, float t)
{
    const float c = e - s;
    return c * Pow(2.0f, 10.0f * (t - 1.0f)) + s;
}
// The mirror case: starts on s and stops c / 1024 short of e.
float Easing::EaseOutExpo(float s, float e, float t)
{
    const float c = e - s;
    return c * (1.0f - Pow(2.0f, -10.0f * t)) + s;
}
float Easing::EaseInOutExpo(float s, float e, float t)
{
    const float c = e - s;
    float u = t * 2.0f;
    if (u < 1.0f)
        return c * 0.5f * Pow(2.0f, 10.0f * (u - 1.0f)) + s;
    u -= 1.0f;
    return c * 0.5f * (2.0f - Pow(2.0f, -10.0f * u)) + s;
}
// Beyond t = 1 the root's argument turns negative and the result is NaN.
float Easing::EaseInCirc(float s, float e, float t)
{
    const float c = e - s;
    return -c * (Sqrt(1.0f - t * t) - 1.0f) + s;
}
float Easing::EaseOutCirc(float s, float e, float t)
{
    const float c = e - s;
    const float u = t - 1.0f;
    return c * Sqrt(1.0f - u * u) + s;
}
float Easing::EaseInOutCirc(float s, float e, float t)
{
    const float c = e - s;
    float u = t * 2.0f;
    if (u < 1.0f)
        return -c * 0.5f * (Sqrt(1.0f - u * u) - 1.0f) + s;
    u -= 2.0f;
    return c * 0.5f * (Sqrt(1.0f - u * u) + 1.0f) + s;
}
float Easing::Linear(float s, float e, float t)
{
    return s + (e - s) * Clamp01(t);
}
float Easing::Spring(float s, float e, float t)
{
    // Besides limiting the range, this keeps the base of the fractional power below from going
    // negative, which would give NaN.
    const float v = Clamp01(t);
    // The sine wobble fades with the power term and is gone at v = 1, where w is 1. On the way w
    // passes 1: at v = 0.5 it is about 1.05.
    const float w = (Sin(v * 3.141593f * (0.2f + 2.5f * v * v * v)) * Pow(1.0f - v, 2.2f) + v) *
                    (1.0f + 1.2f * (1.0f - v));
    return s + (e - s) * w;
}
// Four parabolas of equal steepness that meet at the value 1. Each later one is centred on its own
// low point, at 0.75, 0.9375 and 0.984375. From 0 to 100, t = 0.5 falls in the second and gives
// about 76.6.
float Easing::EaseOutBounce(float s, float e, float t)
{
    const float c = e - s;
    float b;
    if (t < 0.3636364f)
        b = 7.5625f * t * t;
    else if (t < 0.7272727f)
    {
        const float u = t - 0.5454546f;
        b = 7.5625f * u * u + 0.75f;
    }
    else if (t < 0.9090909f)
    {
        const float u = t - 0.8181818f;
        b = 7.5625f * u * u + 0.9375f;
    }
    else
    {
        const float u = t - 0.9545454f;
        b = 7.5625f * u * u + 0.984375f;
    }
    return c * b + s;
}
float Easing::EaseInBounce(float s, float e, float t)
{
    const float c = e - s;
    // The ease-out run backwards and subtracted from the distance. It is evaluated from 0 to c so
    // that s is added only once.
    return c - EaseOutBounce(0.0f, c, 1.0f - t) + s;
}
float Easing::EaseInOutBounce(float s, float e, float t)
{
    const float c = e - s;
    // Each half covers half the distance, and both give c / 2 at the middle.
    if (t < 0.5f)
        return EaseInBounce(0.0f, c, t * 2.0f) * 0.5f + s;
    return EaseOutBounce(0.0f, c, t * 2.0f - 1.0f) * 0.5f + c * 0.5f + s;
}
float Easing::EaseInBack(float s, float e, float t)
{
    const float c = e - s;
    // Negative until t is about 0.63, so the value first backs away from s: from 0 to 100 at t =
    // 0.5 it is about -8.8.
    return c * t * t * (2.70158f * t - kBack) + s;
}
float Easing::EaseOutBack(float s, float e, float t)
{
    const float c = e - s;
    const float u = t - 1.0f;
    return c * (u * u * (2.70158f * u + kBack) + 1.0f) + s;
}
float Easing::EaseInOutBack(float s, float e, float t)
{
    const float c = e - s;
    float u = t * 2.0f;
    if (u < 1.0f)
        return c * 0.5f * (u * u * (3.5949094f * u - kBackInOut)) + s;
    u -= 2.0f;
    return c * 0.5f * (u * u * (3.5949094f * u + kBackInOut) + 2.0f) + s;
}
float Easing::EaseInElastic(float s, float e, float t)
{
    const float c = e - s;
    // Exact comparisons pin the ends; at t = 0 the formula would miss s by about c / 2048.
    if (t == 0.0f)
        return s;
    if (t == 1.0f)
        return e;
    const float u = t - 1.0f;
    return -(c * Pow(2.0f, 10.0f * u) * Sin((u - kElasticPhase) * kTwoPi / kElasticPeriod)) + s;
}
float Easing::EaseOutElastic(float s, float e, float t)
{
    const float c = e - s;
    if (t == 0.0f)
        return s;
    if (t == 1.0f)
        return e;
    return c * Pow(2.0f, -10.0f * t) * Sin((t - kElasticPhase) * kTwoPi / kElasticPeriod) + c + s;
}
float Easing::EaseInOutElastic(float s, float e, float t)
{
    const float c = e - s;
    if (t == 0.0f)
        return s;
    float u = t * 2.0f;
    // Reached at t = 1, since u is already doubled.
    if (u == 2.0f)
        return e;
    if (u < 1.0f)
    {
        u -= 1.0f;
        return -0.5f * (c * Pow(2.0f, 10.0f * u) * Sin((u - kElasticPhase) * kTwoPi / kElasticPeriod)) + s;
    }
    // At this point u is 0 and both halves give c / 2, so the curve has no jump.
    u -= 1.0f;
    return c * Pow(2.0f, -10.0f * u) * Sin((u - kElasticPhase) * kTwoPi / kElasticPeriod) * 0.5f + c + s;
}

Easing::EasingFunction Easing::GetEasingFunction(EaseType type)
{
    // The position in this table is the numeric value of the EaseType, so the order must follow
    // the enumeration; an entry inserted in the middle shifts all that follow.
    static constexpr EasingFunction kFunctions[] = {
        &EaseInQuad,     &EaseOutQuad,      &EaseInOutQuad,  &EaseInCubic, &EaseOutCubic,  &EaseInOutCubic,
        &EaseInQuart,    &EaseOutQuart,     &EaseInOutQuart, &EaseInQuint, &EaseOutQuint,  &EaseInOutQuint,
        &EaseInSine,     &EaseOutSine,      &EaseInOutSine,  &EaseInExpo,  &EaseOutExpo,   &EaseInOutExpo,
        &EaseInCirc,     &EaseOutCirc,      &EaseInOutCirc,  &Linear,      &Spring,        &EaseInBounce,
        &EaseOutBounce,  &EaseInOutBounce,  &EaseInBack,     &EaseOutBack, &EaseInOutBack, &EaseInElastic,
        &EaseOutElastic, &EaseInOutElastic,
    };
    const auto index = static_cast<int32_t>(type);
    // A value outside the table, negative ones included, gives null, which callers must test
    // before calling.
    if (index < 0 || index >= static_cast<int32_t>(std::size(kFunctions)))
        return nullptr;
    return kFunctions[index];
}

} // namespace FrameWork::Tween
