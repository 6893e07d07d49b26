/*
 * Declares stateless curve functions that share one signature, and a lookup that turns an EaseType
 * into a pointer to one of them. Callers must check that pointer before calling it, because not
 * each type has a function. The number of a type is therefore the selector, and the curves
 * themselves keep nothing between calls.
 */
#pragma once
// The easing functions of the simple tweens, f(start, end, value) in single precision. The curve
// tweeners shape their factor themselves and do not use these.
#include <cstdint>

namespace FrameWork::Tween
{

class Easing
{
public:
    // The values run without gaps from 0 to 32 and are cast to and from plain integers, so
    // inserting or renumbering an entry changes which curve a given index selects. The scoped
    // enumeration also lets the entries share their names with the functions below.
    enum class EaseType : int32_t
    {
        EaseInQuad = 0,
        EaseOutQuad = 1,
        EaseInOutQuad = 2,
        EaseInCubic = 3,
        EaseOutCubic = 4,
        EaseInOutCubic = 5,
        EaseInQuart = 6,
        EaseOutQuart = 7,
        EaseInOutQuart = 8,
        EaseInQuint = 9,
        EaseOutQuint = 10,
        EaseInOutQuint = 11,
        EaseInSine = 12,
        EaseOutSine = 13,
        EaseInOutSine = 14,
        EaseInExpo = 15,
        EaseOutExpo = 16,
        EaseInOutExpo = 17,
        EaseInCirc = 18,
        EaseOutCirc = 19,
        EaseInOutCirc = 20,
        Linear = 21,
        Spring = 22,
        EaseInBounce = 23,
        EaseOutBounce = 24,
        EaseInOutBounce = 25,
        EaseInBack = 26,
        EaseOutBack = 27,
        EaseInOutBack = 28,
        EaseInElastic = 29,
        EaseOutElastic = 30,
        EaseInOutElastic = 31,
        Punch = 32,
    };
    // Counts Punch too, so it is one more than the number of callable types: indexes 0 to 31 have
    // a function, 32 does not.
    static constexpr int32_t kTypeCount = 33;

    using EasingFunction = float (*)(float start, float end, float value);

    // The function of a type; null for Punch (which has none) and for values outside the enumeration.
    static EasingFunction GetEasingFunction(EaseType type);

    // The value is not limited to 0..1: from 0 to 1, a value of 2 gives 4.
    static float EaseInQuad(float start, float end, float value);
    static float EaseOutQuad(float start, float end, float value);
    static float EaseInOutQuad(float start, float end, float value);
    static float EaseInCubic(float start, float end, float value);
    static float EaseOutCubic(float start, float end, float value);
    static float EaseInOutCubic(float start, float end, float value);
    static float EaseInQuart(float start, float end, float value);
    static float EaseOutQuart(float start, float end, float value);
    static float EaseInOutQuart(float start, float end, float value);
    static float EaseInQuint(float start, float end, float value);
    static float EaseOutQuint(float start, float end, float value);
    static float EaseInOutQuint(float start, float end, float value);
    static float EaseInSine(float start, float end, float value);
    static float EaseOutSine(float start, float end, float value);
    static float EaseInOutSine(float start, float end, float value);
    // At value 0 this is slightly off start: from 0 to 1 it returns 0.0009765625.
    static float EaseInExpo(float start, float end, float value);
    // At value 1 this stops short of end by the same amount, so a caller that must land exactly on
    // end has to set it itself.
    static float EaseOutExpo(float start, float end, float value);
    static float EaseInOutExpo(float start, float end, float value);
    static float EaseInCirc(float start, float end, float value);
    static float EaseOutCirc(float start, float end, float value);
    static float EaseInOutCirc(float start, float end, float value);
    static float EaseInBounce(float start, float end, float value);
    static float EaseOutBounce(float start, float end, float value);
    static float EaseInOutBounce(float start, float end, float value);
    // The back curves leave the range between start and end: from 0 to 1 this one is below 0 at
    // value 0.3, and EaseOutBack is above 1 at 0.7.
    static float EaseInBack(float start, float end, float value);
    static float EaseOutBack(float start, float end, float value);
    static float EaseInOutBack(float start, float end, float value);

private:
    // Reached only through GetEasingFunction.
    static float Linear(float start, float end, float value);
    // Limits its value first, so 1.5 gives the same result as 1.
    static float Spring(float start, float end, float value);
    static float EaseInElastic(float start, float end, float value);
    // Both ends are exact: from 3 to 7 it returns 3 at value 0 and 7 at value 1.
    static float EaseOutElastic(float start, float end, float value);
    static float EaseInOutElastic(float start, float end, float value);
};

} // namespace FrameWork::Tween
