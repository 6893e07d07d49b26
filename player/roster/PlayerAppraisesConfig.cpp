/*
 * Holds the appraisal tuning and finds the grade for a value. Init starts one load whose callback
 * installs the result through SetInstance; lookups then search a list by level name, and the entry
 * found tests its ranges from the best grade down. Instance, load handle, generation counter and
 * reported gaps share one process-wide state, which DeInit resets except for the counter. The
 * Fields methods present the members by name to a visitor.
 */
#include "player/roster/PlayerAppraisesConfig.h"

#include "engine/assets/AsyncOperation.h"
#include "engine/services/Log.h"
#include "framework/loading/ResourceLoader.h"

#include <cmath>
#include <initializer_list>
#include <unordered_set>
#include <utility>

namespace Wobbly
{
namespace
{
// State shared by the static methods of PlayerAppraisesConfig; it outlives any single tuning.
struct ConfigState
{
    // Null until a load succeeds or SetInstance hands in a tuning.
    std::shared_ptr<const PlayerAppraisesConfig> instance;
    // Kept after the load has ended, even a failed one, so Init starts no second load until DeInit
    // clears it.
    std::shared_ptr<Engine::AsyncOperation> load;
    // Bumped by DeInit so that a load it dropped does not install its result later.
    uint64_t generation = 0;
    // The full texts already logged for the current instance.
    std::unordered_set<std::string> gaps;
};

// A function-local static is built at its first use, so callers need not care about initialization
// order between source files.
ConfigState& State()
{
    static ConfigState state;
    return state;
}

using Graded = std::pair<const RangeInt&, Appraise>;

// The pairs refer to the ranges of the entry instead of copying them, so the list must not outlive
// the call. The type of value picks the Contains overload: int32_t compares directly, float is
// rounded down first.
template <typename V> Appraise FirstHolding(std::initializer_list<Graded> ranges, V value)
{
    for (const Graded& graded : ranges)
    {
        // The order of the list decides overlaps: with SS 0 to 30 and S 25 to 60, a value of 28 is
        // SS. A range left at its default is 0 to 0 and still holds the value 0.
        if (graded.first.Contains(value))
            return graded.second;
    }
    return Appraise::None;
}

template <typename E> const E* FindEntry(const std::vector<E>& entries, std::string_view levelName)
{
    // Overwritten by each later entry without a name, so the last one remains as the default.
    const E* fallback = nullptr;
    for (const E& entry : entries)
    {
        // An exact match ends the search at once, so the first of two entries with the same name
        // wins, even when a default came before it.
        if (entry.levelName == levelName)
            return &entry;
        if (entry.levelName.empty())
            fallback = &entry;
    }
    // Like the match above, this points into the vector: it is valid only while the tuning lives
    // and the list is unchanged.
    return fallback;
}
} // namespace

bool RangeInt::Contains(float value) const
{
    // Rounding down leaves no hole between 0 to 30 and 31 to 60: 30.9 becomes 30. It also turns
    // -0.5 into -1, where truncation would give 0. The test below is written negated so that NaN,
    // which fails each comparison, is refused too.
    const float whole = std::floor(value);
    // Finite and inside the 32-bit range, so the conversion below is defined.
    if (!(whole >= -2147483648.0f && whole < 2147483648.0f))
        return false;
    return Contains(static_cast<int32_t>(whole));
}

Appraise FourRangeEntry::Grade(int32_t value) const
{
    return FirstHolding(
        {{ssRange, Appraise::SS}, {sRange, Appraise::S}, {aRange, Appraise::A}, {bRange, Appraise::B}},
        value);
}

// Used for finish times; apart from the rounding in Contains it matches the integer overload, and
// both must list the ranges in the same order.
Appraise FourRangeEntry::Grade(float value) const
{
    return FirstHolding(
        {{ssRange, Appraise::SS}, {sRange, Appraise::S}, {aRange, Appraise::A}, {bRange, Appraise::B}},
        value);
}

// A member that is not listed here stays unknown to the visitor, so a new range needs a line of
// its own.
void FourRangeEntry::Fields(Engine::FieldVisitor& f)
{
    f.Field("levelName", levelName);
    f.Field("ssRange", ssRange);
    f.Field("sRange", sRange);
    f.Field("aRange", aRange);
    f.Field("bRange", bRange);
}

// Adds C as the last range tried; a value outside all five is None, not C.
Appraise FiveRangeEntry::Grade(int32_t value) const
{
    return FirstHolding({{ssRange, Appraise::SS},
                         {sRange, Appraise::S},
                         {aRange, Appraise::A},
                         {bRange, Appraise::B},
                         {cRange, Appraise::C}},
                        value);
}

void FiveRangeEntry::Fields(Engine::FieldVisitor& f)
{
    f.Field("levelName", levelName);
    f.Field("ssRange", ssRange);
    f.Field("sRange", sRange);
    f.Field("aRange", aRange);
    f.Field("bRange", bRange);
    f.Field("cRange", cRange);
}

// Reads the ghost ranges alone. With SS 5 to 99 and C 0 to 4, two catches fall through to C.
Appraise CatchLevelAppraisesConfig::GradeGhost(int32_t catchCount) const
{
    return FirstHolding({{ssGhostRange, Appraise::SS},
                         {sGhostRange, Appraise::S},
                         {aGhostRange, Appraise::A},
                         {bGhostRange, Appraise::B},
                         {cGhostRange, Appraise::C}},
                        catchCount);
}

// The float argument selects the rounding overload: with SS from 60 and B up to 59, 59.9 seconds
// count as 59 and give B.
Appraise CatchLevelAppraisesConfig::GradeHuman(float survivalTime) const
{
    return FirstHolding({{ssHumanRange, Appraise::SS},
                         {sHumanRange, Appraise::S},
                         {aHumanRange, Appraise::A},
                         {bHumanRange, Appraise::B},
                         {cHumanRange, Appraise::C}},
                        survivalTime);
}

void CatchLevelAppraisesConfig::Fields(Engine::FieldVisitor& f)
{
    f.Field("levelName", levelName);
    f.Field("ssGhostRange", ssGhostRange);
    f.Field("sGhostRange", sGhostRange);
    f.Field("aGhostRange", aGhostRange);
    f.Field("bGhostRange", bGhostRange);
    f.Field("cGhostRange", cGhostRange);
    f.Field("ssHumanRange", ssHumanRange);
    f.Field("sHumanRange", sHumanRange);
    f.Field("aHumanRange", aHumanRange);
    f.Field("bHumanRange", bHumanRange);
    f.Field("cHumanRange", cHumanRange);
}

// Starts at A because SurvivalLevelAppraises_19 answers S for survivors before it looks for an
// entry.
Appraise SurvivalLevel19AppraisesConfig::Grade(float survivalTime) const
{
    return FirstHolding({{aRange, Appraise::A}, {bRange, Appraise::B}, {cRange, Appraise::C}}, survivalTime);
}

void SurvivalLevel19AppraisesConfig::Fields(Engine::FieldVisitor& f)
{
    f.Field("levelName", levelName);
    f.Field("aRange", aRange);
    f.Field("bRange", bRange);
    f.Field("cRange", cRange);
}

// Visits whole ranges, lower ends included, although the final grade uses the upper ends alone.
void RoundRule::Fields(Engine::FieldVisitor& f)
{
    f.Field("ssRange", ssRange);
    f.Field("sRange", sRange);
    f.Field("aRange", aRange);
    f.Field("bRange", bRange);
    f.Field("cRange", cRange);
}

void EliminationAppraiseRule::Fields(Engine::FieldVisitor& f)
{
    f.Field("round1", round1);
    f.Field("round2", round2);
    f.Field("round3", round3);
    f.Field("round4", round4);
}

// With the default points, S and A add up to 4 + 3 = 7.
int32_t RoundAppraise2Score::Points(Appraise grade) const
{
    switch (grade)
    {
    case Appraise::SS:
        return ss;
    case Appraise::S:
        return s;
    case Appraise::A:
        return a;
    case Appraise::B:
        return b;
    case Appraise::C:
        return c;
    case Appraise::None:
        // None is listed instead of a default label, so compilers can warn when a new grade is not
        // handled. A value outside the enum also ends at the 0 below.
        break;
    }
    return 0;
}

void RoundAppraise2Score::Fields(Engine::FieldVisitor& f)
{
    f.Field("ss", ss);
    f.Field("s", s);
    f.Field("a", a);
    f.Field("b", b);
    f.Field("c", c);
}

std::shared_ptr<Engine::AsyncOperation> PlayerAppraisesConfig::Init()
{
    ConfigState& state = State();
    // Running, finished and failed loads are all answered with the same handle.
    if (state.load)
        return state.load;
    // Copied into the callback so that it can tell whether DeInit ran while the load was under
    // way.
    const uint64_t generation = state.generation;
    state.load = FrameWork::ResourceLoader::LoadAsync<PlayerAppraisesConfig>(
        kAssetAddress,
        [generation](std::shared_ptr<const PlayerAppraisesConfig> config)
        {
            // If a load starts at generation 0 and DeInit raises it to 1, the late result is
            // dropped, even when a new Init has already begun another load.
            if (State().generation != generation)
                return;
            if (!config)
            {
                Engine::Log::Error("appraisals: the asset PlayerAppraisesConfig cannot be loaded; every "
                                   "grade is None");
                return;
            }
            // Going through SetInstance also forgets gaps reported before the load completed, such
            // as a grade asked too early.
            SetInstance(std::move(config));
        });
    return state.load;
}

void PlayerAppraisesConfig::DeInit()
{
    ConfigState& state = State();
    // The counter is raised and never reset; returning it to 0 would let a dropped load pass for a
    // current one.
    ++state.generation;
    state.load.reset();
    if (state.instance)
        FrameWork::ResourceLoader::Store().Release(FrameWork::ResourceLoader::Resolve(kAssetAddress));
    // Drops this owner's reference, so pointers from Instance or from the lookups must not be used
    // after DeInit.
    state.instance.reset();
    state.gaps.clear();
}

const PlayerAppraisesConfig* PlayerAppraisesConfig::Instance()
{
    return State().instance.get();
}

// Leaves the load handle and generation alone, so an Init load still running replaces this tuning
// when it succeeds. A null config leaves no instance.
void PlayerAppraisesConfig::SetInstance(std::shared_ptr<const PlayerAppraisesConfig> config)
{
    State().instance = std::move(config);
    // Gaps belong to one tuning; one that persists in the new tuning should be logged again.
    State().gaps.clear();
}

void PlayerAppraisesConfig::ReportGapOnce(std::string gap)
{
    std::unordered_set<std::string>& gaps = State().gaps;
    if (gaps.contains(gap))
        return;
    // Logged before the insert, which moves the text out of gap.
    Engine::Log::Warning("appraisals: " + gap);
    gaps.insert(std::move(gap));
}

const RacingLevelAppraisesConfig*
PlayerAppraisesConfig::GetRacingLevelAppraisesConfig(std::string_view levelName) const
{
    return FindEntry(racingLevelAppraisesConfigs, levelName);
}

const ScoreLevelAppraisesConfig*
PlayerAppraisesConfig::GetScoreLevelAppraisesConfig(std::string_view levelName) const
{
    return FindEntry(scoreLevelAppraisesConfigs, levelName);
}

const CatchLevelAppraisesConfig*
PlayerAppraisesConfig::GetCatchLevelAppraisesConfig(std::string_view levelName) const
{
    return FindEntry(catchLevelAppraisesConfigs, levelName);
}

const RankLevelAppraisesConfig*
PlayerAppraisesConfig::GetDodgeLevelAppraisesConfig(std::string_view levelName) const
{
    return FindEntry(rankLevelAppraisesConfigs, levelName);
}

const LightingLevelAppraisesConfig*
PlayerAppraisesConfig::GetLightingLevelAppraisesConfig(std::string_view levelName) const
{
    return FindEntry(lightingLevelAppraisesConfigs, levelName);
}

const BulbLevelAppraisesConfig*
PlayerAppraisesConfig::GetBulbLevelAppraisesConfig(std::string_view levelName) const
{
    return FindEntry(bulbLevelAppraisesConfigs, levelName);
}

const KillLevelAppraisesConfig*
PlayerAppraisesConfig::GetKillLevelAppraisesConfig(std::string_view levelName) const
{
    return FindEntry(killLevelAppraisesConfigs, levelName);
}

const CumulativeScoreLevelAppraisesConfig*
PlayerAppraisesConfig::GetCumulativeScoreLevelAppraisesConfig(std::string_view levelName) const
{
    return FindEntry(cumulativeScoreLevelAppraisesConfigs, levelName);
}

// Searched like the other lists, so an entry without a name serves any level that is asked for.
const SurvivalLevel19AppraisesConfig*
PlayerAppraisesConfig::GetSurvivalLevelAppraises_19Config(std::string_view levelName) const
{
    return FindEntry(survivalAppraiseRule19, levelName);
}

void PlayerAppraisesConfig::Fields(Engine::FieldVisitor& f)
{
    f.Field("racingLevelAppraisesConfigs", racingLevelAppraisesConfigs);
    f.Field("scoreLevelAppraisesConfigs", scoreLevelAppraisesConfigs);
    f.Field("catchLevelAppraisesConfigs", catchLevelAppraisesConfigs);
    f.Field("rankLevelAppraisesConfigs", rankLevelAppraisesConfigs);
    f.Field("lightingLevelAppraisesConfigs", lightingLevelAppraisesConfigs);
    f.Field("bulbLevelAppraisesConfigs", bulbLevelAppraisesConfigs);
    f.Field("killLevelAppraisesConfigs", killLevelAppraisesConfigs);
    f.Field("cumulativeScoreLevelAppraisesConfigs", cumulativeScoreLevelAppraisesConfigs);
    f.Field("survivalAppraiseRule19", survivalAppraiseRule19);
    f.Field("relaxAppraiseRule", relaxAppraiseRule);
    f.Field("groupCompetitionAppraiseRule", groupCompetitionAppraiseRule);
    f.Field("eliminationAppraiseRule", eliminationAppraiseRule);
    f.Field("roundAppraise2Score", roundAppraise2Score);
}

} // namespace Wobbly
