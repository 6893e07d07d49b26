#pragma once
// The grading rules of the levels: one class per kind of level, each grading one participant against
// its level's entry of PlayerAppraisesConfig. The fixed answers (C for a racer who did not finish or a
// fighter who is not alive, S for a survivor of level 19) need no entry. A level without its own entry
// uses its list's default; without either, or before the tuning has loaded, the grade is None and the
// gap is logged once. The level flows store a grade in the profile's GameAppraises at the battle's
// level step. Main thread only.
#include "player/roster/Appraise.h"

#include <cstdint>
#include <string_view>

namespace Wobbly
{

enum class LevelType : int32_t
{
    Score = 0,
    Lighting = 1,
    Racing = 2,
    Catch = 3,
    Rank = 4,
    Bulb = 5,
    Kill = 6,
    CumulativeScore = 7,
    Servive19 = 8,
};

enum class CatchType : int32_t
{
    Ghost = 0,
    Human = 1,
};

class ScoreLevelAppraises
{
public:
    static constexpr LevelType levelType = LevelType::Score;
    static Appraise GetAppraise(int32_t score, std::string_view levelName);
};

class LightingLevelAppraises
{
public:
    static constexpr LevelType levelType = LevelType::Lighting;
    static Appraise GetAppraise(int32_t personalScore, std::string_view levelName);
};

class RacingLevelAppraises
{
public:
    static constexpr LevelType levelType = LevelType::Racing;
    // The finish time in seconds, graded by its whole seconds against SS, S, A, B.
    static Appraise GetAppraise(bool finished, float finishTime, std::string_view levelName);
};

class CatchLevelAppraises
{
public:
    static constexpr LevelType levelType = LevelType::Catch;
    // A ghost by its catch count, a human by the whole seconds it survived; another type is None.
    static Appraise GetAppraise(CatchType catchType, int32_t catchCount, float survivalTime,
                                std::string_view levelName);
};

class RankLevelAppraises
{
public:
    static constexpr LevelType levelType = LevelType::Rank;
    static Appraise GetAppraise(int32_t survivalRank, std::string_view levelName);
};

class BulbLevelAppraises
{
public:
    static constexpr LevelType levelType = LevelType::Bulb;
    static Appraise GetAppraise(int32_t teamRank, std::string_view levelName);
};

class KillLevelAppraises
{
public:
    static constexpr LevelType levelType = LevelType::Kill;
    // Alive: the kill count against SS, S, A, B.
    static Appraise GetAppraise(bool alive, int32_t killCount, std::string_view levelName);
};

class CumulativeScoreLevelAppraises
{
public:
    static constexpr LevelType levelType = LevelType::CumulativeScore;
    static Appraise GetAppraise(int32_t score, std::string_view levelName);
};

class SurvivalLevelAppraises_19
{
public:
    static constexpr LevelType levelType = LevelType::Servive19;
    // Not alive: the whole seconds survived against A, B, C.
    static Appraise GetAppraise(bool alive, float survivalTime, std::string_view levelName);
};

} // namespace Wobbly
