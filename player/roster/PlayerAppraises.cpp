/*
 * Grades one participant's result in one level. Each GetAppraise settles the outcomes that need no
 * tuning first, then hands EntryOf a pointer to its list's lookup. EntryOf fetches the current
 * PlayerAppraisesConfig, finds the level's entry and reports a gap when there is none. The ranges
 * of the entry then decide the grade, and a null entry becomes None. Nothing is stored here, so
 * the same call can grade differently once a tuning is installed or dropped.
 */
#include "player/roster/PlayerAppraises.h"

#include "player/roster/PlayerAppraisesConfig.h"

#include <string>

namespace Wobbly
{
namespace
{
// The level's entry of one list, or null (the gap logged once) when there is none or no tuning yet.
template <typename E>
const E* EntryOf(const E* (PlayerAppraisesConfig::*lookup)(std::string_view) const, const char* list,
                 std::string_view levelName)
{
    // Fetched anew on each call and not kept, because DeInit or another SetInstance may free the
    // tuning behind this raw pointer.
    const PlayerAppraisesConfig* config = PlayerAppraisesConfig::Instance();
    if (config == nullptr)
    {
        // The text names neither list nor level, so early requests for different lists share a
        // single log line.
        PlayerAppraisesConfig::ReportGapOnce("a grade was asked before PlayerAppraisesConfig has loaded; "
                                             "graded None");
        return nullptr;
    }
    // The parentheses are needed: a call binds tighter than ->*, so the member pointer has to be
    // applied to config first.
    const E* entry = (config->*lookup)(levelName);
    // List and level together make the text that ReportGapOnce compares, so a level missing from
    // two lists is logged once for each.
    if (entry == nullptr)
        PlayerAppraisesConfig::ReportGapOnce(std::string(list) + " has neither an entry for " +
                                             std::string(levelName) + " nor a default; graded None");
    return entry;
}
} // namespace

Appraise ScoreLevelAppraises::GetAppraise(int32_t score, std::string_view levelName)
{
    const auto* entry = EntryOf(&PlayerAppraisesConfig::GetScoreLevelAppraisesConfig,
                                "scoreLevelAppraisesConfigs", levelName);
    // None can also come from an entry that exists but has no range holding the score; that case
    // is not logged.
    return entry ? entry->Grade(score) : Appraise::None;
}

Appraise LightingLevelAppraises::GetAppraise(int32_t personalScore, std::string_view levelName)
{
    const auto* entry = EntryOf(&PlayerAppraisesConfig::GetLightingLevelAppraisesConfig,
                                "lightingLevelAppraisesConfigs", levelName);
    return entry ? entry->Grade(personalScore) : Appraise::None;
}

Appraise RacingLevelAppraises::GetAppraise(bool finished, float finishTime, std::string_view levelName)
{
    // Tested before the lookup, so a racer who did not finish gets C without a tuning and leaves
    // no gap in the log. The finishTime is ignored here.
    if (!finished)
        return Appraise::C;
    const auto* entry = EntryOf(&PlayerAppraisesConfig::GetRacingLevelAppraisesConfig,
                                "racingLevelAppraisesConfigs", levelName);
    return entry ? entry->Grade(finishTime) : Appraise::None;
}

Appraise CatchLevelAppraises::GetAppraise(CatchType catchType, int32_t catchCount, float survivalTime,
                                          std::string_view levelName)
{
    // Stops values cast from outside the enum; without it, a type of 7 would reach the ghost
    // branch below.
    if (catchType != CatchType::Ghost && catchType != CatchType::Human)
        return Appraise::None;
    const auto* entry = EntryOf(&PlayerAppraisesConfig::GetCatchLevelAppraisesConfig,
                                "catchLevelAppraisesConfigs", levelName);
    if (entry == nullptr)
        return Appraise::None;
    // Only the measure of the participant's own side counts: a human with 50 catches is still
    // graded by time.
    return catchType == CatchType::Human ? entry->GradeHuman(survivalTime) : entry->GradeGhost(catchCount);
}

Appraise RankLevelAppraises::GetAppraise(int32_t survivalRank, std::string_view levelName)
{
    // The lookup says Dodge but searches the rank list, and the logged name follows the list.
    const auto* entry =
        EntryOf(&PlayerAppraisesConfig::GetDodgeLevelAppraisesConfig, "rankLevelAppraisesConfigs", levelName);
    return entry ? entry->Grade(survivalRank) : Appraise::None;
}

Appraise BulbLevelAppraises::GetAppraise(int32_t teamRank, std::string_view levelName)
{
    const auto* entry =
        EntryOf(&PlayerAppraisesConfig::GetBulbLevelAppraisesConfig, "bulbLevelAppraisesConfigs", levelName);
    return entry ? entry->Grade(teamRank) : Appraise::None;
}

Appraise KillLevelAppraises::GetAppraise(bool alive, int32_t killCount, std::string_view levelName)
{
    // Being alive comes before kills: 50 kills without surviving is still C.
    if (!alive)
        return Appraise::C;
    const auto* entry =
        EntryOf(&PlayerAppraisesConfig::GetKillLevelAppraisesConfig, "killLevelAppraisesConfigs", levelName);
    return entry ? entry->Grade(killCount) : Appraise::None;
}

Appraise CumulativeScoreLevelAppraises::GetAppraise(int32_t score, std::string_view levelName)
{
    const auto* entry = EntryOf(&PlayerAppraisesConfig::GetCumulativeScoreLevelAppraisesConfig,
                                "cumulativeScoreLevelAppraisesConfigs", levelName);
    return entry ? entry->Grade(score) : Appraise::None;
}

Appraise SurvivalLevelAppraises_19::GetAppraise(bool alive, float survivalTime, std::string_view levelName)
{
    // The entry has no range for S, so this line is the sole source of that grade for the level.
    if (alive)
        return Appraise::S;
    const auto* entry = EntryOf(&PlayerAppraisesConfig::GetSurvivalLevelAppraises_19Config,
                                "survivalAppraiseRule19", levelName);
    return entry ? entry->Grade(survivalTime) : Appraise::None;
}

} // namespace Wobbly
