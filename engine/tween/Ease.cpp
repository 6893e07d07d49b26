#include "engine/tween/Ease.h"

#include <cmath>

namespace Engine
{
namespace
{

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kBackOvershoot = 1.70158f;
// Elastic curves use the classic period of 0.3 of the duration (0.45 for in-out) and amplitude 1.
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;

float OutBounce(float t)
{
    if (t < 1.0f / 2.75f)
        return 7.5625f * t * t;
    if (t < 2.0f / 2.75f)
    {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f)
    {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InElastic(float t, float period)
{
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    float s = period / 4.0f;
    t -= 1.0f;
    return -(std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period));
}

float OutElastic(float t, float period)
{
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period) + 1.0f;
}

} // namespace

Ease EaseFromId(int32_t id)
{
    if (id < 0 || id > static_cast<int32_t>(Ease::InOutBounce))
        return Ease::Unset;
    return static_cast<Ease>(id);
}

float EaseValue(Ease ease, float t)
{
    if (EaseFromId(static_cast<int32_t>(ease)) == Ease::Unset)
        ease = kDefaultEase;
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
    {
        float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutCubic:
    {
        if (t < 0.5f)
            return 4.0f * t * t * t;
        float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
    {
        float u = t - 1.0f;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart:
    {
        if (t < 0.5f)
            return 8.0f * t * t * t * t;
        float u = t - 1.0f;
        return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
    {
        float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint:
    {
        if (t < 0.5f)
            return 16.0f * t * t * t * t * t;
        float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u * u * u + 1.0f;
    }
    case Ease::InExpo:
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f)
            return 0.0f;
        if (t >= 1.0f)
            return 1.0f;
        if (t < 0.5f)
            return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
        return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
    {
        float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc:
    {
        if (t < 0.5f)
            return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
        float u = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InElastic:
        return InElastic(t, kElasticPeriod);
    case Ease::OutElastic:
        return OutElastic(t, kElasticPeriod);
    case Ease::InOutElastic:
        if (t < 0.5f)
            return 0.5f * InElastic(2.0f * t, kElasticInOutPeriod);
        return 0.5f * OutElastic(2.0f * t - 1.0f, kElasticInOutPeriod) + 0.5f;
    case Ease::InBack:
        return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
    case Ease::OutBack:
    {
        float u = t - 1.0f;
        return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
    }
    case Ease::InOutBack:
    {
        float s = kBackOvershoot * 1.525f;
        if (t < 0.5f)
        {
            float u = 2.0f * t;
            return 0.5f * (u * u * ((s + 1.0f) * u - s));
        }
        float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f)
            return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
        return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    case Ease::Unset:
        break;
    }
    return -t * (t - 2.0f);
}

} // namespace Engine
