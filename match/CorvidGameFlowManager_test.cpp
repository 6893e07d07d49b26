/*
 * Drives level flows frame by frame and checks which remote calls go out, on which frame and with
 * which values, then checks the level-end calculations on prepared player lists. The first fixture
 * writes a level file, starts a battle and lets the flow run by itself, while a recorder notes
 * each call with its frame. The second fixture adds a flow to a scene object by hand, so its tests
 * can fill the mode's lists and call single methods directly. Times are compared as frame counts
 * multiplied by the fixed frame length.
 */
#include "match/CorvidGameFlowManager.h"

#include <gtest/gtest.h>

#include "match/GameFlowTestSupport.h"
#include "match/common/GameEventAdapter.h"
#include "match/common/PlayerInfoList.h"
#include "player/roster/PlayerMedal.h"

#include <cmath>

namespace Wobbly
{
namespace
{
using Testing::CallRecorder;
using Testing::TimedGameFlow;

// A quarter of a second is exact in binary, so sums and multiples of it carry no rounding error
// and the tests can compare times with EXPECT_DOUBLE_EQ.
constexpr float kFrame = 0.25f;

class LevelFlowTest : public Testing::BattleFixture
{
protected:
    // The battle of two bots on the level "timed_level" (the bots come once its flow exists), up to the
    // end of the waiting; `firstStep` is the frame of the flow's first step.
    void StartBattle(RuntimeType role, const std::string& flowFields)
    {
        // The level has to be written before the battle starts, since the flow takes its durations
        // from these fields.
        WriteLevel("timed_level", flowFields);
        Battle(role);
        ASSERT_TRUE(FramesUntil([this] { return Timed() != nullptr && !controller->IsWaiting(); }));
        // The condition holds on the present frame, so the flow takes its first step on the next
        // one. The tests measure their delays from there.
        firstStep = Engine::Time::FrameCount() + 1;
    }
    // Frames until the call has gone out; false when it never did.
    bool Until(const CallRecorder& calls, const char* method, int count = 1, int limit = 2000)
    {
        // Counts calls since the recorder was created, so one that has already gone out satisfies
        // it at once. The default limit of 2000 frames is 500 s of game time.
        return FramesUntil([&] { return calls.Count(method) >= count; }, kFrame, limit);
    }

    int32_t firstStep = -1;
};

// Follows one level through all its states. In frames of 0.25 s the expected stretches are 12 for
// waiting, 12 from the introduction to the count-down, 9 for the count-down and 50 from the start
// of play to the level's end.
TEST_F(LevelFlowTest, OnADedicatedServerTheLevelWaitsIntroducesReadiesCountsPlaysAndEnds)
{
    CallRecorder calls;
    StartBattle(RuntimeType::server, R"("animationDuration": 1.0, "countDuration": 2.0, "gameDuration": 12)");
    EXPECT_EQ(roster->AiCount(), 2) << "two bots fill the two places";
    const int32_t init = firstStep;
    const auto seconds = [](int32_t frames) { return frames * static_cast<double>(kFrame); };

    // Each step waits its time, then advances on the next frame; the flow steps from its first frame.
    ASSERT_TRUE(Until(calls, "RpcGameStartClient"));
    EXPECT_DOUBLE_EQ(seconds(calls.Frame("RPCSetAllPlayerInfo") - init), 3.0) << "3 s of waiting";
    EXPECT_EQ(calls.Frame("RpcCameraAnimationClient"), calls.Frame("RPCSetAllPlayerInfo"));
    // Two steps lie between these calls, and each adds one frame for the advance: 1.75 s + 1.25 s
    // = 3 s.
    EXPECT_DOUBLE_EQ(seconds(calls.Frame("RpcCountClient") - calls.Frame("RpcCameraAnimationClient")),
                     (1.5 + kFrame) + (1.0 + kFrame))
        << "1.5 s of introduction, then animationDuration";
    EXPECT_DOUBLE_EQ(seconds(calls.Frame("RpcGameStartClient") - calls.Frame("RpcCountClient")), 2.0 + kFrame)
        << "countDuration";
    EXPECT_EQ(Timed()->playerGroupCalls, 1);
    EXPECT_EQ(Timed()->State(), GameState::Gaming);

    // The clock: the whole play time at the start, then once more than a second has passed, truncated.
    const std::vector<const CallRecorder::Call*> clock = calls.Of("RpcSyncGameTimeClient");
    // Only the call made at the start of play can exist yet, as the loop above stopped on the
    // frame of that start.
    ASSERT_EQ(clock.size(), 1u);
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*clock[0], 0), 12);
    ASSERT_TRUE(Until(calls, "RpcLevelOverClient"));
    const std::vector<const CallRecorder::Call*> ticks = calls.Of("RpcSyncGameTimeClient");
    ASSERT_GE(ticks.size(), 9u);
    // Four frames make exactly one second, which is not yet more than one, so the clock is sent on
    // the fifth: 12 - 1.25 = 10.75, truncated to 10. The same five frames separate the later
    // ticks.
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*ticks[1], 0), 10) << "10.75 s left";
    EXPECT_DOUBLE_EQ(seconds(ticks[2]->frame - ticks[1]->frame), 1.25);
    EXPECT_EQ(calls.Count("SetClientLast10S"), 1) << "told once, not on every frame of the last 11 s";
    EXPECT_DOUBLE_EQ(seconds(calls.Frame("RpcLevelOverClient") - calls.Frame("RpcGameStartClient")),
                     12.0 + 2 * kFrame)
        << "the time is up, then the level ends";
    EXPECT_EQ(Timed()->State(), GameState::Over);

    // A relaxed battle has one level: game over, and the server quits 5 s later.
    EXPECT_EQ(calls.Count("RpcGameOverClient"), 1);
    EXPECT_TRUE(controller->IsGameOver());
    const int32_t over = calls.Frame("RpcGameOverClient");
    // Stops two frames short of the 5 s, so a server that quits too early is caught before the
    // wait for the quit begins.
    Run(5.0f - 2 * kFrame);
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
    ASSERT_TRUE(FramesUntil([] { return Engine::Application::IsQuitRequested(); }));
    EXPECT_NEAR(seconds(Engine::Time::FrameCount() - over), 5.0, 2 * kFrame);
}

// The same flow on a host: no waiting, a one-frame introduction, and client handlers that run in
// this process, which is why the test can listen to the client events directly.
TEST_F(LevelFlowTest, OnAHostWaitingAndTheIntroductionPassAtOnceAndTheClientHandlersRunThere)
{
    CallRecorder calls;
    std::vector<int32_t> clock;
    int gameStarts = 0;
    const auto clockSubscription =
        GameEventAdapter::OnGameTimeSync.Add([&](int32_t left) { clock.push_back(left); });
    const auto startSubscription = GameEventAdapter::OnClientGameStart.Add([&] { ++gameStarts; });
    StartBattle(RuntimeType::host, R"("animationDuration": 1.0, "countDuration": 0.0, "gameDuration": 11)");
    const int32_t init = firstStep;
    ASSERT_TRUE(Until(calls, "RpcGameStartClient"));
    EXPECT_EQ(calls.Frame("RpcCameraAnimationClient"), init) << "no waiting on a host";
    // One frame is the introduction; the other five are the 1.0 s of animationDuration, four
    // frames, plus the frame of the advance.
    EXPECT_EQ(calls.Frame("RpcCountClient") - init, 1 + 5)
        << "the introduction passes on its first frame; Ready still waits animationDuration";
    EXPECT_EQ(calls.Frame("RpcGameStartClient"), calls.Frame("RpcCountClient") + 1)
        << "a count-down of 0 plays on the first Counting frame";
    EXPECT_EQ(gameStarts, 1) << "a host runs the client handler itself";

    // 9.99 s left gives 9.
    Engine::Time::SetMaximumDeltaTime(2.0f);
    // The maximum delta time was raised first, as a cap below 1.01 s would shorten this frame. One
    // long frame then takes the clock from 11 to 9.99, which shows that it truncates and does not
    // round to 10.
    Frames(1, 1.01f);
    ASSERT_EQ(clock.size(), 2u);
    EXPECT_EQ(clock[0], 11);
    EXPECT_EQ(clock[1], 9);
    Frames(1, kFrame);
    EXPECT_TRUE(Timed()->last10S) << "fewer than 11 s left";

    ASSERT_TRUE(Until(calls, "RpcGameOverClient"));
    // Longer than the 5 s after which the dedicated server in the test above quits.
    Run(8.0f);
    EXPECT_FALSE(Engine::Application::IsQuitRequested()) << "a host keeps running after game over";
    // The handlers capture local variables by reference, so they must be removed before the test
    // returns, or a later event would write to dead objects.
    GameEventAdapter::OnGameTimeSync.Remove(clockSubscription);
    GameEventAdapter::OnClientGameStart.Remove(startSubscription);
}

// The level's settlement is made to fail on purpose. The level must still reach Over, announce the
// game over once and leave the fault in the exception log.
TEST_F(LevelFlowTest, AFaultOfTheLevelEndStillEndsTheLevelAndIsLogged)
{
    CallRecorder calls;
    Testing::LogRecorder exceptions(Engine::LogKind::Exception);
    StartBattle(RuntimeType::server, R"("countDuration": 0.0, "gameDuration": 1, "settlementFails": true)");
    ASSERT_TRUE(Until(calls, "RpcLevelOverClient"));
    EXPECT_EQ(Timed()->State(), GameState::Over);
    EXPECT_EQ(calls.Count("RpcGameOverClient"), 1);
    bool logged = false;
    // Searches for a part of the line, so any text the log puts around the message does not
    // matter.
    for (const std::string& line : exceptions.Lines())
        logged = logged || line.find("settlement fault") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The answer counts bots as players: two at the start, and one after a bot is despawned and a
// frame has run.
TEST_F(LevelFlowTest, TheQueryAnswerFollowsTheMatch)
{
    StartBattle(RuntimeType::server, R"("gameDuration": 30)");
    ASSERT_NE(start->queryService(), nullptr);
    const QueryBody body = start->queryService()->Snapshot();
    EXPECT_EQ(body.Name, "Wobbly");
    EXPECT_EQ(body.Map, "timed_level");
    EXPECT_EQ(body.Players, 2);
    EXPECT_EQ(body.MaxPlayers, 2);
    bots.DeSpawnOneAI();
    Frames(1);
    EXPECT_EQ(start->queryService()->Snapshot().Players, 1);
}

// ---------------- level end: scores, ranks, texts, medals ----------------

class LevelResultTest : public Testing::BattleFixture
{
protected:
    // The base fixture is set up first, then the battle and the mode, and the flow last. This flow
    // is the test's own object, so the tests decide when its methods run.
    void SetUp() override
    {
        BattleFixture::SetUp();
        AppConfig::Instance()->IsTestOnly = true;
        Battle(RuntimeType::server);
        ASSERT_TRUE(controller->ModeController().Init(true));
        Engine::SceneObject* object = Engine::SceneObject::Create("LevelFlow");
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(2);
        flow = object->AddComponent<TimedGameFlow>();
    }
    // The profile is shared with the list it is put in, so a test sees what the flow writes to it.
    // The defaults let each test name just the values it depends on.
    static std::shared_ptr<PlayerBasicInfo> Profile(uint64_t uid, int32_t score = 0, int32_t group = -1)
    {
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = uid;
        profile->InnerScore = score;
        profile->BattleGroupId = group;
        return profile;
    }
    GameModeController& mode() { return controller->ModeController(); }

    TimedGameFlow* flow = nullptr;
};

// The losers give 1 + 3 + 4 = 8, so the winners go from 2 to 10 and from 0 to 8. The losers' own
// scores must stay as they were.
TEST_F(LevelResultTest, EachWinnerGainsOnePlusTheLosersScores)
{
    mode().WinnersInfo = {Profile(1, 2), Profile(2, 0)};
    mode().LosersInfo = {Profile(3, 3), Profile(4, 4)};
    flow->SetLevelScore();
    EXPECT_EQ(mode().WinnersInfo[0]->InnerScore, 10);
    EXPECT_EQ(mode().WinnersInfo[1]->InnerScore, 8);
    EXPECT_EQ(mode().LosersInfo[0]->InnerScore, 3);
}

// Checks both ways of ranking: first by position through winners and losers, then by groups.
TEST_F(LevelResultTest, RanksFollowTheListsOrTheGroupsSeen)
{
    mode().WinnersInfo = {Profile(1), Profile(2)};
    mode().LosersInfo = {Profile(3), Profile(4), Profile(5)};
    flow->SetGroupRank();
    std::vector<uint32_t> ranks;
    // The braces copy the lists but not the profiles behind the shared pointers, so the ranks read
    // here are those the flow has set.
    for (const auto& list : {mode().WinnersInfo, mode().LosersInfo})
        for (const auto& profile : list)
            ranks.push_back(profile->GroupRank);
    EXPECT_EQ(ranks, (std::vector<uint32_t>{1, 2, 3, 4, 5}));

    // Any type other than ErrorType switches to ranks by group. The winners' groups 2, 2, 0 give
    // 1, 1, 2, and the loser's group 1 is the third one met.
    flow->GroupType = GroupType::Four;
    mode().WinnersInfo = {Profile(1, 0, 2), Profile(2, 0, 2), Profile(3, 0, 0)};
    mode().LosersInfo = {Profile(4, 0, 1)};
    flow->SetGroupRank();
    EXPECT_EQ(mode().WinnersInfo[0]->GroupRank, 1u);
    EXPECT_EQ(mode().WinnersInfo[1]->GroupRank, 1u);
    EXPECT_EQ(mode().WinnersInfo[2]->GroupRank, 2u);
    EXPECT_EQ(mode().LosersInfo[0]->GroupRank, 3u);
}

TEST_F(LevelResultTest, TheEventLogTextsRankTheirEntry)
{
    // Group 0 with 5 has two higher scores and is third; group 1 with 9 has none above it. Ids 5
    // and -1 have no score and keep rank 1, and "x" counts as 0 against 2.
    const struct
    {
        int32_t group;
        const char* result;
        const char* text;
    } lost[] = {{0, "5:9:7", "3,5,9,7"},
                {5, "5:9:7", "1,5,9,7"},
                {1, "5:9:7", "1,5,9,7"},
                {-1, "4", "1,4"},
                {0, "x:2", "2,x,2"}};
    for (const auto& c : lost)
        EXPECT_EQ(CorvidGameFlowManager::LostBattleResultText(c.group, c.result), c.text)
            << c.result << " " << c.group;

    // Of the scores 10, 30, 20, 0, one is above team 2 and three are above team 3, hence ranks 2
    // and 4.
    std::vector<CompetitionPlayers> groups(4);
    const int32_t scores[] = {10, 30, 20, 0};
    for (int32_t i = 0; i < 4; ++i)
    {
        groups[static_cast<size_t>(i)].TeamData.BattleTeamId = i;
        groups[static_cast<size_t>(i)].TeamData.Scores = scores[i];
    }
    EXPECT_EQ(CorvidGameFlowManager::TeamScoreText(2, groups), "2,10,30,20,0");
    EXPECT_EQ(CorvidGameFlowManager::TeamScoreText(1, groups), "1,10,30,20,0");
    EXPECT_EQ(CorvidGameFlowManager::TeamScoreText(3, groups), "4,10,30,20,0");
    EXPECT_EQ(CorvidGameFlowManager::TeamScoreText(7, groups), "1,10,30,20,0") << "no such team: no rank";
}

// In the list text "|" parts the fields and "," ends a player. Both are dropped from the nick
// name, so "a|b,c" becomes "abc" and reading the text back yields the same name.
TEST_F(LevelResultTest, ThePlayerRecordListKeepsNoSeparatorInANickName)
{
    Testing::TestHuman* human = Testing::TestHuman::Join(5);
    human->PlayerWrap()->BasicInfo()->NickName = "a|b,c";
    human->PlayerWrap()->BasicInfo()->RoleId = 20;
    const std::string text = CorvidGameFlowManager::PlayerInfoListText({human});
    EXPECT_EQ(text, std::to_string(human->PlayerWrap()->UID()) + "|20|0|-1|-1|abc|2,");
    PlayerInfoList::Instance().InitPlayerList(text);
    EXPECT_EQ(PlayerInfoList::Instance().GetPlayerinfoByUID(human->PlayerWrap()->UID()).NickName, "abc");
}

// Scores 2, 5, 2, 5 put players 2 and 4 first. Within each score the earlier player stays ahead,
// which an unstable sort would not guarantee.
TEST_F(LevelResultTest, TheLosersAreSortedStablyByScore)
{
    mode().LosersInfo = {Profile(1, 2), Profile(2, 5), Profile(3, 2), Profile(4, 5)};
    flow->DoGameOver();
    std::vector<uint64_t> order;
    for (const auto& profile : mode().LosersInfo)
        order.push_back(profile->UID);
    EXPECT_EQ(order, (std::vector<uint64_t>{2, 4, 1, 3}));
    EXPECT_EQ(mode().EliminationPlayerList.size(), 4u) << "every loser is recorded as eliminated";
}

TEST_F(LevelResultTest, AGlobalMedalGoesToTheFirstHighestCountWithTheRecordedTimer)
{
    std::unique_ptr<Engine::AssetStore> content =
        std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
    FrameWork::ResourceLoader::SetAssetStore(content.get());
    // Clears any table loaded earlier, so the thresholds come from the store set just above.
    PlayerMedal::ResetMedalConfigurations();
    PlayerMedal::InitPlayerMedal()->Wait();
    ASSERT_GE(PlayerMedal::MedalConfigurations().size(), 4u);
    mode().GameMode = GameMode::GroupCompetition;
    // Rows 0 and 2 hold the thresholds of medals 1 and 3. Reading them from the table keeps the
    // test valid when the content's numbers change.
    const int32_t useItem = PlayerMedal::MedalConfigurations()[0].Value();
    const int32_t attack = PlayerMedal::MedalConfigurations()[2].Value();

    Testing::TestHuman* first = Testing::TestHuman::Join(2);
    Testing::TestHuman* second = Testing::TestHuman::Join(3);
    PlayerWrapper& a = *first->PlayerWrap();
    PlayerWrapper& b = *second->PlayerWrap();
    // Equal highest counts: the first keeps the medal.
    a.UseItemCount = b.UseItemCount = useItem + 1;
    // The first player's count is recorded with timer 2.0. The second player's equal count is not
    // higher, so that timer stays and 1.0 does not match it.
    a.UseItemTimer = 2.0f;
    b.UseItemTimer = 1.0f;
    // A later higher count with a larger timer than the one recorded: nobody.
    a.CharacterAttackCount = attack;
    // The first player records timer 1.0. The second raises the count by 2, but the smaller timer
    // stays recorded, so the first fails on the count and the second on the timer.
    a.CharacterAttackTimer = 1.0f;
    b.CharacterAttackCount = attack + 2;
    b.CharacterAttackTimer = 3.0f;
    flow->CalculateGlobalMedal();

    // Medals are kept per level, so the ids of all levels are joined into one list for the
    // comparison.
    const auto medals = [](const PlayerWrapper& record)
    {
        std::vector<uint32_t> ids;
        for (const auto& level : record.BasicInfo()->Medals.Medals())
            ids.insert(ids.end(), level.ids.begin(), level.ids.end());
        return ids;
    };
    EXPECT_EQ(medals(a), (std::vector<uint32_t>{1}));
    EXPECT_TRUE(medals(b).empty());
    PlayerMedal::ResetMedalConfigurations();
    // The loader holds a plain pointer to the store, which is destroyed when the test returns, so
    // the pointer is cleared first.
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
}

} // namespace
} // namespace Wobbly
