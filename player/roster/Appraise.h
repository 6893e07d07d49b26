#pragma once
// The grade of a participant in one level, its text, and the points a grade is worth in the final grade.
#include <cstdint>
#include <string>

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

struct AppraiseEnumExt
{
    // "S+" for SS, the grade's name for the others ("None", "S", "A", "B", "C"); the number for a value
    // that is no grade.
    static std::string ToString(Appraise grade);
};

// The points of a grade: the tuning's roundAppraise2Score once PlayerAppraisesConfig has loaded, else its
// defaults (SS 5, S 4, A 3, B 2, C 1). None, and any value that is no grade, is worth 0.
int32_t AppraisePoints(Appraise grade);

} // namespace Wobbly
