/*
 * Turns a list of level grades into one final grade in two steps: the grades are summed to points,
 * then the points are compared with the range limits of a rule chosen by game mode and, for
 * elimination, by round count. Sums run in 64 bits and are clamped to 32, so extreme input ends at
 * a limit instead of wrapping. The free functions feed a profile's grades into a temporary
 * calculator, with or without medal points.
 */
#include "player/roster/AppraisesSummery.h"

#include "player/roster/PlayerAppraisesConfig.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerWrapper.h"

#include <algorithm>
#include <limits>

namespace Wobbly
{
namespace
{
// Clamps before narrowing: 2147483650 becomes 2147483647, where a plain cast would turn it
// negative and drop the grade to C.
int32_t Saturated(int64_t points)
{
    return static_cast<int32_t>(std::clamp<int64_t>(points, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
} // namespace

int32_t AppraisesSummery::GetFinalScore(const std::vector<Appraise>& grades)
{
    int64_t points = 0;
    for (const Appraise grade : grades)
        points += AppraisePoints(grade);
    finalScore = Saturated(points);
    return finalScore;
}

Appraise AppraisesSummery::GetFinalAppraise(const std::vector<Appraise>& grades, GameMode gameMode,
                                            int32_t roundCount, int32_t extraPoints)
{
    // The extra points join after the sum was stored, so finalScore holds the level points alone.
    const int32_t points = GetFinalScore(grades);
    return FinalScore2Appraise(Saturated(static_cast<int64_t>(points) + extraPoints), gameMode, roundCount);
}

Appraise AppraisesSummery::FinalScore2Appraise(int32_t points, GameMode gameMode, int32_t roundCount)
{
    const PlayerAppraisesConfig* config = PlayerAppraisesConfig::Instance();
    if (config == nullptr)
    {
        PlayerAppraisesConfig::ReportGapOnce("a final grade was asked before PlayerAppraisesConfig has "
                                             "loaded; graded None");
        return Appraise::None;
    }
    switch (gameMode)
    {
    case GameMode::Relax:
        return FinalScore2AppraiseByRule(points, config->relaxAppraiseRule);
    case GameMode::GroupCompetition:
        return FinalScore2AppraiseByRule(points, config->groupCompetitionAppraiseRule);
    default:
        // The rule pointer is null only without a config, and that case has already returned
        // above.
        return FinalScore2AppraiseByRule(points, *GetRoundRuleByRoundCount(roundCount));
    }
}

// Limits are inclusive and tested upwards, so they must rise from C to S. With cRange.max 4 and
// bRange.max 8, 4 points give C and 5 give B.
Appraise AppraisesSummery::FinalScore2AppraiseByRule(int32_t points, const RoundRule& rule)
{
    if (points <= rule.cRange.max)
        return Appraise::C;
    if (points <= rule.bRange.max)
        return Appraise::B;
    if (points <= rule.aRange.max)
        return Appraise::A;
    if (points <= rule.sRange.max)
        return Appraise::S;
    return Appraise::SS;
}

const RoundRule* AppraisesSummery::GetRoundRuleByRoundCount(int32_t roundCount)
{
    const PlayerAppraisesConfig* config = PlayerAppraisesConfig::Instance();
    if (config == nullptr)
        return nullptr;
    // The result points into the loaded config and is not a copy.
    const EliminationAppraiseRule& rule = config->eliminationAppraiseRule;
    switch (roundCount)
    {
    case 1:
        return &rule.round1;
    case 2:
        return &rule.round2;
    case 3:
        return &rule.round3;
    default:
        return &rule.round4;
    }
}

Appraise FinalAppraise(const PlayerBasicInfo& profile, GameMode gameMode, int32_t roundCount)
{
    return AppraisesSummery().GetFinalAppraise(profile.GameAppraises, gameMode, roundCount, 0);
}

Appraise FinalAppraiseWithMedal(const PlayerBasicInfo& profile, GameMode gameMode, int32_t roundCount)
{
    return AppraisesSummery().GetFinalAppraise(profile.GameAppraises, gameMode, roundCount,
                                               profile.Medals.GetMedalScore());
}

Appraise FinalAppraise(const PlayerWrapper& record, GameMode gameMode, int32_t roundCount)
{
    // Replaces a missing profile, so its default grades pass through the same rule as real ones.
    static const PlayerBasicInfo none;
    return FinalAppraise(record.BasicInfo() ? *record.BasicInfo() : none, gameMode, roundCount);
}

} // namespace Wobbly
