#pragma once
// The appraisal tuning asset "PlayerAppraisesConfig": per kind of level a list of entries with the ranges
// that grade a participant, found by level name (an entry with an empty or absent levelName is the
// list's default), the rules that turn the points of a battle into the final grade, and the points per
// grade. Loaded once at application load and read-only afterwards. Main thread only.
#include "engine/assets/FieldVisitor.h"
#include "player/roster/Appraise.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class AsyncOperation;
}

namespace Wobbly
{

// Both ends included.
struct RangeInt
{
    int32_t min = 0;
    int32_t max = 0;

    bool Contains(int32_t value) const { return min <= value && value <= max; }
    // Rounded down first. A value that is not finite or lies beyond 32 bits is inside no range.
    bool Contains(float value) const;

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("min", min);
        f.Field("max", max);
    }
};

// The upper end is included only with containRightValue.
struct RangeFloat
{
    float min = 0.0f;
    float max = 0.0f;
    bool containRightValue = false;

    bool Contains(float value) const
    {
        return min <= value && (containRightValue ? value <= max : value < max);
    }

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("min", min);
        f.Field("max", max);
        f.Field("containRightValue", containRightValue);
    }
};

// An entry graded SS, S, A, B: the first range that holds the value gives the grade, none gives None.
struct FourRangeEntry
{
    std::string levelName;
    RangeInt ssRange;
    RangeInt sRange;
    RangeInt aRange;
    RangeInt bRange;

    Appraise Grade(int32_t value) const;
    Appraise Grade(float value) const;
    void Fields(Engine::FieldVisitor& f);
};

// An entry graded SS, S, A, B, C.
struct FiveRangeEntry
{
    std::string levelName;
    RangeInt ssRange;
    RangeInt sRange;
    RangeInt aRange;
    RangeInt bRange;
    RangeInt cRange;

    Appraise Grade(int32_t value) const;
    void Fields(Engine::FieldVisitor& f);
};

struct RacingLevelAppraisesConfig : FourRangeEntry
{
};
struct KillLevelAppraisesConfig : FourRangeEntry
{
};
struct ScoreLevelAppraisesConfig : FiveRangeEntry
{
};
struct RankLevelAppraisesConfig : FiveRangeEntry
{
};
struct LightingLevelAppraisesConfig : FiveRangeEntry
{
};
struct BulbLevelAppraisesConfig : FiveRangeEntry
{
};
struct CumulativeScoreLevelAppraisesConfig : FiveRangeEntry
{
};

// Ghosts are graded by catch count, humans by whole seconds survived.
struct CatchLevelAppraisesConfig
{
    std::string levelName;
    RangeInt ssGhostRange;
    RangeInt sGhostRange;
    RangeInt aGhostRange;
    RangeInt bGhostRange;
    RangeInt cGhostRange;
    RangeInt ssHumanRange;
    RangeInt sHumanRange;
    RangeInt aHumanRange;
    RangeInt bHumanRange;
    RangeInt cHumanRange;

    Appraise GradeGhost(int32_t catchCount) const;
    Appraise GradeHuman(float survivalTime) const;
    void Fields(Engine::FieldVisitor& f);
};

// Survival level 19: a survivor is always S; the others by whole seconds survived, A, B, C.
struct SurvivalLevel19AppraisesConfig
{
    std::string levelName;
    RangeInt aRange;
    RangeInt bRange;
    RangeInt cRange;

    Appraise Grade(float survivalTime) const;
    void Fields(Engine::FieldVisitor& f);
};

// A final-grade rule: only the upper ends count (points up to cRange.max are C, ..., above sRange.max
// SS).
struct RoundRule
{
    RangeInt ssRange;
    RangeInt sRange;
    RangeInt aRange;
    RangeInt bRange;
    RangeInt cRange;

    void Fields(Engine::FieldVisitor& f);
};

struct RelaxAppraiseRule : RoundRule
{
};
struct GroupCompetitionAppraiseRule : RoundRule
{
};

// One rule per elimination round count: 1, 2, 3, and 4 for any other count.
struct EliminationAppraiseRule
{
    RoundRule round1;
    RoundRule round2;
    RoundRule round3;
    RoundRule round4;

    void Fields(Engine::FieldVisitor& f);
};

struct RoundAppraise2Score
{
    int32_t ss = 5;
    int32_t s = 4;
    int32_t a = 3;
    int32_t b = 2;
    int32_t c = 1;

    // None, and any value that is no grade, is worth 0.
    int32_t Points(Appraise grade) const;
    void Fields(Engine::FieldVisitor& f);
};

class PlayerAppraisesConfig
{
public:
    static constexpr const char* kAssetAddress = "PlayerAppraisesConfig";

    // Loads the asset asynchronously and keeps it as Instance when the load completes (a failed load is
    // logged and leaves Instance null). The application calls it once at load; a later call returns the
    // running or finished load.
    static std::shared_ptr<Engine::AsyncOperation> Init();
    // Releases the asset and clears Instance; a load still running is dropped.
    static void DeInit();
    // The loaded asset; null before the load has completed and after DeInit.
    static const PlayerAppraisesConfig* Instance();
    // Takes a tuning as Instance, as a completed load does (tools and tests hand in their own).
    static void SetInstance(std::shared_ptr<const PlayerAppraisesConfig> config);
    // Logs a gap of the tuning (a level without entry, a grade asked before the load) as a warning the
    // first time it is met; a new Instance forgets the gaps met so far.
    static void ReportGapOnce(std::string gap);

    // The entry of a level: the first whose levelName equals the name exactly, else the list's last
    // entry without a name, else null.
    const RacingLevelAppraisesConfig* GetRacingLevelAppraisesConfig(std::string_view levelName) const;
    const ScoreLevelAppraisesConfig* GetScoreLevelAppraisesConfig(std::string_view levelName) const;
    const CatchLevelAppraisesConfig* GetCatchLevelAppraisesConfig(std::string_view levelName) const;
    // The rank list.
    const RankLevelAppraisesConfig* GetDodgeLevelAppraisesConfig(std::string_view levelName) const;
    const LightingLevelAppraisesConfig* GetLightingLevelAppraisesConfig(std::string_view levelName) const;
    const BulbLevelAppraisesConfig* GetBulbLevelAppraisesConfig(std::string_view levelName) const;
    const KillLevelAppraisesConfig* GetKillLevelAppraisesConfig(std::string_view levelName) const;
    const CumulativeScoreLevelAppraisesConfig*
    GetCumulativeScoreLevelAppraisesConfig(std::string_view levelName) const;
    const SurvivalLevel19AppraisesConfig*
    GetSurvivalLevelAppraises_19Config(std::string_view levelName) const;

    std::vector<RacingLevelAppraisesConfig> racingLevelAppraisesConfigs;
    std::vector<ScoreLevelAppraisesConfig> scoreLevelAppraisesConfigs;
    std::vector<CatchLevelAppraisesConfig> catchLevelAppraisesConfigs;
    std::vector<RankLevelAppraisesConfig> rankLevelAppraisesConfigs;
    std::vector<LightingLevelAppraisesConfig> lightingLevelAppraisesConfigs;
    std::vector<BulbLevelAppraisesConfig> bulbLevelAppraisesConfigs;
    std::vector<KillLevelAppraisesConfig> killLevelAppraisesConfigs;
    std::vector<CumulativeScoreLevelAppraisesConfig> cumulativeScoreLevelAppraisesConfigs;
    std::vector<SurvivalLevel19AppraisesConfig> survivalAppraiseRule19;
    RelaxAppraiseRule relaxAppraiseRule;
    GroupCompetitionAppraiseRule groupCompetitionAppraiseRule;
    EliminationAppraiseRule eliminationAppraiseRule;
    RoundAppraise2Score roundAppraise2Score;

    void Fields(Engine::FieldVisitor& f);
};

} // namespace Wobbly
