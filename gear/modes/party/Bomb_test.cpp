// Pass-the-bomb: the bombs of a cycle, the last cycle, a share of none, the hand-over lock, the fuse's
// glow, the explosion with its throws and eliminations, placement when characters are missing, and the
// end of a cycle with its level.
#include "engine/physics/Physics.h"
#include "gear/modes/party/BombCreatorLevel24.h"
#include "gear/modes/party/BombInLevel24.h"
#include "gear/modes/party/PartyTestSupport.h"
#include "net/objects/pools/INetworkTemplatePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetwork;

// Runs a real creator and real bombs in an offline room, with a flow double that records losers,
// removals and game ends. The fuse is fixed at 8 s, so after the start the explosion is due at 8
// s, the removal at 9 s and the next cycle at 13 s.
class BombTest : public PartyTest
{
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        // The room must exist before bombs are made, because the creator places them through
        // CorvidNetwork::Instantiate.
        CorvidNetwork::SetOfflineMode(true);
        ASSERT_TRUE(CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams{}));
        auto bomb = store.LoadTemplate("templates/party_bomb.json");
        ASSERT_NE(bomb, nullptr);
        // Registered under the template's root name, which BombTemplate below has to equal for the
        // bomb to be found.
        CorvidNetwork::TemplatePool().RegisterTemplate(bomb->Root().name, bomb);
        flow = Flow<SurviveFlowDouble>();
        Engine::SceneObject* object = Engine::SceneObject::Create("BombCreator");
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(900);
        creator = object->AddComponent<BombCreatorLevel24>();
        creator->BombTemplate = "PartyBomb";
        creator->OffsetForPlayer = {0, 2, 0};
        creator->WinnerNumber = 3;
        creator->InstantiateBombPercent = 0.3f;
        // Equal bounds take the chance out of the fuse, so the tests can rely on exact times.
        creator->MinExplodeTime = creator->MaxExplodeTime = 8.0f;
        creator->BombMaterial = Engine::MaterialLibrary::Get("party_bomb");
        // The first step starts the creator, which then listens for the game start; the material
        // is set by then, as the start resets it.
        Steps(1);
    }
    void TearDown() override
    {
        // Both lists are static and would carry their entries over into the next test.
        BombCreatorLevel24::bombCarriers.clear();
        BombCreatorLevel24::bombViewId.clear();
        PartyTest::TearDown();
    }
    // Makes players numbered from 1 and places them 10 units apart, so that they do not touch one
    // another's bombs by accident.
    std::vector<GearCharacter> Players(int count)
    {
        std::vector<GearCharacter> out;
        for (int i = 0; i < count; ++i)
            out.push_back(Member("P" + std::to_string(i + 1), 0, i + 1, Who::Remote,
                                 {static_cast<float>(i) * 10.0f, 0, 0}));
        return out;
    }
    static std::vector<BombInLevel24*> Bombs() { return Engine::Object::FindObjectsOfType<BombInLevel24>(); }
    static bool Carries(int32_t nr)
    {
        const auto& carriers = BombCreatorLevel24::bombCarriers;
        return std::find(carriers.begin(), carriers.end(), nr) != carriers.end();
    }

    SurviveFlowDouble* flow = nullptr;
    BombCreatorLevel24* creator = nullptr;
};

TEST_F(BombTest, TheShareOfPlayingCharactersGivesTheBombCountAndTheLastCycleLeavesTheWinners)
{
    struct Case
    {
        int32_t playing;
        float share;
        int32_t winners;
        int32_t bombs;
        bool last;
    };
    // Shares round down: 5 * 0.3 = 1.5 gives 1 bomb, below the rest of 2, and 7 * 0.3 = 2.1 gives
    // 2, below 4. For 3 playing and 3 winners the rest is 0, so even no bombs make it the last
    // cycle.
    const Case cases[] = {
        {10, 0.3f, 3, 3, false}, {5, 0.3f, 3, 1, false}, {4, 0.3f, 3, 1, true},
        {3, 0.3f, 1, 0, false},  {7, 0.3f, 3, 2, false}, {3, 0.3f, 3, 0, true},
    };
    for (const Case& c : cases)
    {
        // CycleBombCount never clears the flag, so each case has to start without it.
        creator->isOver = false;
        creator->InstantiateBombPercent = c.share;
        creator->WinnerNumber = c.winners;
        EXPECT_EQ(creator->CycleBombCount(c.playing), c.bombs) << c.playing;
        EXPECT_EQ(creator->isOver, c.last) << c.playing;
    }
}

TEST_F(BombTest, TenPlayersGetThreeBombsThatExplodeTogetherAndTheCarriersAreOutASecondLater)
{
    // Created after SetUp, so the material reset sent at the creator's start is not in the counts
    // below.
    CallLog sent;
    std::vector<GearCharacter> players = Players(10);
    GameStart();
    ASSERT_EQ(BombCreatorLevel24::bombCarriers.size(), 3u);
    ASSERT_EQ(BombCreatorLevel24::bombViewId.size(), 3u);
    EXPECT_EQ(sent.Count("RpcInitBomb"), 3);
    EXPECT_TRUE(creator->startCountDown);
    // Remembered now, because the carrier list belongs to the running cycle and is refilled by the
    // next one.
    std::vector<PlayerBase*> carriers;
    for (const int32_t nr : BombCreatorLevel24::bombCarriers)
        carriers.push_back(roster->GetPlayingPlayer(nr));
    // One frame lets each bomb set its local pose before its position is compared.
    Steps(1);
    for (BombInLevel24* bomb : Bombs())
    {
        PlayerBase* carrier = roster->GetPlayingPlayer(bomb->ownerNrId);
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(bomb->GetTransform()->GetParent(), carrier->GetTransform());
        EXPECT_EQ(bomb->GetTransform()->Position(),
                  carrier->GetTransform()->Position() + Engine::Vector3(0, 2, 0));
    }
    // At about 2.9 s some 5.1 s are left, just outside the red phase; 0.2 s later about 4.9 s are
    // left.
    Seconds(2.9f);
    EXPECT_EQ(sent.Count("RpcComRed"), 0) << "the glow starts in the last five seconds";
    Seconds(0.2f);
    EXPECT_GT(sent.Count("RpcComRed"), 0);
    // Brings the time to about 8.1 s, just past the explosion and well before the removal at 9 s.
    Seconds(5.0f);
    EXPECT_FALSE(creator->startCountDown);
    ASSERT_EQ(flow->losers.size(), 3u);
    // The draw is random, so the losers are compared as a set. The check above that there are
    // three keeps the comparison within the carriers' range.
    EXPECT_TRUE(std::is_permutation(flow->losers.begin(), flow->losers.end(), carriers.begin()));
    for (PlayerBase* carrier : carriers)
        EXPECT_EQ(carrier->GetSceneObject()->GetLayer(), BombCreatorLevel24::kThrownLayer);
    EXPECT_TRUE(Engine::Physics::GetIgnoreLayerCollision(17, 17))
        << "thrown carriers pass through each other";
    EXPECT_TRUE(flow->removed.empty());
    Steps(2);
    EXPECT_TRUE(Bombs().empty()) << "the bombs are destroyed at the explosion";
    // Now past 9 s, when both the removal and the material reset are due.
    Seconds(1.0f);
    EXPECT_EQ(flow->removed.size(), 3u) << "eliminated one second after the explosion";
    EXPECT_EQ(sent.Count("RpcResetMaterial"), 1) << "a second after the explosion";
    for (PlayerBase* carrier : carriers)
        EXPECT_TRUE(carrier->GetSceneObject()->ActiveSelf()) << "only the bombs go";
    EXPECT_EQ(flow->gameSets, 0);
    const int before = sent.Count("RpcInitBomb");
    // Reaches about 12.9 s, just short of the next cycle at 13 s; the 0.3 s after it cross that
    // point.
    Seconds(3.8f);
    EXPECT_EQ(sent.Count("RpcInitBomb"), before);
    Seconds(0.3f);
    EXPECT_EQ(sent.Count("RpcInitBomb"), before + 3) << "the next cycle five seconds after the explosion";
}

TEST_F(BombTest, TheFuseGlowsTheSharedMaterialRedAndTheResetTurnsItBlack)
{
    // Five seconds left is the start of the red phase, so 1 - 5/5 gives no glow yet.
    creator->RpcComRed(5.0f);
    EXPECT_FLOAT_EQ(creator->BombMaterial->GetFloat("_Metallic"), 0.0f);
    creator->RpcComRed(1.0f);
    EXPECT_FLOAT_EQ(creator->BombMaterial->GetFloat("_Smoothness"), 0.8f);
    EXPECT_EQ(creator->BombMaterial->GetColor("_EmissionColor"), Engine::Color(0.8f, 0, 0, 1));
    // A value that is not a number must leave the last glow of 0.8 as it was.
    creator->RpcComRed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(creator->BombMaterial->GetFloat("_Metallic"), 0.8f);
    creator->RpcResetMaterial();
    EXPECT_EQ(creator->BombMaterial->GetColor("_BaseColor"), Engine::Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(creator->BombMaterial->GetFloat("_Metallic"), 0.0f);
}

TEST_F(BombTest, AShareOfNoBombsStillRunsTheFuseEliminatesNobodyAndStartsAgain)
{
    CallLog sent;
    // With 3 playing the share is 0.9, rounded down to 0, and the rest is 3 - 1 = 2. That makes a
    // cycle without bombs that is still not the last.
    creator->WinnerNumber = 1;
    std::vector<GearCharacter> players = Players(3);
    GameStart();
    EXPECT_TRUE(BombCreatorLevel24::bombCarriers.empty());
    EXPECT_TRUE(creator->startCountDown);
    Seconds(8.1f);
    EXPECT_FALSE(creator->startCountDown);
    // Time is now 9.2 s, past the point where carriers would have been removed.
    Seconds(1.1f);
    EXPECT_TRUE(flow->losers.empty());
    EXPECT_TRUE(flow->removed.empty());
    // Ends at 13.2 s, just after the next cycle began, so its fuse is running.
    Seconds(4.0f);
    EXPECT_TRUE(creator->startCountDown) << "the next cycle's fuse runs";
}

TEST_F(BombTest, TheLastCycleEndsTheLevelAtItsExplosion)
{
    // Four players give int(1.2) = 1 bomb, which equals the 4 - 3 = 1 character above the winners,
    // so the first cycle is also the last.
    std::vector<GearCharacter> players = Players(4);
    GameStart();
    EXPECT_TRUE(creator->isOver);
    EXPECT_EQ(BombCreatorLevel24::bombCarriers.size(), 1u);
    Seconds(8.1f);
    EXPECT_EQ(flow->gameSets, 1);
    // Goes on to 14.1 s, past the 13 s at which another cycle would have started.
    Seconds(6.0f);
    EXPECT_EQ(flow->gameSets, 1);
    EXPECT_FALSE(creator->startCountDown) << "no cycle after the last";
}

TEST_F(BombTest, TheLockStopsAHandBackAndNoBombGoesToACarrier)
{
    CallLog sent;
    // A share of 0.2 of ten gives two bombs, so there is a second carrier to test against, and one
    // winner keeps the cycle from being the last.
    creator->InstantiateBombPercent = 0.2f;
    creator->WinnerNumber = 1;
    std::vector<GearCharacter> players = Players(10);
    GameStart();
    ASSERT_EQ(BombCreatorLevel24::bombCarriers.size(), 2u);
    const std::vector<BombInLevel24*> bombs = Bombs();
    ASSERT_EQ(bombs.size(), 2u);
    BombInLevel24* bomb = bombs[0];
    const int32_t first = bomb->ownerNrId;
    const int32_t otherCarrier = bombs[1]->ownerNrId;
    int32_t free = 1;
    // Finds the lowest number without a bomb. With two carriers among ten players the search ends
    // at 3 at the latest.
    while (Carries(free))
        ++free;
    // Calls the trigger handler directly with a character's collider, so a touch needs no movement
    // or physics contact.
    auto touch = [&](int32_t nr)
    { bomb->TriggerStay(*roster->GetPlayingPlayer(nr)->GetComponent<Engine::Collider>()); };

    touch(free);
    EXPECT_EQ(bomb->ownerNrId, first) << "locked for canGiveTimer after placement";
    // Just over the lock of one second, so the refusals that follow come from the carrier rules
    // and not from the lock.
    Seconds(1.1f);
    touch(otherCarrier);
    EXPECT_EQ(bomb->ownerNrId, first) << "never to a character that carries one";
    touch(first);
    EXPECT_EQ(bomb->ownerNrId, first) << "the carrier itself";
    touch(free);
    ASSERT_EQ(bomb->ownerNrId, free);
    EXPECT_TRUE(Carries(free));
    EXPECT_FALSE(Carries(first));
    ASSERT_EQ(sent.Count("RpcTransmitBomb"), 1);
    EXPECT_EQ(IntArgument(sent.calls.back().arguments, 0), roster->GetPlayingPlayer(free)->ViewId());
    Steps(1);
    EXPECT_EQ(bomb->GetTransform()->GetParent(), roster->GetPlayingPlayer(free)->GetTransform());
    // The hand-over locked the bomb again: 0.5 s later it still refuses, and after 0.5 + 0.6 = 1.1
    // s it can go back.
    Seconds(0.5f);
    touch(first);
    EXPECT_EQ(bomb->ownerNrId, free) << "no hand-back within canGiveTimer";
    Seconds(0.6f);
    touch(first);
    EXPECT_EQ(bomb->ownerNrId, first);
}

TEST_F(BombTest, PlacementEndsWhenTheDrawnCharactersCannotBeFound)
{
    std::vector<GearCharacter> players = Players(10);
    // Their numbers no longer match the roster's entries: none is found by number.
    for (const GearCharacter& c : players)
        c.object->GetComponent<NumberedHuman>()->nr += 100;
    GameStart();
    EXPECT_TRUE(BombCreatorLevel24::bombCarriers.empty());
    EXPECT_TRUE(Bombs().empty());
    // The loop ends once all ten candidates are used up, and the fuse runs even with nothing
    // placed.
    EXPECT_TRUE(creator->startCountDown);
}

// How the level stops playing, and what the cycle had done by then.
struct LevelEnd
{
    enum class How
    {
        Ending,
        Over,
        SceneGone,
    };
    const char* name;
    // Seconds of play before the level ends, counted from the game start; the two counts below are
    // what the cycle must have done by then.
    float playedFor;
    How how;
    size_t losers;
    size_t removed;

    // GoogleTest finds this function when it prints a parameter, so a failure shows the case's
    // name instead of raw bytes.
    friend void PrintTo(const LevelEnd& c, std::ostream* os) { *os << c.name; }
};

class BombLevelEndTest : public BombTest, public ::testing::WithParamInterface<LevelEnd>
{
};

// The level ends (by its clock or its leavers) during a cycle, or its scene goes: nothing of the cycle
// goes on. No bomb passes, explodes or eliminates, no cycle follows, and no bomb stays on a character,
// which outlives the level, to be carried into the next one.
TEST_P(BombLevelEndTest, NothingOfTheCycleGoesOnAfterTheLevel)
{
    const LevelEnd& c = GetParam();
    CallLog sent;
    std::vector<GearCharacter> players = Players(10);
    GameStart();
    ASSERT_EQ(Bombs().size(), 3u);
    Seconds(c.playedFor);
    // These checks confirm that the level is stopped at the intended point of the cycle, or the
    // rest would prove nothing.
    ASSERT_EQ(flow->losers.size(), c.losers);
    ASSERT_EQ(flow->removed.size(), c.removed);
    // Empty in the cases that stop after the explosion, as the bombs are destroyed by then; the
    // touch loop below then has nothing to do.
    const std::vector<BombInLevel24*> live = Bombs();
    int32_t free = 1;
    while (Carries(free))
        ++free;
    switch (c.how)
    {
    // The first two ways leave the creator alive, so its own next frame has to end the cycle. In
    // the third it is destroyed before such a frame, and OnDestroyed has to do the work.
    case LevelEnd::How::Ending:
        flow->EndGame();
        break;
    case LevelEnd::How::Over:
        flow->Play(GameState::Over);
        break;
    case LevelEnd::How::SceneGone:
        flow->Play(GameState::Over);
        Engine::Object::DestroyImmediate(creator->GetSceneObject());
        break;
    }
    // Before any frame of the ended level: a passable bomb no longer changes carrier.
    for (BombInLevel24* bomb : live)
    {
        const int32_t carrier = bomb->ownerNrId;
        // The touching player carries no bomb and in the 3 s cases the lock has run out, so the
        // level's state alone refuses the hand-over.
        bomb->TriggerStay(*roster->GetPlayingPlayer(free)->GetComponent<Engine::Collider>());
        EXPECT_EQ(bomb->ownerNrId, carrier);
    }
    // Longer than any step still pending: a cycle begun 5 s after an explosion would explode 8 s
    // later and remove its carriers one second after that, 14 s in all.
    Seconds(30.0f);
    EXPECT_EQ(sent.Count("RpcTransmitBomb"), 0);
    EXPECT_EQ(sent.Count("RpcInitBomb"), 3) << "no cycle after the level";
    EXPECT_EQ(flow->losers.size(), c.losers) << "no explosion after the level";
    EXPECT_EQ(flow->removed.size(), c.removed) << "nobody taken out of play after the level";
    EXPECT_EQ(flow->gameSets, 0);
    EXPECT_TRUE(Bombs().empty()) << "no bomb rides on into the next level";
    EXPECT_TRUE(BombCreatorLevel24::bombCarriers.empty());
    EXPECT_TRUE(BombCreatorLevel24::bombViewId.empty());
    for (const GearCharacter& player : players)
        EXPECT_TRUE(player.object->ActiveSelf());
}

// The times are picked around the 8 s fuse: 3 s is past the lock of one second, 8.5 s lies between
// the explosion and the removal at 9 s, and 10 s lies between that removal and the next cycle at
// 13 s.
INSTANTIATE_TEST_SUITE_P(
    Cycle, BombLevelEndTest,
    ::testing::Values(LevelEnd{"WhileTheBombsArePassable", 3.0f, LevelEnd::How::Ending, 0, 0},
                      LevelEnd{"BetweenTheExplosionAndTheRemoval", 8.5f, LevelEnd::How::Over, 3, 0},
                      LevelEnd{"BeforeTheNextCycle", 10.0f, LevelEnd::How::Ending, 3, 3},
                      LevelEnd{"WithItsScene", 3.0f, LevelEnd::How::SceneGone, 0, 0}),
    [](const ::testing::TestParamInfo<LevelEnd>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Wobbly::Testing
