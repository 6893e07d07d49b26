/*
 * Plays survival levels frame by frame in a test world and checks who ends up in the winner and
 * loser lists, in what order, and which client calls went out. Most tests write a level, start it,
 * report characters through the same calls the server gear uses, and run on until the level is
 * over. The pass-the-bomb tests let real gear make the reports instead, and the last test swaps in
 * a recording presentation to watch the level 9 camera. Static hooks, lists and stores outlive a
 * single test, so the tests that touch them put them back.
 */
#include "modes/race/CorvidGameFlowManager_Survive.h"

#include "framework/loading/ResourceLoader.h"
#include "gear/modes/party/BombCreatorLevel24.h"
#include "gear/modes/party/BombInLevel24.h"
#include "match/common/GameEventAdapter.h"
#include "modes/race/EliminationServices.h"
#include "modes/race/LevelFlowTestSupport.h"
#include "net/room/model/Player.h"
#include "player/roster/PlayerAppraisesConfig.h"
#include "player/roster/PlayerMedal.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

constexpr int32_t kSurviveBit = 64;

class SurviveTest : public LevelFlowFixture
{
protected:
    // The fields argument is a raw JSON fragment for the flow component, so a test can override
    // single fields such as gameDuration. The players and winners fix the quota: 5 and 2 give 3.
    void Write(int32_t players, int32_t winners, const std::string& fields = R"("gameDuration": 60)",
               uint16_t sceneId = 9, const std::string& type = CorvidGameFlowManager_Survive::TypeName)
    {
        WriteFlowLevel(type, kSurviveBit, players, winners, fields, "", sceneId);
    }
    CorvidGameFlowManager_Survive* Survive() const { return FlowAs<CorvidGameFlowManager_Survive>(); }
    // Every uid of the roster is in exactly one of the result lists.
    void ExpectEachListedOnce()
    {
        const std::vector<uint64_t> winners = Winners(), losers = Losers();
        // The sum is 0 for someone missing and 2 for someone in both lists. The size check below
        // also catches a uid entered twice in the same list.
        for (PlayerBase* character : racers)
            EXPECT_EQ(Contains(winners, Uid(character)) + Contains(losers, Uid(character)), 1)
                << "uid " << Uid(character);
        EXPECT_EQ(winners.size() + losers.size(), racers.size());
    }
};

TEST_F(SurviveTest, TheQuotaEndsTheLevelNextFrameAndLaterReportsAreIgnored)
{
    CallRecorder calls;
    Write(5, 2);
    StartLevel();
    PlayerBase *a = racers[0], *b = racers[1], *c = racers[2];
    // The two who will survive stand at different depths, in the reverse of the expected order, so
    // the result cannot come from roster order alone.
    PlaceAt(racers[3], 4.0f);
    PlaceAt(racers[4], 9.0f);
    Survive()->KillPlayer(*a);
    // Moving the clock on between the first and second report gives them different times. The
    // second and third then share a frame, which fills the quota before Flow is asked again.
    Frames(2, kFrame);
    const float second = Survive()->GameTimeTick();
    Survive()->KillPlayer(*b);
    Survive()->KillPlayer(*c);
    EXPECT_EQ(Survive()->_loserCount, 3) << "the quota is 5 - 2";
    Survive()->KillPlayer(*racers[3]);
    Survive()->KillPlayerData(*racers[3]);
    EXPECT_EQ(Survive()->_loserCount, 3) << "past the quota reports are ignored";
    EXPECT_EQ(calls.Count("RpcOnPlayerKilledClient"), 3);
    EXPECT_EQ(calls.Count("RpcSetCamera"), 0);
    // Index 1 is the second call sent, and its only checked argument is the view id of the
    // character taken out second.
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*calls.Of("RpcOnPlayerKilledClient")[1], 0), b->ViewId());
    // An empty optional does not equal 0.0, so this also proves that a time was recorded at the
    // first instant of play.
    EXPECT_EQ(Survive()->SurvivalDuration(Uid(a)), 0.0f);
    EXPECT_EQ(Survive()->SurvivalDuration(Uid(b)), second);
    EXPECT_EQ(b->PlayerWrap()->State(), PlayerState::Finished);
    EXPECT_FALSE(b->GetSceneObject()->ActiveSelf());
    // The quota is full, but Flow has not been asked since, so the state changes only in the frame
    // that follows.
    EXPECT_EQ(Survive()->State(), GameState::Gaming);
    Frames(1, kFrame);
    EXPECT_EQ(Survive()->State(), GameState::Ending);
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(Winners(), (std::vector<uint64_t>{Uid(racers[4]), Uid(racers[3])})) << "furthest z first";
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{Uid(c), Uid(b), Uid(a)})) << "the last out first";
    // The mark is given in the relax mode only, and to the front of the list after it was
    // reversed, here the one at z 9.
    EXPECT_TRUE(controller->ModeController().WinnersInfo[0]->IsMvpOrSvp);
    ExpectEachListedOnce();
}

TEST_F(SurviveTest, ReportsOutsidePlayOrForACharacterWithoutViewChangeNothing)
{
    CallRecorder calls;
    // The animation time keeps the level in its intro long enough to report before play begins.
    Write(3, 1, R"("gameDuration": 60, "animationDuration": 1.0)");
    UntilIntro();
    ASSERT_NE(Survive()->State(), GameState::Gaming);
    Survive()->KillPlayer(*racers[0]);
    Survive()->KillPlayerData(*racers[0]);
    ASSERT_TRUE(FramesUntil([this] { return Survive()->State() == GameState::Gaming; }, kFrame));
    // Without its view a character has no id to send to the clients, so Reportable refuses it even
    // though play is now under way.
    Engine::Object::DestroyImmediate(racers[1]->View());
    Survive()->KillPlayer(*racers[1]);
    Survive()->KillPlayerData(*racers[1]);
    EXPECT_EQ(Survive()->_loserCount, 0);
    EXPECT_TRUE(Losers().empty());
    EXPECT_EQ(calls.Count("RpcOnPlayerKilledClient") + calls.Count("RpcSetCamera"), 0);
    EXPECT_EQ(racers[0]->PlayerWrap()->State(), PlayerState::Playing);
}

TEST_F(SurviveTest, WinnersFillingTheRosterEndTheFirstFrameOfPlayWithEveryoneAWinner)
{
    // Three winning places for three characters satisfy the roster test in Flow, so neither a
    // report nor the clock is needed.
    Write(3, 3);
    UntilIntro();
    ASSERT_TRUE(FramesUntil([this] { return Survive()->State() == GameState::Gaming; }, kFrame));
    Frames(1, kFrame);
    EXPECT_EQ(Survive()->State(), GameState::Ending) << "the first end test of play ends it";
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(Winners().size(), 3u);
    EXPECT_TRUE(Losers().empty());
}

TEST_F(SurviveTest, LeaversAloneReachTheQuotaAndAreListedOnce)
{
    // With 3 players and 1 winning place the quota is 2, so the two humans who leave fill it and
    // the remaining character wins.
    Write(3, 1);
    Battle(RuntimeType::server);
    ASSERT_TRUE(FramesUntil([this] { return Survive() != nullptr; }, kFrame));
    TestHuman* first = TestHuman::Join(7);
    TestHuman* second = TestHuman::Join(8);
    ASSERT_TRUE(FramesUntil([this] { return Survive()->State() == GameState::Gaming; }, kFrame));
    GiveViews();
    // The uids are read while the characters exist, because both objects are destroyed before the
    // lists are compared.
    const uint64_t one = Uid(first), two = Uid(second);
    // Actor 7 is announced twice while its character object still exists. Counting both notices
    // would give 3 instead of 2.
    for (int32_t actor : {7, 7, 8})
    {
        const auto participant = std::make_shared<Corvid::Network::Player>("leaver", actor, false);
        Survive()->PlayerLeftRoom(participant.get());
    }
    EXPECT_EQ(Survive()->_loserCount, 2) << "a repeated notice counts once";
    Engine::Object::DestroyImmediate(first->GetSceneObject());
    Engine::Object::DestroyImmediate(second->GetSceneObject());
    Frames(1, kFrame);
    EXPECT_GE(Survive()->State(), GameState::Ending);
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{two, one}));
    EXPECT_EQ(Winners().size(), 1u);
}

TEST_F(SurviveTest, BombCarriersLoseAtTheExplosionWithoutCountingAndAreNoWinnersWhenTheGearEndsTheLevel)
{
    CallRecorder calls;
    Write(4, 1, R"("gameDuration": 60)", 24);
    StartLevel();
    PlayerBase *carrier = racers[0], *other = racers[1];
    Survive()->KillPlayerData(*carrier);
    Survive()->KillPlayerData(*other);
    EXPECT_EQ(Survive()->_loserCount, 0) << "carriers do not count toward the quota";
    // The list is still in the order of the reports here, as it is reversed only at the level end.
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{Uid(carrier), Uid(other)}));
    EXPECT_FALSE(Survive()->SurvivalDuration(Uid(carrier)).has_value());
    EXPECT_EQ(calls.Count("RpcSetCamera"), 2);
    EXPECT_TRUE(carrier->GetSceneObject()->ActiveSelf()) << "still in play until the aftermath";
    // Only one of the two carriers is taken out of play. The other is still playing when the level
    // ends, so just its settled entry keeps it from the winners.
    Survive()->KillPlayerModel(*other);
    EXPECT_EQ(other->PlayerWrap()->State(), PlayerState::Finished);
    ASSERT_EQ(calls.Count("RpcSetPlayerActive"), 1);
    EXPECT_EQ(CallRecorder::Argument<bool>(*calls.Of("RpcSetPlayerActive")[0], 0), false);
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*calls.Of("RpcSetPlayerActive")[0], 1), other->ViewId());
    // The gear ends the level within the carrier's last second of play.
    Survive()->GameSet();
    Frames(1, kFrame);
    EXPECT_EQ(Survive()->State(), GameState::Ending);
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_FALSE(Contains(Winners(), Uid(carrier))) << "a carrier lost at the explosion stays a loser";
    // There is one winning place but two winners, because GameSet ends the level with two
    // unsettled characters still in play.
    EXPECT_EQ(Winners().size(), 2u) << "every other character still playing wins, above the winner number";
    ExpectEachListedOnce();
}

// Pass-the-bomb, played through: a third of six characters get a bomb with a 3 s fuse, so that the first
// cycle eliminates two in play and the second cycle's bomb still burns when a 10 s clock ends the level.
class PassTheBombTest : public SurviveTest
{
protected:
    void SetUp() override
    {
        SurviveTest::SetUp();
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before a level asks for the template.
        std::ofstream(folder.Path() / "FlowBomb.json")
            << R"({"root": {"id": 1, "name": "FlowBomb", "components": [)"
            << R"({"type": "CorvidNetworkView", "id": 2},)"
            << R"({"type": "BombInLevel24", "id": 4, "fields": {"canGiveTimer": 1.0}}]}})";
    }
    void TearDown() override
    {
        SurviveTest::TearDown();
        // The engine's reset runs no destruction hook: the creator's game-start handler and lists stay.
        GameEventAdapter::Dispose();
        // Both lists are static, so carriers and view ids left here would be seen by the next bomb
        // test in the process.
        BombCreatorLevel24::bombCarriers.clear();
        BombCreatorLevel24::bombViewId.clear();
    }
    void WriteBombLevel(int32_t winners)
    {
        // A share of 0.34 is 2.04 of six characters and 1.36 of the four left after the first
        // cycle, in line with the 2 and then 1 bombs the tests expect. Equal minimum and maximum
        // explode times fix the fuse at 3 seconds.
        WriteFlowLevel(CorvidGameFlowManager_Survive::TypeName, kSurviveBit, 6, winners,
                       R"("gameDuration": 10)",
                       R"(,{"id": 30, "name": "BombCreator", "components": [)"
                       R"({"type": "CorvidNetworkView", "fields": {"viewIdField": 4}},)"
                       R"({"type": "BombCreatorLevel24", "fields": {"BombTemplate": "FlowBomb",)"
                       R"( "WinnerNumber": 1, "InstantiateBombPercent": 0.34,)"
                       R"( "MinExplodeTime": 3.0, "MaxExplodeTime": 3.0}}]})",
                       24);
    }
    static size_t Bombs() { return Engine::Object::FindObjectsOfType<BombInLevel24>().size(); }
    // Counts by roster state and not by active objects, since a carrier that has already lost
    // stays in play for a while.
    int32_t OutOfPlay() const
    {
        int32_t out = 0;
        for (const PlayerBase* character : racers)
            out += character->PlayerWrap()->State() == PlayerState::Finished ? 1 : 0;
        return out;
    }
};

TEST_F(PassTheBombTest, TheBattleIsOverWithTheClockAndTheBurningBombGoesWithTheLevel)
{
    CallRecorder calls;
    WriteBombLevel(1);
    StartLevel();
    EXPECT_EQ(Bombs(), 2u);
    ASSERT_TRUE(FramesUntil([this] { return Bombs() == 1; }, kFrame)) << "the second cycle";
    EXPECT_EQ(OutOfPlay(), 2);
    ASSERT_TRUE(UntilLevelOver());
    ASSERT_TRUE(FramesUntil([&calls] { return calls.Count("RpcGameOverClient") > 0; }, kFrame));
    // Two of six were settled in the first cycle. The four others win although there is one
    // winning place, because the clock ended the level before the quota of 5 was filled.
    EXPECT_EQ(Winners().size(), 4u);
    const int32_t outAtTheEnd = OutOfPlay();
    // Twenty seconds is far longer than the 3-second fuse, so a bomb that survived the level end
    // would have gone off by now and changed the counts below.
    Run(20.0f, kFrame);
    EXPECT_EQ(Bombs(), 0u);
    EXPECT_EQ(OutOfPlay(), outAtTheEnd) << "nobody is taken out after the battle";
    EXPECT_EQ(calls.Count("RpcSetCamera"), 2);
    EXPECT_EQ(calls.Count("RpcSetPlayerActive"), 2);
    EXPECT_EQ(Winners().size(), 4u);
    EXPECT_EQ(Losers().size(), 2u);
}

TEST_F(PassTheBombTest, TheNextLevelOfAnEliminationInheritsNoBomb)
{
    config().gameMode = GameMode::Elimination;
    EliminationConfig elimination;
    elimination.autoAddAI = true;
    elimination.aiNum = 6;
    elimination.levelSwitchWaiting = 1;
    elimination.waitingTimePerPlayer = 0.0f;
    // Six characters fit the first range of 6 to 5, and the four left after two losses fit the
    // second of 4 to 3. That leads from the bomb level to elim_b.
    elimination.bucketARange = BucketPlayerRange{6, 5};
    elimination.bucketALevels = {EliminationLevel(24, "flow_level")};
    elimination.bucketBRange = BucketPlayerRange{4, 3};
    elimination.bucketBLevels = {EliminationLevel(12, "elim_b")};
    elimination.bucketCRange = BucketPlayerRange{2, 2};
    elimination.bucketCLevels = {EliminationLevel(13, "elim_c")};
    elimination.bucketDRange = BucketPlayerRange{1, 1};
    elimination.bucketDLevels = {EliminationLevel(14, "elim_d")};
    config().eliminationConfig = elimination;
    WriteBombLevel(4);
    WriteEmptyScene(GameFlowController::kLevelWaitingScene);
    // Only the second level gets a file of its own. The test stops while it is being played, so
    // the levels named for the last two ranges are not reached.
    WriteLevel("elim_b", R"("countDuration": 0.0, "gameDuration": 30)", 3);
    CallRecorder calls;
    StartLevel();
    ASSERT_TRUE(FramesUntil([this] { return Bombs() == 1; }, kFrame)) << "the second cycle";
    ASSERT_TRUE(UntilLevelOver());
    ASSERT_TRUE(
        FramesUntil([this] { return Timed() != nullptr && Timed()->State() == GameState::Gaming; }, kFrame));
    EXPECT_EQ(Bombs(), 0u) << "no bomb rides on into the next level";
    // The wait again outlasts the fuse, so a bomb carried over would explode within it and raise
    // the number of calls.
    Run(10.0f, kFrame);
    EXPECT_EQ(Bombs(), 0u);
    EXPECT_EQ(calls.Count("RpcSetPlayerActive"), 2) << "only the first cycle's carriers went out";
    EXPECT_EQ(OutOfPlay(), 2);
}

TEST_F(SurviveTest, TheClockEndsTheLevelWithEverySurvivorAWinner)
{
    // The quota is 3 and a single report leaves it unfilled, so only the 2-second clock can end
    // this level.
    Write(4, 1, R"("gameDuration": 2)");
    StartLevel();
    Survive()->KillPlayer(*racers[2]);
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(Winners().size(), 3u);
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{Uid(racers[2])}));
}

TEST_F(SurviveTest, PlayStartsWithoutTheBorderAndEveryBotOnAnEmptyPath)
{
    std::vector<PlayerBase*> cleared;
    // The hook is static and the lambda holds a reference to the local vector, so it is reset at
    // the end of the test, before that vector goes away.
    CorvidGameFlowManager_Survive::ClearBotPathPoints = [&](PlayerBase& bot) { cleared.push_back(&bot); };
    Write(3, 1);
    Battle(RuntimeType::server);
    ASSERT_TRUE(FramesUntil([this] { return Survive() != nullptr; }, kFrame));
    TestHuman* human = TestHuman::Join(7);
    ASSERT_TRUE(FramesUntil([this] { return Survive()->State() == GameState::Gaming; }, kFrame));
    // One of the three places is taken by the human, which leaves two bots to clear.
    EXPECT_EQ(cleared.size(), 2u) << "the two bots";
    EXPECT_EQ(std::count(cleared.begin(), cleared.end(), human), 0);
    EXPECT_FALSE(Survive()->startBorder->ActiveSelf());
    // The last state matters, because the camera step sent Stop earlier.
    EXPECT_EQ(bots.states.back(), NpcState::FindPath);
    CorvidGameFlowManager_Survive::ClearBotPathPoints = nullptr;
}

struct MedalCase
{
    uint16_t scene;
    uint32_t medal;
};

class SurviveMedalTest : public SurviveTest, public ::testing::WithParamInterface<MedalCase>
{
};

TEST_P(SurviveMedalTest, SurvivorsOfTheSceneEarnItsMedal)
{
    std::unique_ptr<Engine::AssetStore> content =
        std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
    // The store is passed as a raw pointer and owned by this test, so it is taken out again before
    // the test returns and destroys it.
    FrameWork::ResourceLoader::SetAssetStore(content.get());
    PlayerMedal::ResetMedalConfigurations();
    PlayerMedal::InitPlayerMedal()->Wait();
    Write(3, 2, R"("gameDuration": 60)", GetParam().scene);
    StartLevel();
    // A relax battle earns no medals; the survival levels are played in the knock-out rounds too.
    controller->ModeController().GameMode = GameMode::Elimination;
    // The quota is 3 - 2 = 1, so this one report ends the level and leaves two survivors to earn
    // the medal.
    Survive()->KillPlayer(*racers[0]);
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_TRUE(racers[0]->PlayerWrap()->BasicInfo()->Medals.Medals().empty());
    for (PlayerBase* survivor : {racers[1], racers[2]})
    {
        const auto& levels = survivor->PlayerWrap()->BasicInfo()->Medals.Medals();
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_EQ(levels[0].ids, (std::vector<uint32_t>{GetParam().medal}));
    }
    PlayerMedal::ResetMedalConfigurations();
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
}

// One case for each scene that has a medal branch in DoGameOver.
INSTANTIATE_TEST_SUITE_P(Scenes, SurviveMedalTest,
                         ::testing::Values(MedalCase{9, CorvidGameFlowManager_Survive::kScene9SurviveMedal},
                                           MedalCase{15, CorvidGameFlowManager_Survive::kScene15SurviveMedal},
                                           MedalCase{19,
                                                     CorvidGameFlowManager_Survive::kScene19SurviveMedal}));

TEST_F(SurviveTest, InScene19OneTakenOutAtTheFirstInstantIsNoSurvivor)
{
    std::unique_ptr<Engine::AssetStore> content =
        std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
    FrameWork::ResourceLoader::SetAssetStore(content.get());
    PlayerAppraisesConfig::Init()->Wait();
    Write(3, 1, R"("gameDuration": 60)", 19);
    StartLevel();
    // This pins the premise: the report below must carry a time of exactly 0, the value that a
    // missing time is also replaced by when grading.
    ASSERT_EQ(Survive()->GameTimeTick(), 0.0f);
    Survive()->KillPlayer(*racers[0]);
    ASSERT_TRUE(UntilLevelOver());
    // Index 0 is the grade of the first step, the one this single level writes.
    const auto grade = [](PlayerBase* character)
    { return character->PlayerWrap()->BasicInfo()->GameAppraises[0]; };
    EXPECT_NE(grade(racers[0]), Appraise::S) << "out at 0 s";
    EXPECT_EQ(grade(racers[1]), Appraise::S) << "never taken out";
    PlayerAppraisesConfig::DeInit();
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
}

// The level-9 camera: the follow camera at the level's distance from the count-down, back at the end.
class CameraRecorder : public IEliminationPresentation
{
public:
    // The recorder is the current presentation for as long as it lives, so a test must create it
    // before the steps it wants recorded.
    CameraRecorder() { IEliminationPresentation::SetCurrent(this); }
    ~CameraRecorder() override { IEliminationPresentation::SetCurrent(nullptr); }
    void PlayDeathSound(PlayerBase&) override { ++deaths; }
    void PlayVictory() override {}
    void ReleaseLevelCamera() override {}
    bool SetFollowCameraDistance(float r, float h) override
    {
        radius = r;
        height = h;
        return true;
    }
    bool RestoreFollowCameraDistance() override
    {
        // Zero stands for no level distance, so a test can tell a restored camera from one that is
        // still set.
        radius = height = 0.0f;
        ++restored;
        return true;
    }
    float radius = 0.0f, height = 0.0f;
    int restored = 0, deaths = 0;
};

TEST_F(SurviveTest, TheLevel9FlowSetsTheFollowCameraAtTheCountDownAndRestoresItWhenWatching)
{
    CameraRecorder camera;
    // Only the radius is overridden. The height keeps its default of 20, which shows that both
    // values reach the camera separately.
    Write(2, 1, R"("gameDuration": 60, "cameraRadius": 15.0)", 9, CorvidGameFlowManager_9::TypeName);
    StartLevel();
    auto* level9 = FlowAs<CorvidGameFlowManager_9>();
    ASSERT_NE(level9, nullptr);
    EXPECT_TRUE(level9->IsLevel9Flow());
    EXPECT_EQ(camera.radius, 0.0f) << "the count-down handler runs on phones only";
    // The test raises the event by hand, since the started level does not raise it in this
    // process.
    GameEventAdapter::OnClientCount.Invoke();
    EXPECT_EQ(camera.radius, 15.0f);
    EXPECT_EQ(camera.height, 20.0f);
    level9->StartObserving();
    EXPECT_EQ(camera.radius, 0.0f);
    // One restore is expected, as level completion, the other way into RestoreCamera, has not
    // happened yet.
    EXPECT_EQ(camera.restored, 1);
}

} // namespace
} // namespace Wobbly::Testing
