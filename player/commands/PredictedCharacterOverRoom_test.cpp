// The predicted human character end to end: the first phone instantiates "Player4" and walks and
// jumps it by scripted input for 20 s with 100 ms of delay on both phones' tick links; the battle
// server runs its inputs, the phone corrects from the server's results, the second phone sees it move.
#include "player/commands/PredictedCharacterRig.h"

#include "player/character/CharacterTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{
using Engine::Vector3;

class PredictedCharacterOverRoom : public Corvid::Network::Testing::FacadeProcessTest
{
protected:
    void TearDown() override
    {
        IWalkerPresentation::SetCurrent(nullptr);
        ICharacterPresentation::SetCurrent(nullptr);
        rig.Stop();
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        Engine::Runtime::Reset();
        rig.world.reset();
        FacadeProcessTest::TearDown();
    }

    Testing::PredictedCharacterRig rig{Testing::PredictedCharacterRig::Options{}};
    Testing::ScriptedJoystick joystick;
    Testing::FakeCharacterPresentation presentation;
};

TEST_F(PredictedCharacterOverRoom, APhoneWalksAndJumpsFor20SecondsAndAgreesWithTheServer)
{
    ASSERT_TRUE(rig.Start()) << rig.error;
    Testing::PredictedCharacterRig::UseMeasuringComponents();
    IWalkerPresentation::SetCurrent(&joystick);
    ICharacterPresentation::SetCurrent(&presentation);
    const Vector3 start{0.0f, 0.75f, 0.0f};
    const int32_t viewId = rig.SpawnOnPhone(start);
    ASSERT_NE(viewId, 0);
    ASSERT_TRUE(rig.WaitForCharacter(viewId)) << "every peer holds the character with its avatar";
    Player* onServer = rig.Copy(0, viewId);
    Player* onOwner = rig.Copy(1, viewId);
    Player* onOther = rig.Copy(2, viewId);
    ASSERT_TRUE(onOwner->isLocalPlayer());
    ASSERT_TRUE(onServer->IsCommandEnabled());
    ASSERT_TRUE(onOwner->IsCommandEnabled());

    const Testing::PredictedCharacterRig::WalkRecord walk = rig.WalkAndJump(viewId, joystick);

    const Testing::ComparisonStats& stats = Testing::MeasuringCommandController::stats;
    const Corvid::Network::CommandScheduler& phone = rig.Scheduler(1);
    EXPECT_EQ(onServer->GetComponent<PlayerCommandController>()->RefusedInputs(), 0u);
    EXPECT_GT(stats.comparisons, 500) << "the phone compared the server's results";
    EXPECT_GT(walk.serverHighest, start.y + 0.5f) << "the server ran the phone's jumps";
    EXPECT_GT(Vector3::Distance(onServer->GetTransform()->Position(), start), 10.0f) << "and its walk";
    EXPECT_GT(phone.Corrections(), 0) << "the delay makes the phone correct now and then";
    EXPECT_EQ(stats.corrected, phone.Corrections());
    EXPECT_LT(stats.afterCorrectionMax, onOwner->GetComponent<PlayerCommandController>()->allowedPosDiff)
        << "after each correction the phone agrees with the server";
    EXPECT_LT(Vector3::Distance(onServer->GetTransform()->Position(), onOwner->GetTransform()->Position()),
              0.01f);
    EXPECT_LT(Vector3::Distance(onServer->GetTransform()->Position(), onOther->GetTransform()->Position()),
              0.05f)
        << "the second phone sees it where the server has it";
    EXPECT_GT(walk.otherHighest, start.y + 0.5f) << "and saw it jump";
    EXPECT_EQ(Testing::ReplayProbePlayer::raisedWhileResimulating, 0);
    EXPECT_GT(phone.ResimulatedTicks(), 0);
    EXPECT_EQ(presentation.effectsWhileResimulating, 0);
    EXPECT_GT(presentation.effects.size(), 0u) << "the jumps showed their effects outside replays";
    RecordProperty("corrections", static_cast<int>(phone.Corrections()));
    RecordProperty("replayedTicks", static_cast<int>(phone.ResimulatedTicks()));
}

// A fan volume moves the characters of the peer it considers their owner from its own physics-step
// hook: on the phone the phone's player, never a human on the server. Under prediction that push is in
// no server result and in no replay, so a phone that took it would correct at every result.
TEST_F(PredictedCharacterOverRoom, APushFromOutsideTheTicksOnThePhoneCausesNoCorrections)
{
    ASSERT_TRUE(rig.Start()) << rig.error;
    Testing::PredictedCharacterRig::UseMeasuringComponents();
    IWalkerPresentation::SetCurrent(&joystick);
    ICharacterPresentation::SetCurrent(&presentation);
    const int32_t viewId = rig.SpawnOnPhone({0.0f, 0.75f, 0.0f});
    ASSERT_NE(viewId, 0);
    ASSERT_TRUE(rig.WaitForCharacter(viewId));
    Player* onServer = rig.Copy(0, viewId);
    Player* onOwner = rig.Copy(1, viewId);
    ASSERT_TRUE(rig.FrameUntil([&] { return onOwner->GetController()->IsGrounded(); }, 200));
    for (int i = 0; i < 50; ++i)
        rig.Frame();
    const Vector3 before = onServer->GetTransform()->Position();
    const int64_t correctionsBefore = rig.Scheduler(1).Corrections();
    const int64_t comparedBefore = Testing::MeasuringCommandController::stats.comparisons;

    // 3 cm a step along x, as a fan of the level before the bridge pushes.
    AdvancedWalkerController* pushed = onOwner->GetController();
    const int fan = Engine::Runtime::Get().AddPhysicsStepCallback(
        0, [pushed] { pushed->addMovement({0.03f, 0.0f, 0.0f}); });
    for (int i = 0; i < 150; ++i)
        rig.Frame();
    Engine::Runtime::Get().RemoveCallback(fan);

    EXPECT_GT(Testing::MeasuringCommandController::stats.comparisons - comparedBefore, 100)
        << "the phone compared the server's results all along";
    EXPECT_EQ(rig.Scheduler(1).Corrections() - correctionsBefore, 0);
    EXPECT_LT(Vector3::Distance(onServer->GetTransform()->Position(), before), 0.01f)
        << "the server does not push a human";
    EXPECT_LT(Vector3::Distance(onServer->GetTransform()->Position(), onOwner->GetTransform()->Position()),
              0.01f)
        << "and the phone keeps to the server";
}

} // namespace
} // namespace Wobbly
