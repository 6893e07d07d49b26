#pragma once
// Scalar helpers in the style of the original engine's Mathf. All angles are in degrees unless a name
// says radians. Everything here is inline: it runs in per-tick paths.
#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine::Mathf
{

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal), as in the original engine. Approximately() uses a
// relative tolerance instead; Epsilon is only a floor for it.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

inline float Abs(float f)
{
    return std::fabs(f);
}
inline int Abs(int value)
{
    return value < 0 ? -value : value;
}
inline float Min(float a, float b)
{
    return a < b ? a : b;
}
inline float Max(float a, float b)
{
    return a > b ? a : b;
}
inline int Min(int a, int b)
{
    return a < b ? a : b;
}
inline int Max(int a, int b)
{
    return a > b ? a : b;
}
inline float Sqrt(float f)
{
    return std::sqrt(f);
}
inline float Pow(float f, float p)
{
    return std::pow(f, p);
}
inline float Exp(float power)
{
    return std::exp(power);
}
inline float Log(float f)
{
    return std::log(f);
}
inline float Log(float f, float base)
{
    return std::log(f) / std::log(base);
}
inline float Log10(float f)
{
    return std::log10(f);
}
inline float Sin(float radians)
{
    return std::sin(radians);
}
inline float Cos(float radians)
{
    return std::cos(radians);
}
inline float Tan(float radians)
{
    return std::tan(radians);
}
inline float Asin(float f)
{
    return std::asin(f);
}
inline float Acos(float f)
{
    return std::acos(f);
}
inline float Atan(float f)
{
    return std::atan(f);
}
inline float Atan2(float y, float x)
{
    return std::atan2(y, x);
}
inline float Floor(float f)
{
    return std::floor(f);
}
inline float Ceil(float f)
{
    return std::ceil(f);
}

// 1 for zero and positive values, -1 for negative ones (never 0).
inline float Sign(float f)
{
    return f >= 0.0f ? 1.0f : -1.0f;
}

inline float Clamp(float value, float min, float max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}
inline int Clamp(int value, int min, int max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}
inline float Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}

// t is clamped to [0, 1].
inline float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float value)
{
    if (a != b)
        return Clamp01((value - a) / (b - a));
    return 0.0f;
}

// Round half to even (banker's rounding), independent of the floating-point rounding mode.
inline float Round(float f)
{
    float r = std::round(f); // half away from zero
    if (std::fabs(f - std::trunc(f)) == 0.5f)
        r = 2.0f * std::round(f * 0.5f);
    return r;
}
inline int RoundToInt(float f)
{
    return static_cast<int>(Round(f));
}
inline int FloorToInt(float f)
{
    return static_cast<int>(std::floor(f));
}
inline int CeilToInt(float f)
{
    return static_cast<int>(std::ceil(f));
}

// Loops t so that it is never larger than length and never smaller than 0.
inline float Repeat(float t, float length)
{
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Goes back and forth between 0 and length.
inline float PingPong(float t, float length)
{
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Shortest difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}
// Lerp for angles in degrees that wraps around 360; t is clamped.
inline float LerpAngle(float a, float b, float t)
{
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return a + delta * Clamp01(t);
}

inline float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta)
{
    float deltaAngle = DeltaAngle(current, target);
    if (-maxDelta < deltaAngle && deltaAngle < maxDelta)
        return target;
    target = current + deltaAngle;
    return MoveTowards(current, target, maxDelta);
}

// Hermite interpolation between from and to; t is clamped.
inline float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Compares with a relative tolerance of 1e-6 (and a floor of 8 * Epsilon).
inline bool Approximately(float a, float b)
{
    return std::fabs(b - a) < Max(0.000001f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Critically damped spring towards target (Game Programming Gems 4, 1.10). currentVelocity is
// updated in place. deltaTime has no default: the math layer has no clock; pass the frame delta.
// Never overshoots target. Use maxSpeed = Mathf::Infinity for no limit.
inline float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime)
{
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    if ((originalTo - current > 0.0f) == (output > originalTo))
    {
        output = originalTo;
        currentVelocity = 0.0f; // (output - originalTo) / deltaTime, without 0/0 when deltaTime is 0
    }
    return output;
}

inline float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime)
{
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

inline bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

} // namespace Engine::Mathf
