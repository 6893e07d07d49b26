/*
 * Plays short battles of the ball game on four or six characters and checks scoring, refills,
 * medals, settlement, bot roles and the messages a phone hears. The fixture starts the flow from a
 * text of level fields, puts characters into two teams and moves time on in fixed frames; the
 * tests then call the flow directly and read teams, profiles and recorded calls. Doubles for the
 * bots, the bot director, the follow camera and the character events stand behind process-wide
 * hooks or references, so each has to be in place before the step it observes. End-of-game tests
 * set scores first, end the game, and read results only once the level is over.
 */
#include "modes/field/CorvidGameFlowManager_Ball.h"

#include "bots/BotServices.h"
#include "engine/assets/AssetStore.h"
#include "modes/field/BallBotDirector.h"
#include "modes/race/EliminationServices.h"
#include "modes/team/TeamTestSupport.h"
#include "net/room/model/Player.h"
#include "player/character/CharacterServices.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/roster/PlayerAppraisesConfig.h"
#include "player/roster/PlayerMedal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace Wobbly::Testing
{
namespace
{

using Ball = CorvidGameFlowManager_Ball;

// A list of level fields without the enclosing braces, so a test can append more fields after a
// comma. The three kinds have different points, so a goal credited as the wrong kind shows up in
// the score.
constexpr const char* kPoints =
    R"("gameDuration": 60, "smallBallPoint": 1, "mediumBallPoint": 2, "goldBallPoint": 5)";

// Puts the ball game on top of the team fixture. By default racers 0 and 1 are team 0 and racers 2
// and 3 are team 1, and the index arithmetic of the tests relies on that.
class BallFlowTest : public TeamFlowFixture
{
protected:
    void TearDown() override
    {
        // The announcer captures the fixture and the loader holds a bare pointer to the store
        // owned here, so both are cleared before the members die.
        PlayerMedal::SetAnnouncer(nullptr);
        PlayerMedal::ResetMedalConfigurations();
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        TeamFlowFixture::TearDown();
    }

    // Four characters, the first two in team 0 and the others in team 1, playing.
    void StartBall(const std::string& fields = kPoints, GameState until = GameState::Gaming)
    {
        // The characters have to exist before they can get battle groups. The teams are therefore
        // filled again by SetPlayerGroup once the ids are set; without that call the new ids would
        // not reach the team lists.
        StartTeams(Ball::TypeName, 4, 2, until, fields);
        for (size_t i = 0; i < racers.size(); ++i)
            racers[i]->PlayerWrap()->SetBattleGroupId(i < 2 ? 0 : 1);
        Flow_()->SetPlayerGroup(GameMode::Relax);
    }
    // The medal table of the content, medals counted per award.
    void LoadMedals()
    {
        // CORVID_SOURCE_DIR must be set in the environment, because a null pointer cannot be
        // turned into a string.
        content =
            std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
        FrameWork::ResourceLoader::SetAssetStore(content.get());
        PlayerMedal::ResetMedalConfigurations();
        // The load is asynchronous; waiting here means the table is filled when the method
        // returns, so a test may read its rows at once.
        PlayerMedal::InitPlayerMedal()->Wait();
    }
    // After the battle's set-up: medals are not given in a relaxed battle.
    void CountMedals()
    {
        controller->ModeController().GameMode = GameMode::Elimination;
        PlayerMedal::SetAnnouncer(
            [this](PlayerBase& winner, const Template::MedalConfiguration& row) {
                // The key is winner and medal together, so a medal given twice to one player reads
                // 2 while the same medal for two players reads 1 each.
                ++awards[{Uid(&winner), row.Id()}];
            });
    }
    // Medals are kept per level in the profile, so the search goes through each level's list. It
    // tells whether a medal is held, not how often it was given; awards answers that.
    static bool HasMedal(const PlayerBase* character, uint32_t id)
    {
        for (const PlayerMedal::LevelMedals& level : character->PlayerWrap()->BasicInfo()->Medals.Medals())
            for (uint32_t medal : level.ids)
                if (medal == id)
                    return true;
        return false;
    }
    Ball* Flow_() const { return FlowAs<Ball>(); }
    int32_t Inner(size_t k) const { return racers[k]->PlayerWrap()->BasicInfo()->InnerScore; }

    std::unique_ptr<Engine::AssetStore> content;
    std::map<std::pair<uint64_t, uint32_t>, int> awards;
};

// Both a component and a director, since the flow's reference holds a component and the flow has
// to find the director interface on it.
class DirectorDouble : public Engine::Component, public IBallBotDirector
{
public:
    void AddBall(Engine::SceneObject& ball) override { balls.push_back(&ball); }
    bool HasBall() const override { return !balls.empty(); }
    std::vector<Engine::SceneObject*> balls;
};

// One goal by racer 2 for team 1 and the state expected after it.
struct GoalCase
{
    const char* name;
    std::string fields;
    BallType type;
    GameState state;
    int32_t teamPoints;
    int32_t inner;
    // The goals counted for the scorer in this level; a goal worth no points leaves it at 0.
    int32_t kicks;
    // Medium balls still in play, out of the two present before the goal.
    int32_t mediumLeft;
};

class BallGoalTest : public BallFlowTest, public ::testing::WithParamInterface<GoalCase>
{
};

TEST_P(BallGoalTest, AGoalScoresItsTypeAndCountsTheMediumBallsDown)
{
    const GoalCase& c = GetParam();
    // A zero count-down lets the battle run on into play, while 100 seconds hold it in Counting
    // long enough for the goal to arrive there.
    StartBall(c.fields + R"(, "countDuration": )" + (c.state == GameState::Gaming ? "0" : "100"), c.state);
    // Starting from two leaves room to see the count fall to 1 for a medium ball and stay at 2 for
    // the other kinds.
    Flow_()->AddMediumBallCount(2);
    CallRecorder calls;
    Flow_()->ReportGoal(c.type, 1, Uid(racers[2]));
    EXPECT_EQ(Flow_()->TeamPoints(1), c.teamPoints);
    EXPECT_EQ(Flow_()->TeamPoints(0), 0);
    EXPECT_EQ(Inner(2), c.inner);
    EXPECT_EQ(racers[2]->PlayerWrap()->Level4PlayerKickCount, c.kicks);
    EXPECT_EQ(Flow_()->MediumBallCount(), c.mediumLeft);
    // The phones are told only when the team really scored. A medium ball worth 0 takes the count
    // from 2 to 1 but sends nothing, and so does a goal during the count-down.
    ASSERT_EQ(calls.Count("RpcSyncPoint"), c.teamPoints > 0 ? 1 : 0);
    if (c.teamPoints > 0)
    {
        const CallRecorder::Call& call = *calls.Of("RpcSyncPoint")[0];
        // The owner's id travels as decimal text, followed by the points and the team index.
        EXPECT_EQ(CallRecorder::Argument<std::string>(call, 0), std::to_string(Uid(racers[2])));
        EXPECT_EQ(CallRecorder::Argument<int32_t>(call, 1), c.teamPoints);
        EXPECT_EQ(CallRecorder::Argument<int32_t>(call, 2), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BallGoalTest,
    ::testing::Values(
        GoalCase{"small", kPoints, BallType::Small, GameState::Gaming, 1, 1, 1, 2},
        GoalCase{"medium", kPoints, BallType::Medium, GameState::Gaming, 2, 2, 1, 1},
        GoalCase{"gold", kPoints, BallType::Gold, GameState::Gaming, 5, 5, 1, 2},
        GoalCase{"zero_point_medium_still_counts_down",
                 R"("gameDuration": 60, "smallBallPoint": 1, "mediumBallPoint": 0)", BallType::Medium,
                 GameState::Gaming, 0, 0, 0, 1},
        // Outside play no team scores, but the owner's own share and the count go on.
        GoalCase{"counting_no_team_score", kPoints, BallType::Medium, GameState::Counting, 0, 2, 1, 1},
        GoalCase{"unknown_type_ignored", kPoints, static_cast<BallType>(7), GameState::Gaming, 0, 0, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallFlowTest, UnknownBallTypesAreCountedAndMediumBallsNeverGoBelowZero)
{
    StartBall();
    Flow_()->ReportGoal(static_cast<BallType>(-1), 0, Uid(racers[0]));
    EXPECT_EQ(Flow_()->unknownBallTypes, 1);
    // Owner 0 is no player, and no medium ball has been counted in yet, so the decrement has to
    // stop at 0 instead of reaching -1.
    Flow_()->ReportGoal(BallType::Medium, 0, 0);
    EXPECT_EQ(Flow_()->MediumBallCount(), 0);
    EXPECT_EQ(Flow_()->TeamPoints(0), 2) << "nobody credited: the team still scores";
    Flow_()->ReportGoal(BallType::Small, 7, Uid(racers[0]));
    EXPECT_EQ(Flow_()->TeamPoints(0), 2) << "a team outside the two";
}

// The level fields leave the minimum of 2 balls and the delay of 2 seconds at their defaults, and
// the frame counts below are built on these.
TEST_F(BallFlowTest, ARefillIsAskedTwoSecondsAfterAShortageAndAgainAfterALaterOne)
{
    StartBall();
    std::vector<int32_t> asked;
    std::function<void()> serve;
    Flow_()->SubscribeEmitBalls(
        [&](int32_t count, std::function<void()> served)
        {
            asked.push_back(count);
            // The callback is kept instead of called, which plays an emitter that is still busy;
            // the flow may not ask again until it runs.
            serve = std::move(served);
        });
    Flow_()->AddMediumBallCount(2);
    Frames(10, 0.1f);
    EXPECT_TRUE(asked.empty()) << "no shortage";
    // One of two balls is gone, so the request should be for 2 - 1 = 1.
    Flow_()->ReportGoal(BallType::Medium, 0, Uid(racers[0]));
    // 18 frames of 0.1 are 1.8 seconds, just short of the delay. The next step allows up to ten
    // more frames, so rounding in the summed time does not matter.
    Frames(18, 0.1f);
    EXPECT_TRUE(asked.empty()) << "before the delay";
    ASSERT_TRUE(FramesUntil([&] { return !asked.empty(); }, 0.1f, 10));
    EXPECT_EQ(asked, std::vector<int32_t>{1});
    Frames(40, 0.1f);
    EXPECT_EQ(asked.size(), 1u) << "one request until the emitter serves it";
    EXPECT_TRUE(Flow_()->WaitingToEmit());
    // Serving ends the wait at once, and the added ball brings the count back to 2, so the next
    // shortage starts a fresh delay.
    serve();
    Flow_()->AddMediumBallCount(1);
    EXPECT_FALSE(Flow_()->WaitingToEmit());
    // Two goals in a row start one wait, not two, and its single request covers both balls: 2 - 0
    // = 2.
    Flow_()->ReportGoal(BallType::Medium, 1, Uid(racers[2]));
    Flow_()->ReportGoal(BallType::Medium, 1, Uid(racers[2]));
    Frames(18, 0.1f);
    EXPECT_EQ(asked.size(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return asked.size() == 2; }, 0.1f, 10));
    EXPECT_EQ(asked[1], 2);
}

// The shortage is tested again after the delay, not only before it. If the routine ended without
// clearing the waiting flag, no later shortage could start a refill.
TEST_F(BallFlowTest, AShortageGoneByTheEndOfTheWaitLeavesLaterRefillsPossible)
{
    StartBall();
    std::vector<int32_t> asked;
    Flow_()->SubscribeEmitBalls([&](int32_t count, std::function<void()>) { asked.push_back(count); });
    Flow_()->AddMediumBallCount(2);
    Flow_()->ReportGoal(BallType::Medium, 0, Uid(racers[0]));
    Frames(5, 0.1f);
    EXPECT_TRUE(Flow_()->WaitingToEmit());
    // The count is back at 2 after half a second of waiting. The 25 frames that follow bring the
    // total to 3 seconds, well past the delay.
    Flow_()->AddMediumBallCount(1);
    Frames(25, 0.1f);
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(Flow_()->WaitingToEmit()) << "the routine that found no shortage lets go";
    Flow_()->ReportGoal(BallType::Medium, 0, Uid(racers[0]));
    ASSERT_TRUE(FramesUntil([&] { return !asked.empty(); }, 0.1f, 30));
    EXPECT_EQ(asked, std::vector<int32_t>{1});
}

// No medium ball is in play, so the shortage lasts the whole 3 seconds and the missing listener is
// the only thing that holds the refill back.
TEST_F(BallFlowTest, NoRefillWithoutAnEmitterListening)
{
    StartBall();
    const int32_t handle = Flow_()->SubscribeEmitBalls([](int32_t, std::function<void()>) {});
    Flow_()->UnsubscribeEmitBalls(handle);
    Frames(30, 0.1f);
    EXPECT_FALSE(Flow_()->WaitingToEmit());
    EXPECT_FALSE(Flow_()->NeedNewBall());
}

TEST_F(BallFlowTest, GoalMedalsComeOnceAtTheConfiguredCountAndGoldAddsItsOwn)
{
    LoadMedals();
    StartBall();
    CountMedals();
    // The row of medal 8 sits at index 7, as ids count from 1. The count comes from the table, so
    // the test follows a change of the content.
    const int32_t needed = PlayerMedal::MedalConfigurations()[Ball::kGoalsMedal - 1].Value();
    // With a count of 1 the loop below would score nothing and the check before the last goal
    // would prove nothing.
    ASSERT_GT(needed, 1);
    for (int32_t i = 0; i < needed - 1; ++i)
        Flow_()->ReportGoal(BallType::Small, 0, Uid(racers[0]));
    EXPECT_FALSE(HasMedal(racers[0], Ball::kGoalsMedal));
    // This goal reaches the count and is gold, so both medals fall due together. With a count of 3
    // it would be two small goals and then this one.
    Flow_()->ReportGoal(BallType::Gold, 0, Uid(racers[0]));
    EXPECT_TRUE(HasMedal(racers[0], Ball::kGoalsMedal));
    EXPECT_TRUE(HasMedal(racers[0], Ball::kGoldGoalMedal));
    // Three more gold goals go past the count; neither medal may be given a second time.
    for (int32_t i = 0; i < 3; ++i)
        Flow_()->ReportGoal(BallType::Gold, 0, Uid(racers[0]));
    EXPECT_EQ((awards[{Uid(racers[0]), Ball::kGoalsMedal}]), 1);
    EXPECT_EQ((awards[{Uid(racers[0]), Ball::kGoldGoalMedal}]), 1);
    // Gold before the count is reached gives nothing of its own.
    Flow_()->ReportGoal(BallType::Gold, 1, Uid(racers[2]));
    EXPECT_FALSE(HasMedal(racers[2], Ball::kGoldGoalMedal));
}

struct BestCase
{
    const char* name;
    std::vector<int32_t> inner;
    std::vector<bool> medal;
};

class BallBestScorerTest : public BallFlowTest, public ::testing::WithParamInterface<BestCase>
{
};

// The best score is sought over both teams, not per team. In "one_best" racer 3 leads team 1 with
// 2 points but gets nothing, because racer 1 has 9.
TEST_P(BallBestScorerTest, TheHighestInnerScoresEarnMedal10)
{
    const BestCase& c = GetParam();
    LoadMedals();
    StartBall();
    CountMedals();
    // The scores are written straight into the profiles, so no goals are needed and the goal
    // medals stay out of the way.
    for (size_t i = 0; i < racers.size(); ++i)
        racers[i]->PlayerWrap()->BasicInfo()->InnerScore = c.inner[i];
    Flow_()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    for (size_t i = 0; i < racers.size(); ++i)
        EXPECT_EQ(HasMedal(racers[i], Ball::kBestScorerMedal), c.medal[i]) << i;
}

// Equal best scores all earn the medal, also across teams. When nobody scored the best is 0, which
// all four share.
INSTANTIATE_TEST_SUITE_P(Cases, BallBestScorerTest,
                         ::testing::Values(BestCase{"one_best", {3, 9, 0, 2}, {false, true, false, false}},
                                           BestCase{"tie", {4, 0, 4, 1}, {true, false, true, false}},
                                           BestCase{"nobody_scored", {0, 0, 0, 0}, {true, true, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallFlowTest, AnEndAfterTheLevelEndedChangesNothing)
{
    StartBall();
    Flow_()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    Flow_()->EndGameImmediate();
    EXPECT_EQ(Flow_()->State(), GameState::Over) << "the level end would run again";
    Frames(5, 0.1f);
    EXPECT_EQ(Flow_()->State(), GameState::Over);
}

TEST_F(BallFlowTest, AtTheEndEachPlayerIsGradedByItsOwnScore)
{
    auto tuning = std::make_shared<PlayerAppraisesConfig>();
    ScoreLevelAppraisesConfig score;
    // No score from 0 upwards can fall into this range, so only the S and A ranges decide: 400
    // lies in 300 to 100000, and 0 lies in 0 to 299.
    score.ssRange = {-2, -1};
    score.sRange = {300, 100000};
    score.aRange = {0, 299};
    tuning->scoreLevelAppraisesConfigs.push_back(score);
    PlayerAppraisesConfig::SetInstance(tuning);
    StartBall();
    racers[0]->PlayerWrap()->BasicInfo()->InnerScore = 400;
    Flow_()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(racers[0]->PlayerWrap()->BasicInfo()->GameAppraises[0], Appraise::S);
    EXPECT_EQ(racers[1]->PlayerWrap()->BasicInfo()->GameAppraises[0], Appraise::A)
        << "no goals, still graded";
    EXPECT_TRUE(racers[1]->PlayerWrap()->BasicInfo()->GameAppraise.has_value());
    // The tuning is shared by the whole process, so it is dropped here to keep it from later
    // tests.
    PlayerAppraisesConfig::DeInit();
}

struct WinCase
{
    const char* name;
    int32_t red;
    int32_t blue;
    int32_t winner;
};

class BallWinTest : public BallFlowTest, public ::testing::WithParamInterface<WinCase>
{
};

// Team 1 needs strictly more points to win: 0:2 gives it the battle, 4:4 does not. The settled
// lists have to agree with WinGroup, so the full winning team is compared by id.
TEST_P(BallWinTest, TheTeamWithMorePointsWinsADrawGoingToTeamZero)
{
    const WinCase& c = GetParam();
    StartBall();
    Flow_()->teamInfos[0].teamScore = c.red;
    Flow_()->teamInfos[1].teamScore = c.blue;
    EXPECT_EQ(Flow_()->WinGroup(), c.winner);
    Flow_()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(Winners(), UidsOf(MembersOf(c.winner)));
    EXPECT_EQ(Losers().size(), 2u);
    EXPECT_EQ(Flow_()->GetBattleResultStr(),
              std::optional<std::string>(std::to_string(c.red) + ":" + std::to_string(c.blue)));
}

INSTANTIATE_TEST_SUITE_P(Cases, BallWinTest,
                         ::testing::Values(WinCase{"red", 3, 1, 0}, WinCase{"blue", 0, 2, 1},
                                           WinCase{"draw", 4, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LeaverCase
{
    const char* name;
    int32_t red;
    int32_t blue;
    // Index into the racers: 0 and 1 leave from team 0, 2 and 3 from team 1.
    size_t leaver;
    bool wins;
};

class BallLeaverTest : public BallFlowTest, public ::testing::WithParamInterface<LeaverCase>
{
};

// The scores are set after the player has left, so the result has to come from the final score. In
// "blue_leaver_of_winners" it stands 0:0 at the leaving, which would favour team 0, but 0:3 at the
// end makes the leaver a winner.
TEST_P(BallLeaverTest, AnEarlyLeaverIsSettledWithItsTeam)
{
    const LeaverCase& c = GetParam();
    StartBall();
    PlayerBase* leaver = racers[c.leaver];
    const uint64_t uid = Uid(leaver);
    const auto participant =
        std::make_shared<Corvid::Network::Player>("leaver", leaver->GetPlayerNr(), false);
    Flow_()->PlayerLeftRoomServer(participant.get());
    // The same leaving is reported twice on purpose; a second entry would put the player into a
    // result list twice.
    Flow_()->PlayerLeftRoomServer(participant.get());
    Flow_()->teamInfos[0].teamScore = c.red;
    Flow_()->teamInfos[1].teamScore = c.blue;
    Flow_()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    const std::vector<uint64_t> winners = Winners();
    const std::vector<uint64_t> losers = Losers();
    EXPECT_EQ(std::count(winners.begin(), winners.end(), uid), c.wins ? 1 : 0);
    EXPECT_EQ(std::count(losers.begin(), losers.end(), uid), c.wins ? 0 : 1);
    // The total catches both a player settled twice and one forgotten, for those who stayed as
    // well.
    EXPECT_EQ(winners.size() + losers.size(), racers.size()) << "everyone in exactly one list";
}

INSTANTIATE_TEST_SUITE_P(Cases, BallLeaverTest,
                         ::testing::Values(LeaverCase{"draw_red_leaver_wins", 2, 2, 1, true},
                                           LeaverCase{"blue_leaver_of_winners", 0, 3, 3, true},
                                           LeaverCase{"red_leaver_of_losers", 0, 3, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallFlowTest, GroupingTakesTheBattleGroupAndAStrayGroupPlaysInTeamZero)
{
    StartBall();
    // Groups 5 and -1 lie outside the two teams on either side, so they go to team 0 and count as
    // two strays.
    const std::vector<int32_t> groups = {1, 5, -1, 0};
    for (size_t i = 0; i < racers.size(); ++i)
        racers[i]->PlayerWrap()->SetBattleGroupId(groups[i]);
    // Cleared so that only the grouping below is counted.
    Flow_()->strayGroupIds = 0;
    Flow_()->SetPlayerGroup(GameMode::Relax);
    std::vector<int32_t> teams;
    for (PlayerBase* character : racers)
        teams.push_back(Flow_()->GetGroupBelong(*character));
    EXPECT_EQ(teams, (std::vector<int32_t>{1, 0, 0, 0}));
    EXPECT_EQ(Flow_()->strayGroupIds, 2);
    PlayerBase& a = *racers[1];
    PlayerBase& b = *racers[2];
    // Called through the base type, as other code holding the flow would, so the ball game's
    // override answers. The two characters have different battle groups, 5 and -1, but share team
    // 0, and the team decides.
    EXPECT_TRUE(static_cast<CorvidGameFlowManager*>(Flow_())->IsSameGroup(a, b));
    Flow_()->friendlyFire = true;
    EXPECT_FALSE(static_cast<CorvidGameFlowManager*>(Flow_())->IsSameGroup(a, b));
    PlayerBasicInfo profile;
    // A group outside the two has no score to show, so there is no text at all; group 1 gets its
    // team's score, still 0.
    profile.BattleGroupId = 2;
    EXPECT_EQ(Flow_()->GetPlayerRelateResultStr(profile), std::nullopt);
    profile.BattleGroupId = 1;
    EXPECT_EQ(Flow_()->GetPlayerRelateResultStr(profile), std::optional<std::string>("0"));
}

// A ball offered while no director is set is dropped, not stored: after the second offer the
// director holds the ball once.
TEST_F(BallFlowTest, TheEmittedBallsReachTheDirectorThroughTheFlow)
{
    StartBall();
    EXPECT_EQ(IBallFlow::Current(), static_cast<IBallFlow*>(Flow_()));
    Engine::SceneObject* ball = Engine::SceneObject::Create("Ball");
    Flow_()->AddBotBall(*ball);
    EXPECT_FALSE(Flow_()->DirectorHasBall()) << "no director: nothing to hand on";
    ASSERT_NE(IBotLevel::Current(), nullptr);
    EXPECT_FALSE(IBotLevel::Current()->DirectorHasBall());
    auto* director = Engine::SceneObject::Create("Director")->AddComponent<DirectorDouble>();
    Flow_()->npcReviseTarget = Engine::Ref<Engine::Component>(director);
    Flow_()->AddBotBall(*ball);
    EXPECT_EQ(director->balls, std::vector<Engine::SceneObject*>{ball});
    EXPECT_TRUE(Flow_()->DirectorHasBall());
    EXPECT_TRUE(IBotLevel::Current()->DirectorHasBall()) << "the bots' chase step reads it through the flow";
}

// The bot provider's per-character answers: the last state and the side tag.
class RecordingBots : public InstantBots
{
public:
    void SetNpcState(PlayerBase& character, NpcState state, bool) override { states[&character] = state; }
    void SetNpcTag(PlayerBase& character, const std::string& tag) override { tags[&character] = tag; }
    std::map<PlayerBase*, NpcState> states;
    std::map<PlayerBase*, std::string> tags;
};

// Six characters alternate between the teams, so team 0 is racers 0, 2 and 4. With two goalkeepers
// per team, racers 0 to 3 keep goal and 4 and 5 chase. The side tag is the team index as text.
TEST_F(BallFlowTest, AtTheStartBotsChaseTheFirstOfEachTeamKeepGoalAndEveryoneGetsTheSpeedItem)
{
    StartTeams(Ball::TypeName, 6, 2, GameState::Gaming, std::string(kPoints) + R"(, "goaltenderNum": 2)");
    for (size_t i = 0; i < racers.size(); ++i)
    {
        racers[i]->PlayerWrap()->SetBattleGroupId(i % 2 == 0 ? 0 : 1);
        racers[i]->GetSceneObject()->AddComponent<PlayerItemBehaviour>();
    }
    Flow_()->SetPlayerGroup(GameMode::Relax);
    // Left-over values for a kick count and a team score; the start of play has to set both back
    // to 0.
    racers[0]->PlayerWrap()->Level4PlayerKickCount = 4;
    Flow_()->teamInfos[1].teamScore = 3;
    RecordingBots recording;
    // Roles and tags follow the team lists, so this comes after the regrouping.
    Flow_()->DoGameStart();
    // The fixture's own provider takes over again before any frame runs, so the recording holds
    // what the start itself ordered.
    IAIProvider::SetCurrent(&bots);
    std::vector<NpcState> states;
    std::vector<std::string> tags;
    for (PlayerBase* character : racers)
    {
        states.push_back(recording.states[character]);
        tags.push_back(recording.tags[character]);
    }
    using S = NpcState;
    EXPECT_EQ(states, (std::vector<S>{S::Goaltender, S::Goaltender, S::Goaltender, S::Goaltender, S::Chase,
                                      S::Chase}));
    EXPECT_EQ(tags, (std::vector<std::string>{"0", "1", "0", "1", "0", "1"}));
    EXPECT_EQ(racers[0]->PlayerWrap()->Level4PlayerKickCount, 0);
    EXPECT_EQ(Flow_()->TeamPoints(1), 0);
    EXPECT_NE(racers[3]->GetComponent<PlayerItemBehaviour>()->ItemID(), Ball::kSpeedItem)
        << "not before the delay";
    // 0.8 seconds, past the half second the speed item waits.
    Frames(8, 0.1f);
    for (PlayerBase* character : racers)
        EXPECT_EQ(character->GetComponent<PlayerItemBehaviour>()->ItemID(), Ball::kSpeedItem);
}

// Registers itself while it lives and clears the hook when it goes, so a test declares it before
// the events it wants to see.
class FollowCamera : public IEliminationPresentation
{
public:
    FollowCamera() { IEliminationPresentation::SetCurrent(this); }
    ~FollowCamera() override { IEliminationPresentation::SetCurrent(nullptr); }
    void PlayDeathSound(PlayerBase&) override {}
    void PlayVictory() override {}
    void ReleaseLevelCamera() override {}
    bool SetFollowCameraDistance(float r, float h) override
    {
        set.emplace_back(r, h);
        return true;
    }
    bool RestoreFollowCameraDistance() override
    {
        ++restored;
        return true;
    }
    std::vector<std::pair<float, float>> set;
    int restored = 0;
};

TEST_F(BallFlowTest, TheFollowCameraTakesTheLevelsDistanceForPlayAndIsRestoredOnceAtTheEnd)
{
    FollowCamera camera;
    // Both values differ from the flow's defaults of 15 and 24, which shows that the level's
    // fields are the ones used.
    StartBall(std::string(kPoints) + R"(, "cameraRadius": 18.0, "cameraHeights": 30.0)");
    GameEventAdapter::OnClientCount.Invoke();
    GameEventAdapter::OnClientCount.Invoke();
    EXPECT_EQ(camera.set, (std::vector<std::pair<float, float>>{{18.0f, 30.0f}})) << "handled once";
    GameEventAdapter::OnClientLevelCompleted.Invoke("Level_4_art");
    GameEventAdapter::OnClientLevelCompleted.Invoke("Level_4_art");
    EXPECT_EQ(camera.restored, 1);
}

// The events outlive the flow, so its handlers have to be removed in Deinit; one left behind would
// still move the camera of a level that is gone.
TEST_F(BallFlowTest, AfterTheLevelIsTakenDownNoIntroEventReachesIt)
{
    FollowCamera camera;
    StartBall();
    Flow_()->Deinit();
    GameEventAdapter::OnClientCount.Invoke();
    GameEventAdapter::OnClientLevelCompleted.Invoke("Level_4_art");
    EXPECT_TRUE(camera.set.empty());
    EXPECT_EQ(camera.restored, 0);
}

// The team's points matter even when the scorer cannot be told: an id of 0 and a text that is no
// number both still reach the listeners, in order.
TEST_F(BallFlowTest, APhoneHearsEveryGoalWithItsPointsAndTeam)
{
    StartBall();
    std::vector<std::pair<int32_t, int32_t>> heard;
    const auto sync = GameEventAdapter::OnClientSyncPoint.Add([&](int32_t points, int32_t index)
                                                              { heard.emplace_back(points, index); });
    Flow_()->RpcSyncPoint(std::to_string(Uid(racers[1])), 5, 0);
    Flow_()->RpcSyncPoint("0", 2, 1);
    Flow_()->RpcSyncPoint("not a number", 1, 1);
    // The handler writes into a local list, so it has to go before the test returns.
    GameEventAdapter::OnClientSyncPoint.Remove(sync);
    EXPECT_EQ(heard, (std::vector<std::pair<int32_t, int32_t>>{{5, 0}, {2, 1}, {1, 1}}));
}

TEST_F(BallFlowTest, OnlyAGoalOfAKnownScorerRaisesTheScoreMessageWithItsPoints)
{
    struct Messages : ICharacterEvents
    {
        std::vector<CharacterBattleMessage> raised;
        bool HasBattleMessageListeners() const override { return true; }
        void RaiseBattleMessage(const CharacterBattleMessage& message) override { raised.push_back(message); }
        bool HasConferenceIdListeners() const override { return false; }
        void RaiseGroupConferenceId(uint64_t) override {}
    } events;
    StartBall();
    ICharacterEvents::SetCurrent(&events);
    Flow_()->RpcSyncPoint(std::to_string(Uid(racers[2])), 5, 1);
    Flow_()->RpcSyncPoint("0", 2, 1);
    // A well-formed id that belongs to none of the characters; like 0, it raises no message.
    Flow_()->RpcSyncPoint("987654321", 2, 0);
    // Unhooked before the first check that can leave the test early, as the events object is a
    // local.
    ICharacterEvents::SetCurrent(nullptr);
    ASSERT_EQ(events.raised.size(), 1u);
    const CharacterBattleMessage& message = events.raised[0];
    EXPECT_EQ(static_cast<int32_t>(message.type), 6) << "PlayerAddScore";
    ASSERT_EQ(message.targets.size(), 1u);
    EXPECT_EQ(message.targets[0].UID, Uid(racers[2]));
    EXPECT_EQ(message.trigger.UID, 0u) << "no trigger player";
    EXPECT_EQ(message.effectValue, 5);
}

} // namespace
} // namespace Wobbly::Testing
