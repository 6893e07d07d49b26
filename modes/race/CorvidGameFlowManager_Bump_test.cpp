/*
 * Plays bump levels on a server and checks who ends up in the winner and loser lists. A test
 * writes a level, starts it, and makes characters fall by calling the flow manager's handler
 * directly. It then runs frames until the level is over and compares the lists by uid, order
 * included. A CallRecorder counts what the server sends on the way. The parameterised tests run
 * the same steps in Relax and Elimination, which settle the characters left standing differently,
 * and the medal tests load the real medal configuration first.
 */
#include "modes/race/CorvidGameFlowManager_Bump.h"

#include "engine/assets/AssetStore.h"
#include "framework/loading/ResourceLoader.h"
#include "modes/race/BumpServices.h"
#include "modes/race/LevelFlowTestSupport.h"
#include "net/room/model/Player.h"
#include "player/character/Player.h"
#include "player/roster/PlayerMedal.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Wobbly::Testing
{
namespace
{

constexpr int32_t kBumpBit = 64;

// Shared steps of the bump tests. Characters are named by their index in `racers`, so the tests
// can state expected results as short index lists.
class BumpTest : public LevelFlowFixture
{
protected:
    void Start(int32_t players, int32_t winners, GameMode mode = GameMode::Relax)
    {
        // Eight is the last argument in each level written here; the player and winner counts are
        // what vary between tests.
        WriteFlowLevel(CorvidGameFlowManager_Bump::TypeName, kBumpBit, players, winners, "", "", 8);
        StartLevel();
        // The mode is written after StartLevel, so the start itself runs without it and the
        // settlement at the end reads it.
        controller->ModeController().GameMode = mode;
    }
    CorvidGameFlowManager_Bump* Bump() const { return FlowAs<CorvidGameFlowManager_Bump>(); }
    void Fall(size_t k) { Bump()->PlayerEnterSavePoint(*racers[k]); }
    std::vector<uint64_t> UidsOf(std::initializer_list<size_t> indices) const
    {
        std::vector<uint64_t> uids;
        for (size_t k : indices)
            uids.push_back(Uid(racers[k]));
        return uids;
    }
    void Leave(int32_t actorNr)
    {
        // A new participant is made for each call, so only the actor number ties it to a
        // character. It dies when this helper returns, and the handler may use the pointer only
        // during the call.
        const auto participant = std::make_shared<Corvid::Network::Player>("leaver", actorNr, false);
        Bump()->PlayerLeftRoomServer(participant.get());
    }
    // Every character of the start is in exactly one result list.
    void ExpectEachListedOnce()
    {
        const std::vector<uint64_t> winners = Winners(), losers = Losers();
        for (PlayerBase* character : racers)
            EXPECT_EQ(Contains(winners, Uid(character)) + Contains(losers, Uid(character)), 1)
                << "uid " << Uid(character);
        // The loop looks up known racers only. The total also rules out an entry that belongs to
        // none of them.
        EXPECT_EQ(winners.size() + losers.size(), racers.size());
    }
};

// One row of the decision test. Both index lists give the exact order expected in the result
// lists, not just membership.
struct DecisionCase
{
    // Becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    GameMode mode;
    // The test makes 5 - winnerNum characters fall. It reads the second PlayerFinish call, so this
    // can be at most 3.
    int32_t winnerNum;
    // Racers 0 and 1 fall, in that order; of five.
    std::vector<size_t> winners;
    std::vector<size_t> losers;
};

class BumpDecisionTest : public BumpTest, public ::testing::WithParamInterface<DecisionCase>
{
};

TEST_P(BumpDecisionTest, FewEnoughLeftDecideAndTheLevelEndsNextFrame)
{
    const DecisionCase& c = GetParam();
    CallRecorder calls;
    Start(5, c.winnerNum, c.mode);
    ASSERT_EQ(Bump()->RemainList().size(), 0u) << "rebuilt only at a fall";
    // Falls go on until winnerNum characters are left: with 3 winners racers 0 and 1 fall, with 1
    // winner racers 0 to 3 do.
    for (size_t k = 0; k + c.winnerNum < 5; ++k)
    {
        EXPECT_FALSE(Bump()->Decided()) << "fall " << k;
        Fall(k);
        // The fall decides at once, but the state is changed by the flow, which needs a frame to
        // run.
        Frames(1, kFrame);
        // Left out for the last fall, after which the level must already have moved on from
        // Gaming.
        if (k + 1 + c.winnerNum < 5)
        {
            EXPECT_EQ(Bump()->State(), GameState::Gaming) << "fall " << k;
        }
    }
    EXPECT_TRUE(Bump()->Decided());
    EXPECT_NE(Bump()->State(), GameState::Gaming);
    const auto falls = static_cast<int>(5 - c.winnerNum);
    EXPECT_EQ(calls.Count("RpcUpdatePlayerCount"), falls);
    ASSERT_EQ(calls.Count("PlayerFinish"), falls);
    // Calls are recorded in the order of the falls, so entry 1 belongs to racer 1, and its first
    // argument is the view id.
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*calls.Of("PlayerFinish")[1], 0), racers[1]->ViewId());
    // A fall after the decision changes nothing.
    Fall(4);
    ASSERT_TRUE(UntilLevelOver());
    std::vector<uint64_t> winners, losers;
    for (size_t k : c.winners)
        winners.push_back(Uid(racers[k]));
    for (size_t k : c.losers)
        losers.push_back(Uid(racers[k]));
    EXPECT_EQ(Winners(), winners);
    EXPECT_EQ(Losers(), losers);
    // Counted again after the level is over: neither the late fall of racer 4 nor the settlement
    // may send another finish.
    EXPECT_EQ(calls.Count("PlayerFinish"), falls);
    ExpectEachListedOnce();
}

// With three left, Elimination lets 2, 3 and 4 all win, while Relax takes only racer 2 and puts 3
// and 4 at the head of the losers, before the fallen 0 and 1. With one left both modes give the
// same lists.
INSTANTIATE_TEST_SUITE_P(
    Modes, BumpDecisionTest,
    ::testing::Values(
        DecisionCase{"EliminationAllRemainingWin", GameMode::Elimination, 3, {2, 3, 4}, {0, 1}},
        DecisionCase{"RelaxTheFirstWinsTheOthersLoseBeforeTheFallen", GameMode::Relax, 3, {2}, {3, 4, 0, 1}},
        DecisionCase{"RelaxOneLeft", GameMode::Relax, 1, {4}, {0, 1, 2, 3}},
        DecisionCase{"EliminationOneLeft", GameMode::Elimination, 1, {4}, {0, 1, 2, 3}}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

TEST_F(BumpTest, AFallenCharacterFallingAgainSendsNothingAndIsListedOnce)
{
    CallRecorder calls;
    // One fall of four leaves three, more than the single winner, so the repeats meet an undecided
    // level and are not ignored merely because it is over.
    Start(4, 1);
    Fall(0);
    Fall(0);
    Fall(0);
    EXPECT_EQ(calls.Count("RpcUpdatePlayerCount"), 1);
    EXPECT_EQ(calls.Count("PlayerFinish"), 1);
    EXPECT_EQ(Losers(), UidsOf({0}));
    EXPECT_EQ(Bump()->RemainList().size(), 3u);
    EXPECT_FALSE(Bump()->InArena(Uid(racers[0])));
    EXPECT_TRUE(Bump()->InArena(Uid(racers[1])));
}

TEST_F(BumpTest, FallsOutsidePlayAreIgnored)
{
    CallRecorder calls;
    // The intro animation gives the level a stretch before Gaming in which the early fall can
    // happen.
    WriteFlowLevel(CorvidGameFlowManager_Bump::TypeName, kBumpBit, 3, 1, R"("animationDuration": 1.0)", "",
                   8);
    UntilIntro();
    ASSERT_NE(Bump()->State(), GameState::Gaming);
    Fall(0);
    EXPECT_FALSE(Bump()->_playerRemain.has_value()) << "no arena before the start of play";
    ASSERT_TRUE(FramesUntil([this] { return Bump()->State() == GameState::Gaming; }, kFrame));
    ASSERT_TRUE(Bump()->_playerRemain.has_value());
    // All three are present once play starts, so the early fall was dropped and not kept for
    // later.
    EXPECT_EQ(Bump()->_playerRemain->size(), 3u);
    EXPECT_TRUE(Losers().empty());
    EXPECT_EQ(calls.Count("PlayerFinish"), 0);
}

TEST_F(BumpTest, OneThatJoinedAfterTheStartAndFallsIsALoser)
{
    Start(3, 1);
    TestHuman* late = TestHuman::Join(9);
    GiveViews();
    // The set of remaining characters is filled when play starts, so the newcomer is missing from
    // it, yet InArena still counts it as in until it falls.
    ASSERT_EQ(Bump()->_playerRemain->size(), 3u);
    EXPECT_TRUE(Bump()->InArena(Uid(late)));
    Bump()->PlayerEnterSavePoint(*late);
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{Uid(late)}));
    EXPECT_FALSE(Bump()->InArena(Uid(late)));
    EXPECT_EQ(Bump()->RemainList().size(), 3u) << "it never counted among those in the arena";
    EXPECT_FALSE(Bump()->Decided());
}

TEST_F(BumpTest, TheLastContendersLeavingEndTheLevelAndLeaversAreInNoList)
{
    // The level is started by hand here because both humans must join before play begins.
    WriteFlowLevel(CorvidGameFlowManager_Bump::TypeName, kBumpBit, 3, 1, "", "", 8);
    Battle(RuntimeType::server);
    ASSERT_TRUE(FramesUntil([this] { return Bump() != nullptr; }, kFrame));
    TestHuman* first = TestHuman::Join(7);
    TestHuman* second = TestHuman::Join(8);
    ASSERT_TRUE(FramesUntil([this] { return Bump()->State() == GameState::Gaming; }, kFrame));
    GiveViews();
    controller->ModeController().GameMode = GameMode::Elimination;
    ASSERT_EQ(racers.size(), 3u);
    // Made only now, so nothing sent during the start is counted.
    CallRecorder calls;
    // Three characters less one leaves two, still above the one winner. The second notice for 7
    // repeats the first, and the departure of 8 brings the count down to one.
    Leave(7);
    EXPECT_FALSE(Bump()->Decided());
    Leave(7);
    Leave(8);
    EXPECT_TRUE(Bump()->Decided()) << "the departure decides as a fall would";
    EXPECT_EQ(calls.Count("PlayerFinish") + calls.Count("RpcUpdatePlayerCount"), 0);
    EXPECT_FALSE(Bump()->InArena(Uid(first)));
    // The uids are kept as values, so the checks after the level do not need the characters of the
    // leavers.
    const uint64_t one = Uid(first), two = Uid(second);
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_FALSE(Contains(Winners(), one) || Contains(Losers(), one) || Contains(Winners(), two) ||
                 Contains(Losers(), two));
    EXPECT_EQ(Winners().size(), 1u) << "the one left in the arena";
    EXPECT_TRUE(Losers().empty());
}

TEST_F(BumpTest, OnAPhoneTheCountGoesDownAndOnlyTheLocalPlayerIsToldItIsOut)
{
    Start(3, 1);
    TestHuman* local = TestHuman::Join(9);
    GiveViews();
    // Owning the view is what makes this character the local player for the handlers below.
    local->View()->SetIsMine(true);
    std::vector<int32_t> counts;
    std::vector<std::pair<bool, bool>> finishes;
    // Both handlers write into vectors of this test, so they must be removed before it returns.
    const auto count = GameEventAdapter::OnUpdateHumanNum.Add([&](int32_t n) { counts.push_back(n); });
    const auto finish = GameEventAdapter::OnClientPlayerFinish.Add([&](bool win, bool over)
                                                                   { finishes.emplace_back(win, over); });
    // The hook and the runtime type are shared by the whole process. Both are put back below, and
    // the checks in between use EXPECT, which does not return early and skip that.
    const auto humanTest = Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent;
    Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent = [](const Engine::SceneObject& object)
    { return object.GetComponent<Player>() != nullptr; };
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    Bump()->RpcUpdatePlayerCount();
    Bump()->PlayerFinish(racers[0]->ViewId());
    EXPECT_TRUE(finishes.empty()) << "another character";
    Bump()->PlayerFinish(local->ViewId());
    Bump()->PlayerFinish(-5);
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent = humanTest;
    GameEventAdapter::OnUpdateHumanNum.Remove(count);
    GameEventAdapter::OnClientPlayerFinish.Remove(finish);
    // The event carries a change of -1, not the number still in.
    EXPECT_EQ(counts, (std::vector<int32_t>{-1}));
    // One entry in all: the other character and the view id -5 raised nothing.
    EXPECT_EQ(finishes, (std::vector<std::pair<bool, bool>>{{false, false}}));
}

// One row of the test in which the level is ended from outside, with the index lists in exact
// order.
struct UndecidedCase
{
    const char* name;
    GameMode mode;
    std::vector<size_t> winners;
    std::vector<size_t> losers;
};

class BumpUndecidedTest : public BumpTest, public ::testing::WithParamInterface<UndecidedCase>
{
};

TEST_P(BumpUndecidedTest, TheGeneratorsLastWaveSettlesEveryoneStillInTheArena)
{
    const UndecidedCase& c = GetParam();
    // Two falls of five leave three, above the one winner, so the level cannot have decided by
    // itself.
    Start(5, 1, c.mode);
    Fall(1);
    Fall(3);
    ASSERT_FALSE(Bump()->Decided());
    // What the bull generator does after its last wave.
    Bump()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    std::vector<uint64_t> winners, losers;
    for (size_t k : c.winners)
        winners.push_back(Uid(racers[k]));
    for (size_t k : c.losers)
        losers.push_back(Uid(racers[k]));
    EXPECT_EQ(Winners(), winners);
    EXPECT_EQ(Losers(), losers);
    ExpectEachListedOnce();
}

// Racers 0, 2 and 4 are still in. Relax picks 0 and ranks 2 and 4 ahead of the fallen 1 and 3.
// Elimination lets all three win, although the level asks for one winner.
INSTANTIATE_TEST_SUITE_P(
    Modes, BumpUndecidedTest,
    ::testing::Values(UndecidedCase{"Relax", GameMode::Relax, {0}, {2, 4, 1, 3}},
                      UndecidedCase{"Elimination", GameMode::Elimination, {0, 2, 4}, {1, 3}}),
    [](const ::testing::TestParamInfo<UndecidedCase>& info) { return std::string(info.param.name); });

// Adds the real medal configuration to the bump tests; the thresholds are read from it and not
// written into the tests.
class BumpMedalTest : public BumpTest
{
protected:
    void SetUp() override
    {
        BumpTest::SetUp();
        // CORVID_SOURCE_DIR must be set, since a std::string cannot be built from a null pointer.
        content =
            std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
        FrameWork::ResourceLoader::SetAssetStore(content.get());
        // The store has to be in place before the load. Wait blocks until the load is done,
        // because Threshold reads a configuration straight away.
        PlayerMedal::ResetMedalConfigurations();
        PlayerMedal::InitPlayerMedal()->Wait();
    }
    void TearDown() override
    {
        PlayerMedal::ResetMedalConfigurations();
        // The loader was given a bare pointer, so it is cleared here, before the fixture destroys
        // `content`.
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        BumpTest::TearDown();
    }
    std::vector<uint32_t> MedalsOf(size_t k) const
    {
        // Reads the first level's medals only, which is enough for tests that play one level.
        const auto& levels = racers[k]->PlayerWrap()->BasicInfo()->Medals.Medals();
        return levels.empty() ? std::vector<uint32_t>() : levels[0].ids;
    }
    static int32_t Threshold(uint32_t medal) { return PlayerMedal::GetMedalConfiguration(medal)->Value(); }

    std::unique_ptr<Engine::AssetStore> content;
};

TEST_F(BumpMedalTest, TheWaveMedalAtItsThresholdAndTheSurvivorMedalsAtTheEnd)
{
    // With two winners wanted, the first fall leaves three and play goes on; the fall of racer 1
    // later leaves two and decides.
    Start(4, 2, GameMode::Elimination);
    Fall(0);
    const int32_t wave = Threshold(BumpArena::kWaveMedal);
    Bump()->OnWaveEnd(wave - 1);
    EXPECT_TRUE(MedalsOf(1).empty()) << "another wave";
    Bump()->OnWaveEnd(wave);
    EXPECT_EQ(MedalsOf(1), (std::vector<uint32_t>{BumpArena::kWaveMedal}));
    EXPECT_TRUE(MedalsOf(0).empty()) << "a fallen character is no survivor";
    // Racer 2 sits exactly on the threshold and racer 3 one below it, so only racer 2 may get the
    // bump medal.
    racers[2]->PlayerWrap()->Level8_13BumpCount = Threshold(BumpArena::kBumpTakerMedal);
    racers[3]->PlayerWrap()->Level8_13BumpCount = Threshold(BumpArena::kBumpTakerMedal) - 1;
    Fall(1);
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(MedalsOf(2), (std::vector<uint32_t>{BumpArena::kWaveMedal, BumpArena::kSurvivorMedal,
                                                  BumpArena::kBumpTakerMedal}));
    EXPECT_EQ(MedalsOf(3), (std::vector<uint32_t>{BumpArena::kWaveMedal, BumpArena::kSurvivorMedal}));
    // Racer 1 stood at the end of the wave and fell afterwards: the wave medal stays, the survivor
    // medal is not given.
    EXPECT_EQ(MedalsOf(1), (std::vector<uint32_t>{BumpArena::kWaveMedal}));
    EXPECT_TRUE(MedalsOf(0).empty());
}

TEST_F(BumpMedalTest, ARelaxBattleRecordsNoMedals)
{
    Start(3, 1, GameMode::Relax);
    // The same wave earns a medal in Elimination, so only the mode can account for the empty lists
    // below.
    Bump()->OnWaveEnd(Threshold(BumpArena::kWaveMedal));
    Fall(0);
    Fall(1);
    ASSERT_TRUE(UntilLevelOver());
    for (size_t k = 0; k < racers.size(); ++k)
        EXPECT_TRUE(MedalsOf(k).empty()) << k;
}

} // namespace
} // namespace Wobbly::Testing
