#pragma once
// Ease curves of the tween library, by the numeric ids that authored content stores.
#include <cstdint>

namespace Engine
{

enum class Ease : int32_t
{
    Unset = 0, // takes the library's default ease (kDefaultEase)
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
};

// The ease a tween gets when none is set (and the one Unset and unknown ids stand for).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased fraction for a time fraction t in [0, 1]. Back and elastic curves leave [0, 1] between the ends;
// every curve gives 0 at t = 0 and 1 at t = 1. Unknown ids evaluate as kDefaultEase.
float EaseValue(Ease ease, float t);

// An authored id as an Ease; ids outside the known set become Unset.
Ease EaseFromId(int32_t id);

} // namespace Engine
