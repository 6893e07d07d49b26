// Cake cream bands and the two electric stones, on their status scenes, peer by peer.
#include "gear/hazards/CakeCream.h"
#include "gear/hazards/ElectricStone.h"
#include "gear/hazards/StatusTestSupport.h"
#include "match/common/GameEventAdapter.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{

// Checks that cream bands set a walker's status by its distance, and that electric stones lock,
// push and release walkers, on the server and on the phone. A typical test places walkers in a
// loaded scene, lets the simulation run with Steps, then reads the status or the input lock. The
// cream fixture loads its scene in SetUp, while the stone tests call LoadAs first, so their role
// is set before loading. A step lasts 0.02 s, so 25 steps stand for 0.5 s. Shocked walkers are
// looked up through static functions of the stone classes, not through one stone.
class CakeCreamTest : public StatusGearTest
{
protected:
    void SetUp() override
    {
        // The base part runs first because Load and Gear, used below, come from that fixture.
        StatusGearTest::SetUp();
        Load("status_cream");
        cream = Gear<CakeCream>("Cream");
        // A failure here makes gtest skip the test body, so the tests use cream without a null
        // check.
        ASSERT_NE(cream, nullptr);
    }
    // A playing participant of the roster.
    void Register(const GearCharacter& c, uint64_t uid)
    {
        // Created on the first call and reused after it, so all characters registered in one test
        // share one roster.
        if (roster == nullptr)
            roster = Engine::SceneObject::Create("Roster")->AddComponent<PlayerManager>();
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = uid;
        profile->IsAI = c.object->GetComponent<Player_AI>() != nullptr;
        profile->State = PlayerState::Playing;
        PlayerBase* character = c.object->GetComponent<PlayerBase>();
        character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        // Only a bot has this component; its number is kept equal to the UID in the profile, so
        // both name the same participant.
        if (auto* bot = c.object->GetComponent<Player_AI>())
            bot->AINr = static_cast<int32_t>(uid);
        ASSERT_TRUE(roster->OnScenePlayerStart(*character));
    }
    CakeCream* cream = nullptr;
    PlayerManager* roster = nullptr;
};

// The thresholds are compared with squared distances, so radii 3, 5 and 10 are stored as 9, 25 and
// 100. Squaring them again on a later enable would give 81, 625 and 10000, which the second and
// third rounds would catch.
TEST_F(CakeCreamTest, BandsAreSortedAndSquaredOnceAlsoAfterADisableAndEnable)
{
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_EQ(cream->disConfigList.size(), 3u);
        EXPECT_FLOAT_EQ(cream->disConfigList[0].Dis, 9.0f);
        EXPECT_FLOAT_EQ(cream->disConfigList[1].Dis, 25.0f);
        EXPECT_FLOAT_EQ(cream->disConfigList[2].Dis, 100.0f);
        // Distance 4 lies in the band of radius 5; 12 lies outside every band.
        ASSERT_NE(cream->BandOf(16.0f), nullptr);
        EXPECT_EQ(cream->BandOf(16.0f)->Status, PlayerConfigStatus::Slow);
        EXPECT_EQ(cream->BandOf(144.0f), nullptr);
        cream->SetEnabled(false);
        Steps(1);
        cream->SetEnabled(true);
        Steps(1);
    }
}

// The walker goes from distance 4 (Slow) through the band of radius 10 (Ice) into the band of
// radius 3 (Elastic). The middle band is crossed only in the air, so Ice must never show.
TEST_F(CakeCreamTest, ThePhoneAppliesItsOwnBandBeforeTheGameStartsAndOnlyTheNewestOnLanding)
{
    As(RuntimeType::client);
    GearCharacter own = Walker("Own", Who::Own, {0.0f, 0.0f, 4.0f});
    match.localPlayer = own.object->GetComponent<PlayerBase>();
    Steps(4);
    EXPECT_EQ(Status(own), PlayerConfigStatus::Slow);

    // Airborne across two bands: nothing lands until the ground, then only the last band.
    SetAirborne(own, true);
    own.object->GetTransform()->SetPosition({7.0f, 1.0f, 0.0f});
    Steps(3);
    own.object->GetTransform()->SetPosition({0.0f, 1.0f, 2.0f});
    Steps(3);
    EXPECT_EQ(Status(own), PlayerConfigStatus::Slow);
    SetAirborne(own, false);
    // Checked after each step, since a short spell of Ice before Elastic would not show in the
    // final status.
    bool sawIce = false;
    for (int i = 0; i < 4; ++i)
    {
        Steps(1);
        sawIce = sawIce || Status(own) == PlayerConfigStatus::Ice;
    }
    EXPECT_FALSE(sawIce);
    EXPECT_EQ(Status(own), PlayerConfigStatus::Elastic);

    // Outside every band the status stays.
    own.object->GetTransform()->SetPosition({30.0f, 0.0f, 0.0f});
    Steps(4);
    EXPECT_EQ(Status(own), PlayerConfigStatus::Elastic);
}

// Uses one bot, whose status must stay Normal inside a band until the start event is invoked.
// Afterwards distance 4 gives Slow and distance 8, between radii 5 and 10, gives Ice.
TEST_F(CakeCreamTest, AfterTheServersGameStartTheServerDecidesForBotsAndNothingBefore)
{
    GearCharacter bot = Walker("Bot", Who::Bot, {4.0f, 0.0f, 0.0f});
    Register(bot, 501);
    Steps(4);
    EXPECT_EQ(Status(bot), PlayerConfigStatus::Normal) << "a dedicated server waits for the game start";
    GameEventAdapter::OnServerGameStart.Invoke();
    Steps(4);
    EXPECT_TRUE(cream->_init);
    EXPECT_EQ(Status(bot), PlayerConfigStatus::Slow);
    bot.object->GetTransform()->SetPosition({0.0f, 0.0f, 8.0f});
    Steps(4);
    EXPECT_EQ(Status(bot), PlayerConfigStatus::Ice);
}

// Both walkers stand at least 30 from the centre, outside every band, so only the direct calls to
// PlayerConfigChanged can alter a status.
TEST_F(CakeCreamTest, ThePhoneIgnoresUndefinedStatusesAndViewsThatAreNotItsOwn)
{
    As(RuntimeType::client);
    GearCharacter own = Walker("Own", Who::Own, {30.0f, 0.0f, 0.0f});
    GearCharacter other = Walker("Other", Who::Remote, {30.0f, 0.0f, 3.0f});
    struct Case
    {
        int32_t viewId;
        int32_t status;
        PlayerConfigStatus own;
        PlayerConfigStatus other;
        // True where refusedStatuses must grow by one; an unknown view id is ignored without being
        // counted.
        bool refused;
    };
    // The one accepted call comes last because its Ice status stays on the walker, while the cases
    // before it expect Normal.
    const Case cases[] = {
        {own.view->ViewID(), 6, PlayerConfigStatus::Normal, PlayerConfigStatus::Normal, true},
        {own.view->ViewID(), -1, PlayerConfigStatus::Normal, PlayerConfigStatus::Normal, true},
        {other.view->ViewID(), 5, PlayerConfigStatus::Normal, PlayerConfigStatus::Normal, true},
        {987654, 1, PlayerConfigStatus::Normal, PlayerConfigStatus::Normal, false},
        {own.view->ViewID(), 1, PlayerConfigStatus::Ice, PlayerConfigStatus::Normal, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.viewId << " " << c.status);
        // The counter adds up over the cases, so each case compares with its value just before the
        // call.
        const uint64_t before = cream->refusedStatuses;
        cream->PlayerConfigChanged(c.viewId, c.status);
        Steps(3);
        EXPECT_EQ(Status(own), c.own);
        EXPECT_EQ(Status(other), c.other);
        EXPECT_EQ(cream->refusedStatuses, before + (c.refused ? 1u : 0u));
    }
}

class ElectricStoneTest : public StatusGearTest
{
protected:
    void LoadAs(RuntimeType role)
    {
        As(role);
        Load("status_stones");
        stone = Gear<ElectricStone>("ElectricStone");
        plain = Gear<ElectricStonePlain>("ElectricStonePlain");
        ASSERT_NE(stone, nullptr);
        ASSERT_NE(plain, nullptr);
    }
    // Whether a walker is shocked now: its input locked.
    static bool Locked(const GearCharacter& c) { return c.walker->IsBlockInput(); }

    ElectricStone* stone = nullptr;
    ElectricStonePlain* plain = nullptr;
};

// Each position is checked twice: first against the computed push vector, then against the real
// movement of a frozen walker.
TEST_F(ElectricStoneTest, ThePushLeadsUpAndOutOfTheBoxByWhereTheCharacterIs)
{
    LoadAs(RuntimeType::client);
    // The expected directions below rest on these half sizes: x = 0.5 is within 1, so z decides
    // the side, while x = 1.5 is beyond it, so x decides.
    ASSERT_FLOAT_EQ(stone->shock.halfWidth, 1.0f);
    ASSERT_FLOAT_EQ(stone->shock.halfLength, 2.0f);
    struct Case
    {
        Engine::Vector3 at;
        Engine::Vector3 push; // direction of D
    };
    const Case cases[] = {
        {{0.5f, 1.0f, 1.0f}, {0.0f, 0.2f, 0.5f}},   // above, within the half width: up and along +z
        {{0.5f, 1.0f, -1.0f}, {0.0f, 0.2f, -0.5f}}, // up and along -z
        {{0.0f, 1.0f, 0.0f}, {0.0f, 0.2f, -0.5f}},  // the exact middle: toward -z
        {{1.5f, 1.0f, 1.0f}, {0.5f, 0.2f, 0.0f}},   // beyond the half width, within the half length: along +x
        {{-1.5f, 1.0f, 1.0f}, {-0.5f, 0.2f, 0.0f}},
    };
    // Gives each case's walker a name of its own.
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << "," << c.at.z);
        EXPECT_NEAR((stone->shock.PushDistance(c.at, 0.0f) - c.push).Magnitude(), 0.0f, 1e-6f);
        // The stone itself on the phone's own player: frozen, then moved by |D| along D.
        ElectricStone::ClearHitPlayers();
        GearCharacter own = Walker("Own" + std::to_string(n++), Who::Own, c.at);
        // The capsule reaches above the box, so every case is pushed up.
        stone->TriggerEnter(*own.collider);
        stone->RpcEnableTriggerClient();
        EXPECT_TRUE(Locked(own));
        EXPECT_TRUE(own.body->IsKinematic());
        // Measured while the body is still frozen (the character stands inside the stone's box).
        Steps(40);
        const Engine::Vector3 moved = own.object->GetTransform()->Position() - c.at;
        EXPECT_NEAR(Engine::Vector3::Angle(moved, c.push), 0.0f, 0.5f);
        // Every push in the table is sqrt(0.5² + 0.2²), about 0.539 long, so the walker must cover
        // that distance within 0.03.
        EXPECT_NEAR(moved.Magnitude(), c.push.Magnitude(), 0.03f);
        stone->TriggerExit(*own.collider);
        // Removed at once, so the next case starts with no earlier walker in or near the box.
        Engine::Object::DestroyImmediate(own.object);
    }
}

// The second stone is touched by calling its contact handler directly, so the bot need not move to
// it.
TEST_F(ElectricStoneTest, ASecondPlainStoneDuringTheShockOrTheImmuneTimeDoesNothingAndAfterItShocksAgain)
{
    LoadAs(RuntimeType::server);
    Engine::SceneObject* secondObject = Engine::SceneObject::Create("SecondStone");
    secondObject->GetTransform()->SetPosition({24.0f, 0.0f, 0.0f});
    secondObject->AddComponent<Engine::BoxCollider>()->SetSize({2.0f, 1.0f, 4.0f});
    auto* second = secondObject->AddComponent<ElectricStonePlain>();
    // Gives the newly added component a step to start before it is used.
    Steps(1);
    GearCharacter bot = Walker("Bot", Who::Bot, {20.0f, 1.0f, 0.5f});

    plain->OnContactEnter(ContactWith(bot));
    EXPECT_TRUE(Locked(bot));
    EXPECT_TRUE(ElectricStonePlain::IsShocked(*bot.walker));
    // A shock adds one animation speed factor, so the size of this list shows whether a touch
    // started a new shock.
    EXPECT_EQ(bot.walker->animationSpeedScales.size(), 1u);

    struct Touch
    {
        int stepsBefore;
        bool shocks;
    };
    // 0.5 s: shocked; 1.5 s: immune; 2.2 s: free again.
    for (const Touch& t : {Touch{25, false}, Touch{50, false}, Touch{35, true}})
    {
        SCOPED_TRACE(t.stepsBefore);
        // The waits add up: 25, then 75, then 110 steps after the first shock, which is 0.5, 1.5
        // and 2.2 s.
        Steps(t.stepsBefore);
        const size_t factors = bot.walker->animationSpeedScales.size();
        const bool wasLocked = Locked(bot);
        second->OnContactEnter(ContactWith(bot));
        if (t.shocks)
        {
            EXPECT_FALSE(wasLocked);
            EXPECT_TRUE(Locked(bot));
            EXPECT_EQ(bot.walker->animationSpeedScales.size(), factors + 1);
        }
        else
        {
            EXPECT_EQ(Locked(bot), wasLocked);
            EXPECT_EQ(bot.walker->animationSpeedScales.size(), factors);
        }
    }
    // Another peer's player on the server is the phone's to shock.
    GearCharacter remote = Walker("Remote", Who::Remote, {20.0f, 1.0f, -0.5f});
    plain->OnContactEnter(ContactWith(remote));
    EXPECT_FALSE(Locked(remote));
}

// The walker stays in the box with no second TriggerEnter, so the stone itself must shock it again
// once the immune time ends.
TEST_F(ElectricStoneTest, TheFirstBaseStoneFreesAWalkerAfterItsImmuneTimeEvenAfterTheStoneIsGone)
{
    LoadAs(RuntimeType::client);
    GearCharacter own = Walker("Own", Who::Own, {0.5f, 1.0f, 1.0f});
    stone->TriggerEnter(*own.collider);
    stone->RpcEnableTriggerClient();
    int shocks = 0;
    bool locked = false;
    for (int step = 0; step < 125; ++step) // 2.5 s inside the box
    {
        // Counts only changes from free to locked, so a lock lasting many steps is one shock. The
        // first pass already sees the lock set by the call above.
        if (Locked(own) && !locked)
            ++shocks;
        locked = Locked(own);
        Steps(1);
    }
    EXPECT_EQ(shocks, 2) << "once at the touch, again once the immune time is over";

    // The stone goes while its second shock is recent; the 110 steps (2.2 s) that follow must
    // still unlock the walker and clear its hit entry.
    Engine::Object::DestroyImmediate(stone->GetSceneObject());
    Steps(110);
    EXPECT_FALSE(Locked(own));
    EXPECT_FALSE(ElectricStone::IsHit(*own.walker));
}

TEST_F(ElectricStoneTest, ShockedWalkersThatAreDestroyedLeaveTheLists)
{
    LoadAs(RuntimeType::server);
    GearCharacter bot = Walker("Bot", Who::Bot, {20.0f, 1.0f, 0.5f});
    plain->OnContactEnter(ContactWith(bot));
    ASSERT_EQ(ElectricStonePlain::ShockedCount(), 1u);
    Engine::Object::DestroyImmediate(bot.object);
    // No step runs in between, so the entry must go with the destruction itself and not at a later
    // update.
    EXPECT_EQ(ElectricStonePlain::ShockedCount(), 0u);
}

} // namespace
} // namespace Wobbly::Testing
