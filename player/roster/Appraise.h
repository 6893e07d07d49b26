#pragma once
// The grade of a participant in one level, and the points a grade is worth in the final grade.
#include <cstdint>

namespace Wobbly
{

enum class Appraise : int32_t
{
    None = 0,
    S = 1,
    A = 2,
    B = 3,
    C = 4,
    SS = 5,
};

// SS 5, S 4, A 3, B 2, C 1, None (and any other value) 0: the points until the appraisal tuning gives
// its own.
int32_t AppraisePoints(Appraise grade);

} // namespace Wobbly
