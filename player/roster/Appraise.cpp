/*
 * Maps a level grade to its text and to the points that are summed for a battle's final grade.
 */
#include "player/roster/Appraise.h"

#include "player/roster/PlayerAppraisesConfig.h"

namespace Wobbly
{

std::string AppraiseEnumExt::ToString(Appraise grade)
{
    switch (grade)
    {
    case Appraise::None:
        return "None";
    case Appraise::S:
        return "S";
    case Appraise::A:
        return "A";
    case Appraise::B:
        return "B";
    case Appraise::C:
        return "C";
    case Appraise::SS:
        return "S+";
    }
    // The switch has no default, so a value outside the enum, such as 9, ends here and prints "9".
    return std::to_string(static_cast<int32_t>(grade));
}

int32_t AppraisePoints(Appraise grade)
{
    // Stands in while Instance() is null, so points can be asked for at any time.
    static const RoundAppraise2Score defaults;
    const PlayerAppraisesConfig* config = PlayerAppraisesConfig::Instance();
    return (config != nullptr ? config->roundAppraise2Score : defaults).Points(grade);
}

} // namespace Wobbly
