/*
 * Plays battles on the server runtime frame by frame and checks what the controller sends, in
 * which order and after how many seconds. A test sets up the configuration and writes its levels,
 * starts the battle with Battle(), then steps frames until a recorded call or a state appears. The
 * CallRecorder is created before Battle(), so the earliest calls are recorded too. Frame numbers
 * become seconds through kFrame, which lets the tests compare waiting times exactly.
 * LevelSuccessionTest builds on the first fixture for battles that run over several levels.
 */
#include "match/GameFlowController.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/loop/LogCapture.h"
#include "match/EliminateResultData.h"
#include "match/GameFlowTestSupport.h"
#include "match/IMatchMaking.h"
#include "match/ScriptedLobbyService.h"
#include "match/TeamResistResultData.h"
#include "net/objects/facade/RPCMethodCache.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "net/room/protocol/TypedBytes.h"
#include "net/room/wire/MessageWriter.h"

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetwork;
using Testing::CallRecorder;
using Testing::TestHuman;

// A quarter of a second is exact in binary, so sums of frames carry no rounding error and
// EXPECT_DOUBLE_EQ can be used on times: 36 frames are exactly 9 s. A step such as 0.1 would lose
// this.
constexpr float kFrame = 0.25f;

class BattleControllerTest : public Testing::BattleFixture
{
protected:
    // Correct only for frames that advance the clock by kFrame.
    static double Seconds(int32_t frames) { return frames * static_cast<double>(kFrame); }
    // Satisfied by count or more calls, since one frame can bring several. The result is false if
    // the calls never come, so tests wrap it in ASSERT_TRUE before they index into the recorded
    // calls.
    bool Until(const CallRecorder& calls, const char* method, int count = 1)
    {
        return FramesUntil([&] { return calls.Count(method) >= count; });
    }
    // The first argument of a call as text. A null call gives an empty string, so a missing call
    // fails the comparison instead of being dereferenced.
    static std::string Text(const CallRecorder::Call* call)
    {
        return call != nullptr ? CallRecorder::Argument<std::string>(*call, 0) : std::string();
    }
    // Counts over the whole roster, which still holds the players eliminated in earlier levels.
    int32_t Finished() const
    {
        int32_t count = 0;
        for (const PlayerManager::Entry& entry : roster->CachedPlayerDict())
            count += entry.wrapper->State() == PlayerState::Finished ? 1 : 0;
        return count;
    }
    // An elimination with bots over the levels elim_a .. elim_d (ids 11 .. 14), one per bucket; each
    // range is {players, winners}.
    static EliminationConfig Elimination(int32_t bots, std::array<BucketPlayerRange, 4> ranges)
    {
        EliminationConfig elimination;
        elimination.autoAddAI = true;
        elimination.aiNum = bots;
        elimination.bucketARange = ranges[0];
        elimination.bucketALevels = {EliminationLevel(11, "elim_a")};
        elimination.bucketBRange = ranges[1];
        elimination.bucketBLevels = {EliminationLevel(12, "elim_b")};
        elimination.bucketCRange = ranges[2];
        elimination.bucketCLevels = {EliminationLevel(13, "elim_c")};
        elimination.bucketDRange = ranges[3];
        elimination.bucketDLevels = {EliminationLevel(14, "elim_d")};
        return elimination;
    }
    // Keeps the order of the result. Who wins can differ from level to level, so a test that cares
    // only about the numbers has to sort the states first.
    static std::vector<int32_t> States(const EliminateResultData& result)
    {
        std::vector<int32_t> states;
        for (const EliminateData& entry : result.Data)
            states.push_back(entry.State);
        return states;
    }
};

// ---------------- waiting and bot fill ----------------

TEST_F(BattleControllerTest, BotsFillOnePerSecondAndAJoiningHumanTakesTheLastPlaceFromOne)
{
    // Ten places and at most six bots, so bots alone cannot fill the room and the battle stays in
    // its waiting phase until humans come.
    config().relaxConfig.relaxLevels = {RelaxLevel(1, "big_level", 10, 1, false)};
    config().relaxConfig.aiNum = 6;
    WriteLevel("big_level", R"("gameDuration": 60)");
    CallRecorder calls;
    Battle(RuntimeType::server);
    ASSERT_TRUE(FramesUntil([this] { return roster->AiCount() == 6; }));
    ASSERT_EQ(bots.spawnFrames.size(), 6u);
    // Compares neighbouring spawns, which must be exactly four frames apart; a total over all six
    // would hide two uneven gaps that cancel out.
    for (size_t i = 1; i < bots.spawnFrames.size(); ++i)
        EXPECT_DOUBLE_EQ(Seconds(bots.spawnFrames[i] - bots.spawnFrames[i - 1]), 1.0) << "one bot a second";
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*calls.Of("RpcSetPlayerNum").back(), 0), 6)
        << "every start is told to the clients";
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*calls.Of("RpcPlayerStateChanged").back(), 1),
              static_cast<int32_t>(PlayerState::Playing));
    // The uid goes as a signed 64-bit number: the wire has no unsigned integers, and a call it cannot
    // encode is never sent.
    const CallRecorder::Call& stateCall = *calls.Of("RpcPlayerStateChanged").back();
    EXPECT_NE(CallRecorder::Argument<int64_t>(stateCall, 0), 0);
    Corvid::Network::MessageWriter writer;
    EXPECT_TRUE(Corvid::Network::TypedBytes::Write(writer, stateCall.sent.arguments));

    for (int32_t actor = 2; actor <= 4; ++actor)
    {
        // PrepareAddRealUser() comes before each join: it says whether a human may still come in,
        // and makes a bot leave if a place is needed. Three humans beside six bots make nine of
        // ten, so no bot has to go yet.
        ASSERT_TRUE(controller->PrepareAddRealUser());
        TestHuman::Join(actor);
    }
    // Two seconds would be enough for two more bots at one a second, so a total that stays at nine
    // shows that the filling has stopped.
    Run(2.0f);
    EXPECT_EQ(bots.despawned, 0);
    EXPECT_EQ(roster->TotalPlaying(), 9) << "bots stop at six, one place stays for a human";
    EXPECT_TRUE(controller->IsWaiting());

    // The fourth human: one bot gives up its place, and a new bot takes the last one within a second.
    ASSERT_TRUE(controller->PrepareAddRealUser());
    // The place is freed before the human arrives: nine become eight, the human makes nine again,
    // and the seventh bot to be spawned takes the tenth place, which starts the battle.
    EXPECT_EQ(bots.despawned, 1);
    TestHuman::Join(5);
    const int32_t joined = Engine::Time::FrameCount();
    ASSERT_TRUE(FramesUntil([this] { return !controller->IsWaiting(); }));
    ASSERT_EQ(bots.spawned, 7);
    // An upper bound only, because the join can fall anywhere within the one-second rhythm of the
    // bots.
    EXPECT_LE(Seconds(bots.spawnFrames.back() - joined), 1.0);
    EXPECT_EQ(roster->UserCount(), 4);
    EXPECT_EQ(roster->AiCount(), 6);
    EXPECT_EQ(controller->ModeController().UserCountAtStart, 4);
    EXPECT_FALSE(CorvidNetwork::CurrentRoom()->IsOpen()) << "the room closes when the battle starts";
    EXPECT_FALSE(controller->PrepareAddRealUser()) << "no human joins after the waiting";
    EXPECT_FALSE(controller->CanAddNewPlayer());
}

// Bots are spawned by hand here, with the automatic filling switched off, so that the room can be
// full while the controller still waits.
TEST_F(BattleControllerTest, AHumanJoiningAFullWaitingRoomMakesTwoBotsLeave)
{
    config().relaxConfig.relaxLevels = {RelaxLevel(1, "big_level", 10, 1, false)};
    config().relaxConfig.autoAddAI = false;
    AppConfig::Instance()->IsTestOnly = true;
    Battle(RuntimeType::server);
    ASSERT_TRUE(controller->ModeController().Init(true));
    Frames(1);
    ASSERT_TRUE(controller->IsWaiting());
    // No level is written for this test, so the bots must be able to spawn without one.
    bots.requireLevel = false;
    // Two more attempts than there are places; the last two must have no effect.
    for (int i = 0; i < 12; ++i)
        bots.SpawnAI();
    EXPECT_EQ(roster->TotalPlaying(), 10) << "no bot beyond the battle's places";
    EXPECT_FALSE(controller->CanAddNewPlayer());
    ASSERT_TRUE(controller->PrepareAddRealUser());
    // From ten to eight: with the human there will be nine, so one place is still open after the
    // join. In a room with a free place, as in the test before, only one bot leaves.
    EXPECT_EQ(bots.despawned, 2);
    EXPECT_EQ(roster->TotalPlaying(), 8);

    // Ten humans: no eleventh.
    while (bots.DeSpawnOneAI())
    {
    }
    // Actors 2 to 11 are ten humans and fill all the places. The bots have been removed before, so
    // none is left to give up its place and the next human is refused.
    for (int32_t actor = 2; actor < 12; ++actor)
        TestHuman::Join(actor);
    EXPECT_FALSE(controller->PrepareAddRealUser());
}

// A matchmaker that gives the match properties, takes a backfill and ends it when told.
class FakeMatchMaking : public IMatchMaking
{
public:
    // Answers inside the call, so the controller gets its match properties without a frame in
    // between.
    void InitAndGetMatchProps(std::function<void(bool)> callback) override { callback(true); }
    BackFillMatchProp backFillmatchProp() const override { return {}; }
    void StartPollBackFill(int32_t playerCount, std::function<void(bool)> callback) override
    {
        asked = playerCount;
        // Keeps the callback instead of calling it. A non-null end tells the test that the
        // backfill has started, and calling it later ends the backfill at a moment the test
        // chooses.
        end = std::move(callback);
    }
    // Only counts. Being told to stop does not end the backfill here; that takes a call of end,
    // and the test checks the time between the two.
    void StopPollBackFill() override { ++stops; }

    int32_t asked = 0;
    int stops = 0;
    std::function<void(bool)> end;
};

// Goes through the three phases of a backfill: running, timed out but not yet ended, and ended.
// The room may hold nine players in the first two and ten only in the last.
TEST_F(BattleControllerTest, ABackfillKeepsAPlaceForAHumanUntilItEndsThenBotsFillTheRoom)
{
    config().relaxConfig.relaxLevels = {RelaxLevel(1, "big_level", 10, 1, false)};
    config().matchMakingConfig.enableMatchMaking = true;
    config().matchMakingConfig.backfill_timeout = 20;
    WriteLevel("big_level", R"("gameDuration": 60)");
    FakeMatchMaking matchMaking;
    Battle(RuntimeType::server);
    controller->SetMatchMaking(&matchMaking);
    ASSERT_TRUE(FramesUntil([&] { return matchMaking.end != nullptr; }));
    EXPECT_EQ(matchMaking.asked, 10);

    // Bots come at random once the level is there (about one every 2 s) and never take the last place
    // while the backfill runs.
    Run(19.0f);
    // An upper bound, since the bots arrive at random. 19 s is still short of the 20 s time-out,
    // so no stop may have been sent.
    EXPECT_LE(roster->TotalPlaying(), 9);
    EXPECT_EQ(matchMaking.stops, 0);
    // Timed out after 20 s: the matchmaker is told to stop, and every step adds a bot up to that place.
    // Bots need the level, which comes over the room's loopback link: on a loaded machine it can come
    // only after the time-out, so the wait is bounded by the default frame limit, not by the bots' pace.
    // Their random arrivals can fill the nine places before the time-out too, so the wait is for both.
    ASSERT_TRUE(FramesUntil([&] { return matchMaking.stops >= 1 && roster->TotalPlaying() == 9; }, kFrame));
    // Time in which a tenth player would show up if the time-out alone released the last place.
    Run(2.0f);
    EXPECT_EQ(roster->TotalPlaying(), 9) << "the backfill has not ended yet";
    EXPECT_TRUE(controller->IsWaiting());
    // The backfill ends (without success): bots fill the room and the battle starts.
    matchMaking.end(false);
    ASSERT_TRUE(FramesUntil([this] { return !controller->IsWaiting(); }, kFrame, 20));
    // No human has joined, so all ten places go to bots. The false passed to end does not keep the
    // battle from starting.
    EXPECT_EQ(roster->AiCount(), 10);
}

// ---------------- level succession, results and game over ----------------

class LevelSuccessionTest : public BattleControllerTest
{
protected:
    void SetUp() override
    {
        BattleControllerTest::SetUp();
        // The server loads this scene between two levels, so it has to exist before a battle gets
        // that far.
        WriteEmptyScene(GameFlowController::kLevelWaitingScene);
    }
    void EndsAfterTheFirstLevel(int32_t winners, const char* said);
};

// Four bots play two levels. Two winners and two losers in the first let the elimination go on; a
// single winner in the second ends it.
TEST_F(LevelSuccessionTest, AnEliminationGoesOnWithTwoWinnersAndEndsWithOne)
{
    config().gameMode = GameMode::Elimination;
    EliminationConfig elimination = Elimination(4, {BucketPlayerRange{4, 3}, BucketPlayerRange{2, 2},
                                                    BucketPlayerRange{3, 3}, BucketPlayerRange{2, 1}});
    elimination.levelSwitchWaiting = 5;
    elimination.waitingTimePerPlayer = 2.0f;
    config().eliminationConfig = elimination;
    // No countdown and one second of play, so that nearly all the time the test steps through is
    // the waiting between levels.
    const char* quick = R"("countDuration": 0.0, "gameDuration": 1)";
    WriteLevel("elim_a", quick);
    WriteLevel("elim_d", quick, 3);
    CallRecorder calls;
    Battle(RuntimeType::server);

    // Level A: two of four win; the other two leave the battle.
    ASSERT_TRUE(Until(calls, "RpcLevelOverClient"));
    std::optional<EliminateResultData> first =
        EliminateResultData::Parse(Text(calls.Of("RpcLevelOverClient")[0]));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->IsFinal);
    ASSERT_EQ(first->Data.size(), 4u);
    // Compared without sorting. State 0 marks a winner and 1 a player who lost in this very level.
    EXPECT_EQ(States(*first), (std::vector<int32_t>{0, 0, 1, 1}));
    EXPECT_EQ(calls.Count("RpcGameOverClient"), 0);

    // The switch waits levelSwitchWaiting + waitingTimePerPlayer per loser, then 8 s before the load.
    ASSERT_TRUE(Until(calls, "RpcLoadScene"));
    EXPECT_EQ(Text(calls.Of("RpcBeforeLoadScene")[0]), "elim_d");
    // The result goes out and the wait starts in the same HandleGameOverPart2() call, so the gap
    // is exactly 9 s, or 36 frames.
    EXPECT_DOUBLE_EQ(Seconds(calls.Frame("RpcBeforeLoadScene") - calls.Frame("RpcLevelOverClient")),
                     5.0 + 2 * 2.0);
    EXPECT_DOUBLE_EQ(Seconds(calls.Frame("RpcLoadScene") - calls.Frame("RpcBeforeLoadScene")), 8.0);
    const CallRecorder::Call* players = calls.Of("UpdatePlayerNum")[0];
    // Two players are left in the battle, and one of them can win the level to come.
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*players, 0), 2);
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*players, 1), 1);
    const CallRecorder::Call* load = calls.Of("RpcLoadScene")[0];
    EXPECT_EQ(CallRecorder::Argument<std::string>(*load, 0), "elim_d");
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*load, 1), 14);
    EXPECT_EQ(controller->RoundCount(), 2);

    // Level D: the losers of A stay hidden and finished; one winner of two ends the battle.
    ASSERT_TRUE(FramesUntil([this] { return Timed() != nullptr && Timed()->IsInitCompleted(); }));
    // The two losers of the first level; nobody has finished the second one yet.
    EXPECT_EQ(Finished(), 2);
    ASSERT_TRUE(Until(calls, "RpcGameOverClient"));
    EXPECT_EQ(calls.Count("RpcLevelOverClient"), 2);
    std::optional<EliminateResultData> last =
        EliminateResultData::Parse(Text(calls.Of("RpcLevelOverClient")[1]));
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->IsFinal);
    // Sorted because either of the two remaining players may win: one winner, one new loser, and
    // two with state 2, who were out before this level.
    std::vector<int32_t> states = States(*last);
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 2, 2}));
    // All but the winner are on the list, two from the first level and one from the second.
    EXPECT_EQ(controller->ModeController().EliminationPlayerList.size(), 3u);
    ASSERT_TRUE(FramesUntil([] { return Engine::Application::IsQuitRequested(); }));
}

// Six bots go down to three, two and one. The set of eliminated uids grows with each level, and
// the test checks that nobody in it comes back.
TEST_F(LevelSuccessionTest, AThreeLevelEliminationWaitsForItsLosersAndKeepsTheEliminatedOutForGood)
{
    config().gameMode = GameMode::Elimination;
    // Six play level A and three qualify; three play B and two qualify; two play the grouped C for one.
    EliminationConfig elimination = Elimination(6, {BucketPlayerRange{6, 5}, BucketPlayerRange{3, 3},
                                                    BucketPlayerRange{2, 2}, BucketPlayerRange{1, 1}});
    elimination.levelSwitchWaiting = 5;
    elimination.waitingTimePerPlayer = 2.0f;
    config().eliminationConfig = elimination;
    const char* quick = R"("countDuration": 0.0, "gameDuration": 1)";
    WriteLevel("elim_a", quick);
    WriteLevel("elim_b", quick, 3);
    WriteLevel("elim_c", quick, 4);
    CallRecorder calls;
    Battle(RuntimeType::server);

    // Three losers: 5 s + 2 s each before the next level is named, 8 s more before it loads.
    ASSERT_TRUE(Until(calls, "RpcLoadScene"));
    // Three losers: 5 + 3 * 2 = 11 s.
    EXPECT_DOUBLE_EQ(Seconds(calls.Frame("RpcBeforeLoadScene") - calls.Frame("RpcLevelOverClient")), 11.0);
    EXPECT_DOUBLE_EQ(Seconds(calls.Frame("RpcLoadScene") - calls.Frame("RpcBeforeLoadScene")), 8.0);
    EXPECT_EQ(Text(calls.Of("RpcBeforeLoadScene")[0]), "elim_b");
    std::optional<EliminateResultData> first =
        EliminateResultData::Parse(Text(calls.Of("RpcLevelOverClient")[0]));
    ASSERT_TRUE(first);
    // Collected from the first result and extended after each later level, so it holds those who
    // were out before the level being checked.
    std::set<uint64_t> out;
    for (const EliminateData& entry : first->Data)
        if (entry.State != 0)
            out.insert(entry.PlayerData.UID);
    ASSERT_EQ(out.size(), 3u);

    // In every later level the eliminated stay finished and hidden: no start point, no character shown.
    const auto eliminatedShown = [this, &out]
    {
        // Counts violations rather than players: an eliminated player adds one if not finished and
        // one if the character is active. Zero therefore proves both conditions for everyone in
        // the set. A missing character counts as hidden.
        int shown = 0;
        for (const PlayerManager::Entry& entry : roster->CachedPlayerDict())
        {
            PlayerBase* character = entry.wrapper->InnerPlayer();
            if (out.count(entry.uid) == 0)
                continue;
            shown += entry.wrapper->State() != PlayerState::Finished ? 1 : 0;
            shown += character != nullptr && character->GetSceneObject()->ActiveSelf() ? 1 : 0;
        }
        return shown;
    };
    for (const char* scene : {"elim_b", "elim_c"})
    {
        // Waits for the scene name as well as the state. Between levels the name changes before
        // the new scene loads, so neither condition alone shows that the new level is being
        // played.
        ASSERT_TRUE(FramesUntil(
            [this, scene]
            {
                return Timed() != nullptr && Timed()->IsInitCompleted() &&
                       controller->ModeController().CurrentSceneName == scene &&
                       Timed()->State() == GameState::Gaming;
            }))
            << scene;
        EXPECT_EQ(eliminatedShown(), 0) << scene;
        EXPECT_EQ(roster->PlayingPlayerList().size(), std::string(scene) == "elim_b" ? 3u : 2u) << scene;
        const CallRecorder::Call* players = calls.Of("UpdatePlayerNum").back();
        EXPECT_EQ(CallRecorder::Argument<int32_t>(*players, 0), std::string(scene) == "elim_b" ? 3 : 2);
        for (PlayerBase* character : roster->PlayingPlayerList())
            EXPECT_EQ(out.count(character->PlayerWrap()->UID()), 0u) << "an eliminated plays in " << scene;
        // The level's losers join the eliminated once it ends.
        const size_t before = calls.Count("RpcLevelOverClient");
        // One more than were counted during play, so the wait ends with the result of this level
        // and not with an earlier one.
        ASSERT_TRUE(Until(calls, "RpcLevelOverClient", static_cast<int>(before) + 1));
        std::optional<EliminateResultData> result =
            EliminateResultData::Parse(Text(calls.Of("RpcLevelOverClient").back()));
        ASSERT_TRUE(result);
        for (const EliminateData& entry : result->Data)
        {
            // A player from an earlier level must now have state 2. A new loser has state 1 and
            // joins the set, so the next round of the loop expects state 2 for that player as
            // well.
            if (out.count(entry.PlayerData.UID) != 0)
                EXPECT_EQ(entry.State, 2) << "eliminated earlier, in " << scene;
            else if (entry.State != 0)
                out.insert(entry.PlayerData.UID);
        }
        EXPECT_EQ(result->IsFinal, std::string(scene) == "elim_c") << scene;
    }
    ASSERT_TRUE(Until(calls, "RpcGameOverClient"));
    EXPECT_EQ(calls.Count("RpcLevelOverClient"), 3);
    // Three, then one, then one: five of six are out and one winner remains.
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(controller->ModeController().EliminationPlayerList.size(), 5u);
    EXPECT_EQ(controller->RoundCount(), 3);
}

// Four play an elimination level that names `winners` of them; the battle must end after it.
void LevelSuccessionTest::EndsAfterTheFirstLevel(int32_t winners, const char* said)
{
    config().gameMode = GameMode::Elimination;
    EliminationConfig elimination = Elimination(4, {BucketPlayerRange{4, 3}, BucketPlayerRange{2, 2},
                                                    BucketPlayerRange{3, 3}, BucketPlayerRange{2, 1}});
    // No switch wait, so a next level would be announced soon if the controller wrongly went on.
    elimination.levelSwitchWaiting = 0;
    config().eliminationConfig = elimination;
    // Adds the number of winners to the level's settings, so that the test and not the course of
    // play decides how many win.
    WriteLevel("elim_a", std::string(R"("countDuration": 0.0, "gameDuration": 1, "winners": )") +
                             std::to_string(winners));
    // Started before the battle, because the expected error is logged when the level ends, before
    // RpcGameOverClient arrives.
    Engine::LogCapture log;
    CallRecorder calls;
    Battle(RuntimeType::server);
    ASSERT_TRUE(Until(calls, "RpcGameOverClient"));
    EXPECT_EQ(calls.Count("RpcLevelOverClient"), 1);
    // No next level was announced. The result must also say that it is final: IsFinal and the
    // decision to stop both come from EliminationGoesOn(), once silently and once with the logged
    // reason.
    EXPECT_EQ(calls.Count("RpcBeforeLoadScene"), 0);
    std::optional<EliminateResultData> result =
        EliminateResultData::Parse(Text(calls.Of("RpcLevelOverClient")[0]));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsFinal);
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error, said));
    ASSERT_TRUE(FramesUntil([] { return Engine::Application::IsQuitRequested(); }));
}

TEST_F(LevelSuccessionTest, AnEliminationLevelWithoutAWinnerEndsTheBattle)
{
    EndsAfterTheFirstLevel(0, "ended with no winner");
}

TEST_F(LevelSuccessionTest, AnEliminationLevelWithoutALoserEndsTheBattleRatherThanReplayingItForEver)
{
    // All four win, which leaves no loser. Without this end the same four would meet again in the
    // next level.
    EndsAfterTheFirstLevel(4, "decided no loser among its 4 players");
}

// Plays all three rounds with four bots, then holds back the lobby's answer to show that the
// server does not quit while the report is open.
TEST_F(LevelSuccessionTest, AGroupCompetitionPlaysItsThreeLevelsThenReportsAndQuitsOnceTheReportIsSettled)
{
    config().gameMode = GameMode::GroupCompetition;
    GroupCompetitionConfig& competition = config().competitionConfig;
    // A fixed list makes the order of the levels certain, so the test can name the id it expects
    // for each load.
    competition.useFixList = true;
    competition.fixList = {21, 22, 23};
    competition.competitionLevels = {GroupCompetitionLevel(21, "team_1"), GroupCompetitionLevel(22, "team_2"),
                                     GroupCompetitionLevel(23, "team_3")};
    competition.playerNum = 4;
    competition.autoAddAI = true;
    competition.aiNum = 4;
    competition.levelSwitchWaiting = 0;
    // The delay between the end of a level and its result, spent in DelayedGameOverPart2().
    competition.battleSettlementSingleDisplayTime = 1.0f;
    competition.teammatesPreviewTime = 1.0f;
    competition.teammatesPreviewLoadingTime = 0.0f;
    const char* quick = R"("countDuration": 0.0, "gameDuration": 1)";
    WriteLevel("team_1", quick, 2);
    WriteLevel("team_2", quick, 3);
    WriteLevel("team_3", quick, 4);
    ScriptedLobbyService lobby;
    // The lobby keeps the report without answering, which leaves it unsettled until
    // AnswerPending().
    lobby.autoAnswer = false;
    CallRecorder calls;
    Battle(RuntimeType::server, &lobby);

    ASSERT_TRUE(Until(calls, "RpcGameOverClient"));
    const std::vector<const CallRecorder::Call*> results = calls.Of("RpcLevelOverClient");
    ASSERT_EQ(results.size(), 3u);
    for (size_t level = 0; level < 3; ++level)
    {
        std::optional<TeamResistResultData> result = TeamResistResultData::Parse(Text(results[level]));
        ASSERT_TRUE(result) << level;
        // Rounds 1, 2 and 3, of which only the third is final. A result built after the step to
        // the next level would already be one too high.
        EXPECT_EQ(result->RoundCount, static_cast<int32_t>(level + 1));
        EXPECT_EQ(result->IsFinal, level == 2);
        EXPECT_EQ(result->Data.size(), 4u);
    }
    EXPECT_EQ(calls.Count("ClientHideTeamMatesPreviewAndShowLoading"), 1) << "the preview of round 1 only";
    // Three levels have two changes between them, hence two loads and two messages after loading;
    // the second load is the third level, id 23.
    EXPECT_EQ(calls.Count("RpcPostLoadScene"), 2);
    ASSERT_EQ(calls.Count("RpcLoadScene"), 2);
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*calls.Of("RpcLoadScene")[1], 1), 23);

    // The report: the best team wins, the others lose; the server waits for its outcome.
    ASSERT_EQ(lobby.finishes.size(), 1u);
    // Four bots, each reported exactly once, either as a winner or as a loser.
    EXPECT_EQ(lobby.finishes[0].winners.size() + lobby.finishes[0].losers.size(), 4u);
    const int32_t over = calls.Frame("RpcGameOverClient");
    // Eight seconds without an answer must lead neither to a quit nor to a settled report. The
    // time has to stay below the controller's own limit, after which it quits without an outcome.
    Run(8.0f);
    EXPECT_FALSE(Engine::Application::IsQuitRequested()) << "the report has not come back";
    EXPECT_FALSE(controller->IsReportSettled());
    lobby.AnswerPending();
    ASSERT_TRUE(FramesUntil([] { return Engine::Application::IsQuitRequested(); }));
    EXPECT_TRUE(controller->IsReportSettled());
    EXPECT_GT(Seconds(Engine::Time::FrameCount() - over), 8.0);
}

// ---------------- players who leave, standings ----------------

TEST_F(BattleControllerTest, ALeavingPlayerEndsWithTheAppraisalCAndCountsAsEliminatedOnlyOnceThePlayHasBegun)
{
    config().gameMode = GameMode::Elimination;
    EliminationConfig elimination = Elimination(3, {BucketPlayerRange{4, 3}, BucketPlayerRange{2, 2},
                                                    BucketPlayerRange{3, 3}, BucketPlayerRange{2, 1}});
    config().eliminationConfig = elimination;
    // A long level, so that it cannot end by itself while the test lets the player leave.
    WriteLevel("elim_a", R"("countDuration": 0.0, "gameDuration": 60)");
    Battle(RuntimeType::server);
    ASSERT_TRUE(FramesUntil([this] { return Timed() != nullptr; }));
    ASSERT_TRUE(controller->PrepareAddRealUser());
    TestHuman* human = TestHuman::Join(2);
    // Stands for the human through the same actor number, 2. The handler is called directly, so
    // the human stays in the roster and can leave a second time once play has begun.
    Corvid::Network::Player leaver("leaver", 2, false);
    controller->OnPlayerLeftRoomServer(&leaver);
    // A missing appraisal becomes an empty string and fails the comparison instead of throwing.
    EXPECT_EQ(human->PlayerWrap()->BasicInfo()->GameAppraise.value_or(""), "C");
    EXPECT_TRUE(controller->ModeController().EliminationPlayerList.empty()) << "a leave while waiting";

    // The same leave is repeated in the other state, so the difference between an empty list and
    // one entry comes from the state of the level alone.
    ASSERT_TRUE(FramesUntil([this] { return Timed()->State() == GameState::Gaming; }));
    controller->OnPlayerLeftRoomServer(&leaver);
    ASSERT_EQ(controller->ModeController().EliminationPlayerList.size(), 1u) << "a leave during play";
    EXPECT_EQ(controller->ModeController().EliminationPlayerList[0]->UID, human->PlayerWrap()->UID());
    EXPECT_TRUE(controller->ModeController().EliminationGainedReward(human->PlayerWrap()->UID()));
}

TEST_F(BattleControllerTest, TheEliminationStandingsGoOnlyToTheParticipantThatAsked)
{
    CallRecorder calls;
    Battle(RuntimeType::server);
    // The answer needs a room: the asker is looked up among its players, and the local actor
    // number is used as the asker.
    ASSERT_TRUE(FramesUntil([] { return CorvidNetwork::InRoom(); }));
    const int32_t self = CorvidNetwork::LocalActorNumber();
    controller->RequestQuitEliminateDataServer(self);
    ASSERT_EQ(calls.Count("RequestQuitEliminateDataClient"), 1);
    EXPECT_EQ(calls.Of("RequestQuitEliminateDataClient")[0]->sent.targetActor, self) << "to the asker alone";
    controller->RequestQuitEliminateDataServer(self);
    // No participant has number 42, so this is refused for a different reason than the repeat
    // before it; both add to the same counter.
    controller->RequestQuitEliminateDataServer(42);
    EXPECT_EQ(calls.Count("RequestQuitEliminateDataClient"), 1);
    EXPECT_EQ(controller->RefusedStandingsRequests(), 2) << "too soon, and no such participant";
    // One frame more than a second, to be past the interval between two answers to the same actor.
    Run(1.0f + kFrame);
    controller->RequestQuitEliminateDataServer(self);
    EXPECT_EQ(calls.Count("RequestQuitEliminateDataClient"), 2);

    // A phone that asks twice before the answer hears it once, through the later callback.
    std::vector<std::string> heard;
    controller->RequestQuitEliminateData([&](const std::string&) { heard.push_back("first"); });
    controller->RequestQuitEliminateData([&](const std::string& text) { heard.push_back("second " + text); });
    // Delivers the answer by hand. The first callback was replaced by the second, and the second
    // is cleared once called, so the text "again" reaches nobody.
    controller->RequestQuitEliminateDataClient("standings");
    controller->RequestQuitEliminateDataClient("again");
    EXPECT_EQ(heard, (std::vector<std::string>{"second standings"}));

    // A phone's request naming another participant is answered to the phone.
    for (const int32_t phone : {2, 3})
        CorvidNetwork::CurrentRoom()->StorePlayer(
            std::make_shared<Corvid::Network::Player>("phone" + std::to_string(phone), phone, false));
    Run(1.0f + kFrame);
    // Phone 2 names another phone, the server itself and a number that is not in the room. All
    // three must be answered to phone 2, since the sender replaces the argument before the lookup.
    for (const int32_t named : {3, self, 42})
    {
        // Built by hand as it would arrive from the network, because only a received call carries
        // a sender; the direct calls above are judged by their argument.
        Corvid::Network::NetworkRpcEvent call;
        call.ViewId = controller->ControllerView()->ViewID();
        call.SenderActorNr = 2;
        call.MethodHashCode =
            Corvid::Network::RPCMethodCache::GetStableHashCode("RequestQuitEliminateDataServer");
        call.Parameters =
            Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(named)}});
        const int before = calls.Count("RequestQuitEliminateDataClient");
        CorvidNetwork::ExecuteRpc(call, true);
        ASSERT_EQ(calls.Count("RequestQuitEliminateDataClient"), before + 1) << named;
        EXPECT_EQ(calls.Of("RequestQuitEliminateDataClient").back()->sent.targetActor, 2) << named;
        // The three requests count as the same asker whatever they name, so each has to wait out
        // the interval or the next would be refused.
        Run(1.0f + kFrame);
    }
}

} // namespace
} // namespace Wobbly
