// The red-light doll: its turn cycle and red light, the server's freeze of walking and jumping
// characters, the longest forward run, the reset clean-up and the report of a doll that cannot turn.
#include "gear/modes/party/PartyTestSupport.h"
#include "gear/modes/party/UFOLevel32.h"
#include "player/items/PlayerItemBehaviour.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Walk = AdvancedWalkerController::WalkState;
using Jump = AdvancedWalkerController::JumpState;

// Fixture on top of PartyTest. Doll() builds the doll, while Move and Stay stage one character and
// pass it through the trigger handlers directly, so a test can read the outcome as soon as Stay
// returns, without running a step.
class WoodenManTest : public PartyTest
{
protected:
    WoodenMan* Doll(float green = 1.0f, float red = 1.0f)
    {
        WoodenMan* doll = MakeDoll();
        // With minimum and maximum equal, the server's draw has only one possible result, so the
        // timing checks can use exact numbers.
        doll->minGreenLightStayTime = doll->maxGreenLightStayTime = green;
        doll->minRedLightStayTime = doll->maxRedLightStayTime = red;
        // Pinned here because the freeze test counts its 2.85 s and 0.2 s waits against this
        // value.
        doll->effectTime = 3.0f;
        Steps(1);
        return doll;
    }
    // The character stays in the doll's volume on the server this step.
    static void Stay(WoodenMan& doll, const GearCharacter& c)
    {
        doll.TriggerEnter(*c.collider);
        doll.TriggerStay(*c.collider);
    }
    static void Move(const GearCharacter& c, Walk walk, Jump jump)
    {
        c.walker->walkState = walk;
        c.walker->jumpState = jump;
    }
};

// Plays one cycle with real steps and checks it from two sides: the waypoint index reported at
// each turn, and the moments at which isStucking flips.
TEST_F(WoodenManTest, TheRedLightLastsFromTheTurnLeavingWaypointOneToTheTurnLeavingWaypointTwo)
{
    CallLog sent;
    WoodenMan* doll = Doll(1.0f, 1.0f);
    std::vector<std::pair<int32_t, float>> turns;
    WoodenManLight::OnLightChange.Add([&](int32_t index)
                                      { turns.emplace_back(index, Engine::Time::TimeSinceStart()); });
    std::vector<bool> redAtTurn;
    GameStart();
    ASSERT_EQ(sent.Count("RPCInitWoodenmanRotation"), 1);
    // Argument 0 is the view id; the green wait comes second and the red wait third.
    EXPECT_FLOAT_EQ(FloatArgument(sent.calls[0].arguments, 1), 1.0f);
    EXPECT_FLOAT_EQ(FloatArgument(sent.calls[0].arguments, 2), 1.0f);
    EXPECT_FALSE(doll->isStucking);
    float redOn = -1.0f;
    float redOff = -1.0f;
    // Comparing the flag before and after each single step dates both edges to the step in which
    // they happen. The loop ends at the first red-to-green edge, and the 400-step cap makes a doll
    // that never turns fail the checks below instead of hanging the test.
    for (int i = 0; i < 400 && redOff < 0.0f; ++i)
    {
        const bool before = doll->isStucking;
        Steps(1);
        if (!before && doll->isStucking)
            redOn = Engine::Time::TimeSinceStart();
        if (before && !doll->isStucking)
            redOff = Engine::Time::TimeSinceStart();
    }
    ASSERT_GE(turns.size(), 4u);
    EXPECT_EQ(turns[0].first, 4) << "the first turn leaves the last waypoint";
    EXPECT_EQ(turns[1].first, 0);
    EXPECT_EQ(turns[2].first, 1);
    EXPECT_EQ(turns[3].first, 2);
    ASSERT_GT(redOn, 0.0f);
    ASSERT_GT(redOff, 0.0f);
    // The turn toward waypoint 3 waits the red wait after the 0.5 s turn toward waypoint 2.
    EXPECT_NEAR(redOff - redOn, 0.5f + 1.0f, 0.05f);
    Seconds(2.0f);
    ASSERT_GE(turns.size(), 6u);
    EXPECT_EQ(turns[4].first, 3);
    EXPECT_EQ(turns[5].first, 4) << "the turn leaving waypoint 3 restarts the cycle";
    // Index 4 also follows 3 in plain counting order, so the turn list alone would not prove a
    // restart. The second RPC does, since each new cycle sends its waits again.
    EXPECT_EQ(sent.Count("RPCInitWoodenmanRotation"), 2);
}

// Table test of the freeze condition: the light must be red and the character must be in the
// `walking` or `jumping` state proper. The start and end states do not count, and the last row
// shows that full movement under green is left alone.
TEST_F(WoodenManTest, UnderRedLightAWalkingOrJumpingCharacterIsFrozenAndAStandingOneIsNot)
{
    struct Case
    {
        Walk walk;
        Jump jump;
        bool red;
        bool frozen;
    };
    const Case cases[] = {
        {Walk::walkIdle, Jump::jumpIdle, true, false},
        {Walk::walking, Jump::jumpIdle, true, true},
        // Still in the air from a jump begun before the red light.
        {Walk::walkIdle, Jump::jumping, true, true},
        {Walk::walkStart, Jump::jumpStart, true, false},
        {Walk::walkEnd, Jump::jumpEnd, true, false},
        {Walk::walking, Jump::jumping, false, false},
    };
    WoodenMan* doll = Doll();
    // The start flag and the light are set by hand and no step runs, so the turn cycle cannot
    // change the light between rows.
    doll->isGameStart = true;
    int n = 0;
    for (const Case& c : cases)
    {
        // Each row gets a new character, so a freeze from an earlier row cannot carry over. `n` is
        // already incremented when the checks print it, so a failure in the first row reads 1.
        GearCharacter bot = MakeCharacter("Bot" + std::to_string(n++), Who::Bot);
        doll->isStucking = c.red;
        Move(bot, c.walk, c.jump);
        Stay(*doll, bot);
        EXPECT_EQ(bot.walker->IsBlockInput(), c.frozen) << n;
        EXPECT_EQ(bot.walker->isBlockInputByServer, c.frozen) << n;
        EXPECT_EQ(bot.object->GetComponent<PlayerBase>()->IsStuck(), c.frozen) << n;
        EXPECT_EQ(doll->IsFrozenByDoll(*bot.walker), c.frozen) << n;
        if (c.frozen)
        {
            // The freeze ends the jump even for a character that was not jumping: the second row
            // goes in with jumpIdle and comes out with jumpEnd.
            EXPECT_EQ(bot.walker->jumpState, Jump::jumpEnd);
        }
    }
}

// Follows the two stages of a release with effectTime 3.0: the server flag drops at 2.8 s and the
// input block at 3.0 s.
TEST_F(WoodenManTest, TheServerFreezesAHumanOnItsOwnCopyAndGivesControlBackAfterTheEffectTime)
{
    WoodenMan* doll = Doll();
    doll->isGameStart = true;
    doll->isStucking = true;
    GearCharacter human = MakeCharacter("Human", Who::Remote);
    Move(human, Walk::walking, Jump::jumpIdle);
    Stay(*doll, human);
    ASSERT_TRUE(human.walker->IsBlockInput()) << "the server decides for humans too";
    EXPECT_TRUE(human.walker->isBlockInputByServer);
    // Staying on while frozen does not start the freeze again.
    Steps(5);
    // The freeze itself changed the jump state, so the movement is set again to make this second
    // stay one that would qualify for a freeze.
    Move(human, Walk::walking, Jump::jumpIdle);
    Stay(*doll, human);
    // The first check falls 2.85 s plus five steps after the freeze and must land between 2.8 and
    // 3.0 s. A longer step or more steps above would push it past the second stage.
    Seconds(2.85f);
    EXPECT_FALSE(human.walker->isBlockInputByServer) << "lifted 0.2 s before the effect ends";
    EXPECT_TRUE(human.walker->IsBlockInput());
    Seconds(0.2f);
    EXPECT_FALSE(human.walker->IsBlockInput()) << "input comes back after effectTime";
    EXPECT_FALSE(doll->IsFrozenByDoll(*human.walker));
}

TEST_F(WoodenManTest, TheLongestForwardRunIsKeptABackwardRunCountsNothingAndATieKeepsTheFirst)
{
    WoodenMan* doll = Doll();
    GearCharacter a = Member("A", 0, 1, Who::Remote, {0, 0, 0});
    GearCharacter b = Member("B", 0, 2, Who::Remote, {5, 0, 0});
    GearCharacter back = Member("Back", 0, 3, Who::Remote, {10, 0, 0});
    // The game start records where each member stands; the runs below are measured from these
    // positions.
    GameStart();
    ASSERT_EQ(doll->playerLastPostion.size(), 3u);
    // All three start at z 0. A and B gain 4 each, while Back moves 20 the wrong way, which would
    // win if the distance were taken without its sign.
    a.object->GetTransform()->SetPosition({0, 0, 4});
    b.object->GetTransform()->SetPosition({5, 0, 4});
    back.object->GetTransform()->SetPosition({10, 0, -20});
    // Called directly with index 3, the turn that closes a cycle, so the runs are evaluated
    // without playing the rotation.
    doll->EndStuck(3);
    EXPECT_EQ(doll->MaxDistancePlayer(), &Character(a)) << "a tie keeps the first recorded";
    EXPECT_FLOAT_EQ(doll->maxdistance, 4.0f);
    b.object->GetTransform()->SetPosition({5, 0, 9});
    doll->EndStuck(3);
    EXPECT_EQ(doll->MaxDistancePlayer(), &Character(b));
    // The result is 9 and not 5: B is still measured from z 0 recorded at the game start, not from
    // z 4 where the previous evaluation found it.
    EXPECT_FLOAT_EQ(doll->maxdistance, 9.0f);
    EXPECT_EQ(static_cast<IWoodenManDoll*>(doll)->MaxDistancePlayer(), &Character(b));
}

// No time passes between the freeze and the reset, so the cleared flag can only come from the
// reset call and not from the effect running out.
TEST_F(WoodenManTest, TheResetCleanUpGivesControlBackAtOnceAndTellsThePhones)
{
    CallLog sent;
    WoodenMan* doll = Doll();
    doll->isGameStart = true;
    doll->isStucking = true;
    GearCharacter bot = MakeCharacter("Bot", Who::Bot);
    Move(bot, Walk::walking, Jump::jumpIdle);
    Stay(*doll, bot);
    ASSERT_TRUE(bot.walker->isBlockInputByServer);
    IWoodenMan& reset = *doll;
    reset.ResetIsBlockFlase(*bot.walker);
    EXPECT_FALSE(bot.walker->isBlockInputByServer);
    reset.DoPlayerResetInLevel32(bot.view->ViewID());
    ASSERT_EQ(sent.Count("RPCDoPlayerResetInLevel32"), 1);
    // The id sent is that of the character being reset, not the doll's own.
    EXPECT_EQ(IntArgument(sent.calls.back().arguments, 0), bot.view->ViewID());
}

// Checks both sides of kMinWaypoints: five waypoints pass and four are reported. The log is
// confirmed empty after the first doll, so the single error belongs to the second.
TEST_F(WoodenManTest, ADollWithFewerThanFiveWaypointsIsReportedWhenTheLevelLoads)
{
    MakeDoll(5);
    EXPECT_TRUE(log.Lines(Engine::LogKind::Error).empty());
    MakeDoll(4);
    const auto errors = log.Lines(Engine::LogKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("4 rotation waypoints"), std::string::npos) << errors[0];
}

TEST_F(WoodenManTest, APhoneRestartsTheCycleWithTheServersWaitsAndCleansUpItsOwnReset)
{
    // The role changes before anything is created, so the doll starts up as it does on a phone.
    As(RuntimeType::client);
    WoodenMan* doll = MakeDoll();
    Steps(1);
    const int32_t viewId = doll->GetComponent<Corvid::Network::CorvidNetworkView>()->ViewID();
    // Different values for the two waits would expose a swap: green must arrive in startDelay and
    // red in the stay time of waypoint 3.
    doll->RPCInitWoodenmanRotation(viewId, 1.5f, 2.5f);
    EXPECT_FLOAT_EQ(doll->rotateBehaviour->startDelay, 1.5f);
    EXPECT_FLOAT_EQ(doll->rotateBehaviour->wayPointList[3].stayTime, 2.5f);
    EXPECT_FLOAT_EQ(doll->rotateBehaviour->wayPointList[2].stayTime, 0.2f) << "other waypoints keep theirs";
    EXPECT_EQ(doll->rotateBehaviour->Index(), 0) << "the cycle restarted";

    // Nothing decides on a phone: a moving own character under red light stays free until the server
    // tells the phone.
    GearCharacter own = MakeCharacter("Own", Who::Own);
    own.object->AddComponent<PlayerItemBehaviour>();
    doll->isGameStart = true;
    doll->isStucking = true;
    Move(own, Walk::walking, Jump::jumpIdle);
    doll->TriggerEnter(*own.collider);
    doll->TriggerStay(*own.collider);
    EXPECT_FALSE(own.walker->IsBlockInput());
    GearCharacter remote = MakeCharacter("Remote", Who::Remote);
    doll->TargetRpcWoodenManFreezeTarget(remote.view->ViewID());
    EXPECT_FALSE(remote.walker->IsBlockInput());
    EXPECT_EQ(doll->refusedFreezes, 1) << "a freeze for a view that is not this phone's";
    doll->TargetRpcWoodenManFreezeTarget(own.view->ViewID());
    ASSERT_TRUE(own.walker->isBlockInputByServer);
    doll->RPCDoPlayerResetInLevel32(own.view->ViewID());
    EXPECT_FALSE(own.walker->isBlockInputByServer) << "the reset clean-up gives control back at once";
}

// Drives the decoration through the light event alone, without a doll: index 0 starts the flash, 1
// stops it and spins at 100, and 2 drops the spin to 25.
TEST_F(WoodenManTest, TheDecorationFlashesWhileYellowSpinsFastUnderRedAndHidesWithItsOwner)
{
    As(RuntimeType::client);
    Engine::SceneObject* object = Engine::SceneObject::Create("UFO");
    auto* mesh = object->AddComponent<Engine::MeshRenderer>();
    mesh->SetSharedMaterial(Engine::MaterialLibrary::Get("ufo"));
    // Read before any flash, so the later comparison can show that the library's material kept its
    // colour.
    const Engine::Color shared = Engine::MaterialLibrary::Get("ufo")->GetColor(UFOLevel32::EmissionColor);
    auto* ufo = object->AddComponent<UFOLevel32>();
    ufo->_targetMesh = mesh;
    GearCharacter owner = MakeCharacter("Owner", Who::Remote, {3, 0, 3});
    Steps(1);
    ufo->RpcInit(owner.view->ViewID());
    Steps(1);
    // The owner stands at (3, 0, 3), so the decoration hovers 2 units above it.
    EXPECT_EQ(object->GetTransform()->Position(), Engine::Vector3(3, 2, 3));
    WoodenManLight::OnLightChange.Invoke(0);
    EXPECT_FALSE(ufo->_enableRotate);
    Seconds(0.1f);
    const Engine::Color flashing = mesh->GetMaterial()->GetColor(UFOLevel32::EmissionColor);
    EXPECT_GT(flashing.r, 0.7f);
    EXPECT_EQ(Engine::MaterialLibrary::Get("ufo")->GetColor(UFOLevel32::EmissionColor), shared)
        << "the flash is the decoration's own material";
    WoodenManLight::OnLightChange.Invoke(1);
    EXPECT_TRUE(ufo->_enableRotate);
    EXPECT_FLOAT_EQ(ufo->_rotateSpeed, 100.0f);
    EXPECT_FALSE(ufo->_colorSeq.IsActive());
    WoodenManLight::OnLightChange.Invoke(2);
    EXPECT_FLOAT_EQ(ufo->_rotateSpeed, 25.0f);
    // Only the owner is deactivated; the decoration notices on its next step and hides itself.
    owner.object->SetActive(false);
    Steps(1);
    EXPECT_FALSE(object->ActiveSelf());
}

} // namespace
} // namespace Wobbly::Testing
