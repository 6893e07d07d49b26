#pragma once
// The final grade of a battle: the points of a participant's level grades (and, when asked, its medal
// score) turned into one grade by the rule of the battle's game mode. Made for each computation; it
// keeps only its last points. Main thread only.
#include "framework/config/AppConfigModel.h"
#include "player/roster/Appraise.h"

#include <cstdint>
#include <vector>

namespace Wobbly
{

struct PlayerBasicInfo;
class PlayerWrapper;
struct RoundRule;

class AppraisesSummery
{
public:
    // The points of the grades (AppraisePoints), kept in finalScore and returned.
    int32_t GetFinalScore(const std::vector<Appraise>& grades);
    // FinalScore2Appraise of GetFinalScore plus the extra points.
    Appraise GetFinalAppraise(const std::vector<Appraise>& grades, GameMode gameMode, int32_t roundCount,
                              int32_t extraPoints);
    // Relax takes relaxAppraiseRule, GroupCompetition groupCompetitionAppraiseRule, any other mode the
    // elimination rule of the round count. None (logged once) before the tuning has loaded.
    static Appraise FinalScore2Appraise(int32_t points, GameMode gameMode, int32_t roundCount);
    // By the upper ends only: up to cRange.max C, then B, A, S, and SS above sRange.max.
    static Appraise FinalScore2AppraiseByRule(int32_t points, const RoundRule& rule);
    // round1 to round3 for counts 1 to 3, round4 for any other; null before the tuning has loaded.
    static const RoundRule* GetRoundRuleByRoundCount(int32_t roundCount);

    int32_t finalScore = 0;
};

// The profile's final grade over its GameAppraises: FinalAppraise without medal points,
// FinalAppraiseWithMedal with the medal score of its last GetMedalData.
Appraise FinalAppraise(const PlayerBasicInfo& profile, GameMode gameMode, int32_t roundCount);
Appraise FinalAppraiseWithMedal(const PlayerBasicInfo& profile, GameMode gameMode, int32_t roundCount);
// The record's profile's FinalAppraise; a record without a profile grades four None.
Appraise FinalAppraise(const PlayerWrapper& record, GameMode gameMode, int32_t roundCount);

} // namespace Wobbly
