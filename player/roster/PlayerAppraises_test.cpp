/*
 * Checks level grades, final grades and gap logging, mostly against a small handmade tuning and
 * once against the shipped asset. Tuning builds the config, a test installs it with SetInstance,
 * and the fixture collects the gap warnings that grading logs. The installed config is
 * process-wide, so the fixture drops it after each test; a test that installs none sees the state
 * before loading.
 */
#include "player/roster/PlayerAppraises.h"

#include "engine/assets/AsyncOperation.h"
#include "engine/services/Log.h"
#include "framework/loading/ResourceLoader.h"
#include "player/roster/AppraisesSummery.h"
#include "player/roster/PlayerAppraisesConfig.h"
#include "player/roster/PlayerBasicInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Wobbly
{
namespace
{
// Both ends count, so R(0, 0) holds exactly the value 0.
RangeInt R(int32_t min, int32_t max)
{
    return {min, max};
}

// Fills the four ranges that the four-range and five-range entries share; a cRange, where the type
// has one, would keep its default.
template <typename E> E Entry(std::string levelName, RangeInt ss, RangeInt s, RangeInt a, RangeInt b)
{
    E entry;
    entry.levelName = std::move(levelName);
    entry.ssRange = ss;
    entry.sRange = s;
    entry.aRange = a;
    entry.bRange = b;
    return entry;
}

// The tuning every case grades against.
std::shared_ptr<PlayerAppraisesConfig> Tuning()
{
    // Returned non-const so that a test can change values before it installs the config.
    auto config = std::make_shared<PlayerAppraisesConfig>();
    // The two entries without a name disagree on purpose: 7 seconds is SS in the first and S in
    // the last, which shows which one serves as default. The second "overlap" entry would grade
    // 150 as SS, so a None there proves that the first is used.
    config->racingLevelAppraisesConfigs = {
        Entry<RacingLevelAppraisesConfig>("", R(0, 10), R(11, 20), R(21, 40), R(41, 100)),
        Entry<RacingLevelAppraisesConfig>("floor", R(0, 30), R(31, 60), R(61, 90), R(91, 120)),
        Entry<RacingLevelAppraisesConfig>("overlap", R(0, 30), R(25, 60), R(61, 90), R(91, 120)),
        Entry<RacingLevelAppraisesConfig>("overlap", R(100, 200), R(0, 99), R(0, 0), R(0, 0)),
        // The last entry without a name is the default.
        Entry<RacingLevelAppraisesConfig>("", R(0, 5), R(6, 50), R(51, 60), R(61, 1000)),
    };
    // Three kills fall in 3 to 4 and give S.
    KillLevelAppraisesConfig kill =
        Entry<KillLevelAppraisesConfig>("arena", R(5, 99), R(3, 4), R(1, 2), R(0, 0));
    config->killLevelAppraisesConfigs = {kill};
    // The ranges not set below stay 0 to 0, so they do not catch the values the cases use: 2
    // catches reach C, and 60.5 seconds count as 60 and give SS.
    CatchLevelAppraisesConfig hunt;
    hunt.levelName = "hunt";
    hunt.ssGhostRange = R(5, 99);
    hunt.cGhostRange = R(0, 4);
    hunt.ssHumanRange = R(60, 999);
    hunt.bHumanRange = R(0, 59);
    config->catchLevelAppraisesConfigs = {hunt};
    // Left without a levelName, so it is the default and answers for "Level_19_art".
    SurvivalLevel19AppraisesConfig survive;
    survive.aRange = R(60, 999);
    survive.bRange = R(30, 59);
    survive.cRange = R(0, 29);
    config->survivalAppraiseRule19 = {survive};
    // Only C is given a range, so a score of 9 has to pass the four better grades to reach it.
    ScoreLevelAppraisesConfig score;
    score.levelName = "score";
    score.cRange = R(0, 9);
    config->scoreLevelAppraisesConfigs = {score};
    // Only upper ends are set, as a final-grade rule reads no others. Seven points are above 6 and
    // not above 8, which is A.
    config->relaxAppraiseRule.cRange.max = 4;
    config->relaxAppraiseRule.bRange.max = 6;
    config->relaxAppraiseRule.aRange.max = 8;
    config->relaxAppraiseRule.sRange.max = 10;
    // Far higher limits than Relax, so the same 7 points are C here and a mix-up of the two rules
    // would show.
    config->groupCompetitionAppraiseRule.cRange.max = 100;
    config->groupCompetitionAppraiseRule.bRange.max = 200;
    config->groupCompetitionAppraiseRule.aRange.max = 300;
    config->groupCompetitionAppraiseRule.sRange.max = 400;
    // 7 points: SS in round 1, A in round 2, S in round 3, B in round 4.
    const int32_t maxima[4][4] = {{1, 2, 3, 4}, {2, 4, 8, 9}, {3, 5, 6, 7}, {6, 7, 8, 9}};
    // Pointers to the four rules let one loop fill them, with row i of maxima going to round i +
    // 1.
    RoundRule* rounds[] = {&config->eliminationAppraiseRule.round1, &config->eliminationAppraiseRule.round2,
                           &config->eliminationAppraiseRule.round3, &config->eliminationAppraiseRule.round4};
    for (int i = 0; i < 4; ++i)
    {
        // The columns run from C up to S. In the third row, 3, 5, 6, 7, seven points are above 6
        // and exactly at 7, which gives S.
        rounds[i]->cRange.max = maxima[i][0];
        rounds[i]->bRange.max = maxima[i][1];
        rounds[i]->aRange.max = maxima[i][2];
        rounds[i]->sRange.max = maxima[i][3];
    }
    return config;
}

// Catches the gap warnings of each test and resets the shared tuning afterwards.
class AppraisalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps the warnings that the tests provoke out of the test output.
        Engine::Log::SetEchoToStderr(false);
        _listener = Engine::Log::AddMainThreadListener(
            [this](std::string_view message, std::string_view, Engine::LogKind kind)
            {
                // The prefix must match the one ReportGapOnce puts before its text; if the two
                // differ, gaps stays empty and the checks on its size lose their meaning.
                if (kind == Engine::LogKind::Warning && message.starts_with("appraisals:"))
                    gaps.emplace_back(message);
            });
    }
    void TearDown() override
    {
        // The listener captures this, so it must be gone before the fixture is destroyed.
        Engine::Log::RemoveListener(_listener);
        // Without this, the tuning and the gaps already reported would carry over into the next
        // test of the same process.
        PlayerAppraisesConfig::DeInit();
    }
    // Separate from the set inside PlayerAppraisesConfig: this one holds the lines actually
    // logged.
    std::vector<std::string> gaps;

private:
    int _listener = 0;
};

// Walks a table of outcomes through the grading classes: rounding, overlaps, defaults, fixed
// answers and values that no range holds.
TEST_F(AppraisalTest, LevelGrades)
{
    PlayerAppraisesConfig::SetInstance(Tuning());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A named entry is final: 150 seconds on "overlap" misses its ranges and stays None, although
    // the list's default would give B for 61 to 1000.
    const struct
    {
        const char* what;
        // A callable instead of a finished grade, since the rules take different arguments; each
        // runs in the loop below, after the tuning is installed.
        std::function<Appraise()> grade;
        Appraise expected;
    } cases[] = {
        {"30.9 s is graded as 30", [] { return RacingLevelAppraises::GetAppraise(true, 30.9f, "floor"); },
         Appraise::SS},
        {"31 s is the next range", [] { return RacingLevelAppraises::GetAppraise(true, 31.0f, "floor"); },
         Appraise::S},
        {"overlapping ranges give the better grade",
         [] { return RacingLevelAppraises::GetAppraise(true, 28.0f, "overlap"); }, Appraise::SS},
        {"the first entry of a name wins",
         [] { return RacingLevelAppraises::GetAppraise(true, 150.0f, "overlap"); }, Appraise::None},
        {"a level without entry takes the last default",
         [] { return RacingLevelAppraises::GetAppraise(true, 7.0f, "level_1_art"); }, Appraise::S},
        {"a finish beyond every range",
         [] { return RacingLevelAppraises::GetAppraise(true, 5000.0f, "floor"); }, Appraise::None},
        {"a time that is no number", [nan] { return RacingLevelAppraises::GetAppraise(true, nan, "floor"); },
         Appraise::None},
        {"a racer who did not finish", [] { return RacingLevelAppraises::GetAppraise(false, 1.0f, "floor"); },
         Appraise::C},
        {"a survivor of level 19",
         [] { return SurvivalLevelAppraises_19::GetAppraise(true, 0.0f, "Level_19_art"); }, Appraise::S},
        {"level 19 by the whole seconds survived",
         [] { return SurvivalLevelAppraises_19::GetAppraise(false, 59.9f, "Level_19_art"); }, Appraise::B},
        {"a fighter not alive", [] { return KillLevelAppraises::GetAppraise(false, 50, "arena"); },
         Appraise::C},
        {"kills", [] { return KillLevelAppraises::GetAppraise(true, 3, "arena"); }, Appraise::S},
        {"a ghost by its catches",
         [] { return CatchLevelAppraises::GetAppraise(CatchType::Ghost, 2, 500.0f, "hunt"); }, Appraise::C},
        {"a human by its time",
         [] { return CatchLevelAppraises::GetAppraise(CatchType::Human, 50, 60.5f, "hunt"); }, Appraise::SS},
        {"a catch type that is neither",
         [] { return CatchLevelAppraises::GetAppraise(static_cast<CatchType>(7), 50, 60.0f, "hunt"); },
         Appraise::None},
        {"scores reach C", [] { return ScoreLevelAppraises::GetAppraise(9, "score"); }, Appraise::C},
        {"a level without entry and without default",
         [] { return ScoreLevelAppraises::GetAppraise(1, "other"); }, Appraise::None},
        {"a list that is empty", [] { return BulbLevelAppraises::GetAppraise(1, "Level_25_art"); },
         Appraise::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.grade(), c.expected) << c.what;
}

TEST_F(AppraisalTest, AGapInTheTuningIsLoggedOnce)
{
    // No tuning is installed yet, so this and the next call report one gap each, while the
    // unfinished racer reports none.
    EXPECT_EQ(ScoreLevelAppraises::GetAppraise(1, "score"), Appraise::None) << "before the tuning has loaded";
    EXPECT_EQ(AppraisesSummery::FinalScore2Appraise(50, GameMode::Relax, 1), Appraise::None);
    EXPECT_EQ(RacingLevelAppraises::GetAppraise(false, 1.0f, "floor"), Appraise::C) << "needs no tuning";
    EXPECT_EQ(gaps.size(), 2u);
    // Clears the config's own memory of gaps but not the fixture's list, which the next line
    // empties.
    PlayerAppraisesConfig::SetInstance(Tuning());
    gaps.clear();
    // Six calls leave two lines: both lists lack "other", and the repeats are suppressed.
    for (int i = 0; i < 3; ++i)
    {
        ScoreLevelAppraises::GetAppraise(1, "other");
        RankLevelAppraises::GetAppraise(1, "other");
    }
    EXPECT_EQ(gaps.size(), 2u) << "one line per list and level";
}

TEST_F(AppraisalTest, FinalGrades)
{
    PlayerAppraisesConfig::SetInstance(Tuning());
    // The default points give 4 + 3 + 0 + 0 = 7, the sum behind each case of the table.
    const std::vector<Appraise> grades{Appraise::S, Appraise::A, Appraise::None, Appraise::None};
    AppraisesSummery summery;
    EXPECT_EQ(summery.GetFinalScore(grades), 7);
    // The sum is also kept in the object, not just returned.
    EXPECT_EQ(summery.finalScore, 7);
    const struct
    {
        const char* what;
        GameMode mode;
        int32_t roundCount;
        int32_t extraPoints;
        // The Relax cases sit on the limit: 7 + 3 = 10 equals sRange.max and is still S, 7 + 4 =
        // 11 exceeds it and is SS. The same mode is given a round count of 7, which does not
        // change its rule.
        Appraise expected;
    } cases[] = {
        {"Relax with the maxima 4, 6, 8", GameMode::Relax, 7, 0, Appraise::A},
        {"extra points move it up", GameMode::Relax, 7, 3, Appraise::S},
        {"above sRange.max", GameMode::Relax, 7, 4, Appraise::SS},
        {"team competition", GameMode::GroupCompetition, 1, 0, Appraise::C},
        {"round 1", GameMode::Elimination, 1, 0, Appraise::SS},
        {"round 2", GameMode::Elimination, 2, 0, Appraise::A},
        {"round 3", GameMode::Elimination, 3, 0, Appraise::S},
        {"round 7 uses round4", GameMode::Elimination, 7, 0, Appraise::B},
        {"round 0 uses round4", GameMode::Elimination, 0, 0, Appraise::B},
    };
    for (const auto& c : cases)
        EXPECT_EQ(summery.GetFinalAppraise(grades, c.mode, c.roundCount, c.extraPoints), c.expected)
            << c.what;
    // Compares addresses, so a copy of the rule or another rule with equal limits would fail.
    EXPECT_EQ(AppraisesSummery::GetRoundRuleByRoundCount(7),
              &PlayerAppraisesConfig::Instance()->eliminationAppraiseRule.round4);
}

TEST_F(AppraisalTest, TheTuningSetsThePointsOfTheProfile)
{
    PlayerBasicInfo profile;
    profile.GameAppraises = {Appraise::SS, Appraise::C, Appraise::None, Appraise::None};
    // Grading points works without a tuning: 5 for SS and 1 for C.
    EXPECT_EQ(profile.FinalScore(), 6) << "the default points";
    auto config = Tuning();
    // Changed before the install, as Instance is read-only.
    config->roundAppraise2Score.ss = 10;
    PlayerAppraisesConfig::SetInstance(config);
    // The profile itself is untouched; the sum follows the installed tuning, 10 + 1 = 11.
    EXPECT_EQ(profile.FinalScore(), 11);
    // Eleven is above the Relax limit of 10 and gives SS, while the default 6 points would be B.
    EXPECT_EQ(FinalAppraise(profile, GameMode::Relax, 1), Appraise::SS);
}

// Needs no fixture, since writing a grade as text uses no tuning.
TEST(AppraiseText, SsIsWrittenSPlus)
{
    EXPECT_EQ(AppraiseEnumExt::ToString(Appraise::SS), "S+");
    EXPECT_EQ(AppraiseEnumExt::ToString(Appraise::None), "None");
    EXPECT_EQ(AppraiseEnumExt::ToString(Appraise::C), "C");
}

TEST_F(AppraisalTest, TheShippedTuningGradesTheRaces)
{
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
    // Waits for the load to end; without that, Instance could still be null on the next line.
    PlayerAppraisesConfig::Init()->Wait();
    const PlayerAppraisesConfig* config = PlayerAppraisesConfig::Instance();
    // An ASSERT ends the test here, because the following lines dereference config.
    ASSERT_NE(config, nullptr);
    ASSERT_NE(config->GetRacingLevelAppraisesConfig("level_1_art"), nullptr) << "a default racing entry";
    // The time is graded as 45 whole seconds.
    EXPECT_EQ(RacingLevelAppraises::GetAppraise(true, 45.5f, "Level_22_art"), Appraise::SS);
    // Every finisher grades at least B, better than not finishing.
    EXPECT_EQ(RacingLevelAppraises::GetAppraise(true, 3600.0f, "Level_29_art"), Appraise::B);
    // One SS level of a Relax battle is an SS; a C is a C.
    EXPECT_EQ(AppraisesSummery().GetFinalAppraise({Appraise::SS}, GameMode::Relax, 1, 0), Appraise::SS);
    EXPECT_EQ(AppraisesSummery().GetFinalAppraise({Appraise::C}, GameMode::Relax, 1, 0), Appraise::C);
    // Shows that the lookups above all found an entry in the shipped asset.
    EXPECT_TRUE(gaps.empty());
    // Called here to check its effect; the second call in TearDown finds no instance and skips the
    // release.
    PlayerAppraisesConfig::DeInit();
    EXPECT_EQ(PlayerAppraisesConfig::Instance(), nullptr);
}

} // namespace
} // namespace Wobbly
