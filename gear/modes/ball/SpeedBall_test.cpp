// The shared ball rules on both ball classes, the plain ball's emission, speed cap and pushes, and the
// character's kick command from honest and hostile phones.
#include "gear/modes/ball/BallTestSupport.h"

#include "gear/hazards/ExplosionLinks.h"
#include "player/walker/TriggerArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Wobbly::Testing
{
namespace
{
using Engine::Vector3;

// An empty component that carries the IBoomerang interface. The push test puts it on the parent of
// the object that touches the ball.
class BoomerangDouble : public Engine::Component, public IBoomerang
{
};

class SpeedBallTest : public BallTest
{
protected:
    // Compares the length of the difference, so errors on the three axes share one tolerance. A
    // NaN component makes the comparison false, so a broken velocity fails the test instead of
    // slipping through.
    static bool Near(Vector3 a, Vector3 b, float tolerance = 1e-3f)
    {
        return (a - b).Magnitude() <= tolerance;
    }
};

// In the formula below, d is the unit vector from the character to the ball, v the character's
// velocity and 2 the ball's speed scale. For a character at (-1.5, 0, 0) running at (6, 0, 8), d
// is (1, 0, 0), v · d is 6 and the kick is (12, 0, 0).
struct KickCase
{
    Vector3 characterAt;
    Vector3 velocity;
    Vector3 kick; // d × 2 × (v · d)
};

class SpeedBallKickTable : public SpeedBallTest, public testing::WithParamInterface<KickCase>
{
};

// Ball at the origin; the character stands 1.5 units from it.
TEST_P(SpeedBallKickTable, ABotsKickIsDTimesSpeedScaleTimesVDotDOnBothBalls)
{
    const KickCase c = GetParam();
    Flow();
    GearCharacter bot = Member("Bot", 0, 7, Who::Bot, c.characterAt);
    bot.body->SetIsKinematic(false);

    SpeedBall* plain = MakeBall<SpeedBall>({0.0f, 0.0f, 0.0f});
    // The second ball stands 30 units along z, out of the character's way. The character is moved
    // by the same offset before its second kick, so d is equal for both balls.
    SpeedBallCmd* predicted = MakeBall<SpeedBallCmd>({0.0f, 0.0f, 30.0f});
    Steps(1);
    ASSERT_TRUE(plain->isCollisionAble && predicted->isCollisionAble) << "no clip: in play at once";
    // Without gravity the velocity after one step is the kick's alone.
    plain->ballRigidbody->SetUseGravity(false);

    bot.walker->SetVelocity(c.velocity);
    ASSERT_TRUE(Near(bot.walker->GetVelocity(), c.velocity));
    // The contact handler is called directly, so the kick does not depend on the physics finding a
    // contact. The step after it turns the acceleration into velocity: a kick of 12 becomes 12 ×
    // kStep.
    plain->SelfEnter(*bot.object);
    Steps(1);
    // An acceleration for one step on the plain ball.
    EXPECT_TRUE(Near(plain->ballRigidbody->Velocity(), c.kick * kStep)) << plain->ballRigidbody->Velocity();

    bot.body->SetPosition(c.characterAt + Vector3{0.0f, 0.0f, 30.0f});
    bot.walker->SetVelocity(c.velocity);
    // The queued change is read before any further step, so the expected value is the whole kick
    // without the factor kStep.
    predicted->SelfEnter(*bot.object, Character(bot));
    // A velocity change queued for the next command step on the predicted one.
    EXPECT_TRUE(Near(predicted->AppliedVelocityChange, c.kick)) << predicted->AppliedVelocityChange;
    // The credit is checked in each row, also in the one where the character stands still: a
    // contact with a zero kick still makes player 7 the owner for team 0.
    EXPECT_EQ(plain->GetScoreOwnerId(0), 7u);
    EXPECT_EQ(predicted->GetScoreOwnerId(0), 7u);
}

INSTANTIATE_TEST_SUITE_P(
    Kicks, SpeedBallKickTable,
    testing::Values(KickCase{{-1.5f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}},
                    // Only the part of the velocity towards the ball counts.
                    KickCase{{-1.5f, 0.0f, 0.0f}, {6.0f, 0.0f, 8.0f}, {12.0f, 0.0f, 0.0f}},
                    // Running away kicks back towards the character.
                    KickCase{{0.0f, 0.0f, -1.5f}, {0.0f, 0.0f, -7.0f}, {0.0f, 0.0f, -14.0f}},
                    // Standing still kicks nothing.
                    KickCase{{-1.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}));

// The push shrinks as the character's own speed nears 5. With the ball at 25 the lerp gives 35 and
// a standing character takes all of it; with the ball at 50 and the character at 2.5 it is 50 ×
// 0.5 = 25.
TEST_F(SpeedBallTest, ASlowCharacterIsKnockedBackByTheBallsSpeedAndAFastOneIsNot)
{
    SpeedBall* ball = MakeBall<SpeedBall>({});
    const Vector3 d{1.0f, 0.0f, 0.0f};
    // Lerp(20, 50, |ball| / 50) × (5 − |v|) / 5, away from the ball.
    EXPECT_TRUE(Near(ball->KnockBack(d, {}, 0.0f), {-20.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(ball->KnockBack(d, {}, 25.0f), {-35.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(ball->KnockBack(d, {2.5f, 0.0f, 0.0f}, 50.0f), {-25.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(ball->KnockBack(d, {5.0f, 0.0f, 0.0f}, 0.0f), {}));
    // The character's speed counts whatever its direction. At 9 the factor (5 − 9) / 5 would be
    // −0.8 and would pull the character towards the ball by 16, so it has to stop at zero.
    EXPECT_TRUE(Near(ball->KnockBack(d, {0.0f, 0.0f, 9.0f}, 0.0f), {}));
    EXPECT_TRUE(Near(ball->KnockBack({}, {}, 10.0f), {})) << "no direction, no push";
}

// Player 12 replaces player 11 as the entry of team 1, while team 0 keeps player 20. The call with
// team -1 adds no entry and does not become the latest kick, and a team without an entry answers
// 0.
TEST_F(SpeedBallTest, KickOwnersKeepOneEntryPerTeamAndTheLatestKick)
{
    SpeedBall* ball = MakeBall<SpeedBall>({});
    Steps(1);
    ball->UpdateKickOwner(1, 11);
    ball->UpdateKickOwner(0, 20);
    ball->UpdateKickOwner(1, 12);
    ball->UpdateKickOwner(-1, 99);
    EXPECT_EQ(ball->KickOwners().size(), 2u);
    EXPECT_EQ(ball->GetScoreOwnerId(1), 12u);
    EXPECT_EQ(ball->GetScoreOwnerId(0), 20u);
    EXPECT_EQ(ball->GetScoreOwnerId(3), 0u);
    EXPECT_EQ(ball->latestPlayerGroupId, 1);
    EXPECT_EQ(ball->latestPlayerUID, 12u);
}

TEST_F(SpeedBallTest, APhoneHasNoKickOwnerTable)
{
    // The role is set before the ball is made, so the ball starts as a phone's ball. Recording a
    // kick without the table must be harmless and leave the owner at 0.
    As(RuntimeType::client);
    SpeedBall* ball = MakeBall<SpeedBall>({});
    Steps(1);
    ball->UpdateKickOwner(0, 5);
    EXPECT_FALSE(ball->HasKickOwnerTable());
    EXPECT_EQ(ball->GetScoreOwnerId(0), 0u);
}

TEST_F(SpeedBallTest, ManyKicksInOneStepLeaveThePlainBallAtTheCap)
{
    SpeedBall* ball = MakeBall<SpeedBall>({});
    Steps(1);
    ball->ballRigidbody->SetUseGravity(false);
    for (int i = 0; i < 20; ++i)
        ball->AttackByChar({}, {1000.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(ball->ballRigidbody->Speed(), 50.0f, 1e-3f);
    // The ball already runs at 50 along x when these kicks push it along z. The speed stays at 50
    // if the cap is on the length of the whole velocity; a cap on each axis would let it grow
    // beyond that.
    for (int i = 0; i < 3; ++i)
        ball->AttackByChar({}, {0.0f, 0.0f, 4000.0f});
    Steps(1);
    EXPECT_NEAR(ball->ballRigidbody->Speed(), 50.0f, 1e-3f);
}

TEST_F(SpeedBallTest, TheServersEmissionEndsAtTheClipsEndEventWithTheStartVelocity)
{
    SpeedBall* ball = MakeBall<SpeedBall>({0.0f, 2.0f, 0.0f}, 1.0f, {0.0f, 2.0f, 4.0f});
    // The animation state hands out its clip as const. The cast lets the test add the end event,
    // which names the ball's handler as a string.
    auto clip = std::const_pointer_cast<Engine::AnimationClip>(
        ball->GetSceneObject()->GetComponent<Engine::ClipAnimation>()->GetState("Emit")->clip);
    Engine::AnimationEvent end;
    end.time = 1.0f;
    end.functionName = "OnAnimationFinished";
    clip->AddEvent(end);
    // Set before the first step, because the ball takes this velocity when its emission ends.
    ball->startVelocity = {3.0f, 0.0f, 0.0f};
    Steps(1);
    EXPECT_FALSE(ball->isCollisionAble);
    EXPECT_TRUE(ball->ballRigidbody->IsKinematic());
    // The bot stands one unit behind the ball and runs straight at it, a kick that would be
    // credited if the ball were in play.
    GearCharacter bot = Member("Bot", 0, 7, Who::Bot, {0.0f, 2.0f, -1.0f});
    bot.walker->SetVelocity({0.0f, 0.0f, 8.0f});
    ball->SelfEnter(*bot.object);
    EXPECT_EQ(ball->GetScoreOwnerId(0), 0u) << "a ball in its emission takes no kicks";

    // Half speed: the 1 s clip takes 2 s.
    Wait(1.5f);
    // At full speed the 1 s clip would be over by now, so this check tells the half play speed
    // from the normal one. The next wait goes past 2 s.
    EXPECT_FALSE(ball->isCollisionAble);
    Wait(0.6f);
    EXPECT_TRUE(ball->isCollisionAble);
    EXPECT_FALSE(ball->ballRigidbody->IsKinematic());
    EXPECT_EQ(calls.Count("RpcLockRotationAndYOnClient"), 1);
    // Gravity is not switched off in this test, so x alone is compared with the start velocity.
    EXPECT_NEAR(ball->ballRigidbody->Velocity().x, 3.0f, 0.05f);
}

TEST_F(SpeedBallTest, APhoneHidesTheMeshAndEndsTheEmissionAfterTheStoredLengthAtHeightZero)
{
    As(RuntimeType::client);
    SpeedBall* ball = MakeBall<SpeedBall>({1.0f, 2.0f, 3.0f}, 1.0f, {1.0f, 2.0f, 3.0f});
    auto* renderer = ball->GetSceneObject()->AddComponent<Engine::MeshRenderer>();
    // The radius is changed before the first step, so that the ball picks up 0.7 as its original
    // radius.
    ball->GetSceneObject()->GetComponent<Engine::SphereCollider>()->SetRadius(0.7f);
    Steps(1);
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_TRUE(ball->GetSceneObject()->GetComponent<Engine::SphereCollider>()->IsTrigger());
    Wait(0.25f);
    EXPECT_TRUE(renderer->Enabled());
    // The stored length (1 s) + 0.2 s, not the length at the play speed.
    Wait(1.0f);
    // About 1.25 s have passed: more than 1.2 s, but well short of the 2 s that the half-speed
    // clip would need. The ball was placed at height 2 and must now stand at 0, still kinematic.
    EXPECT_TRUE(ball->isClientAnimationEnd);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.0f, 1e-4f);
    EXPECT_TRUE(ball->ballRigidbody->IsKinematic());
    EXPECT_FLOAT_EQ(ball->originRadius, 0.7f);
}

TEST_F(SpeedBallTest, AnAttackAreaAndAFlyingBoomerangPushTheBallOnTheServer)
{
    SpeedBall* ball = MakeBall<SpeedBall>({});
    Steps(1);
    ball->ballRigidbody->SetUseGravity(false);
    Engine::SceneObject* area = Engine::SceneObject::Create("Area");
    // The area lies on the ball's negative x side, so a push away from it points along positive x.
    area->GetTransform()->SetPosition({-2.0f, 0.0f, 0.0f});
    area->AddComponent<TriggerArea>();
    ball->OtherEnter(*area);
    Steps(1);
    EXPECT_TRUE(Near(ball->ballRigidbody->Velocity(), Vector3{1000.0f, 0.0f, 0.0f} * kStep, 0.05f));

    // The first push is cleared so that the next one is measured alone. The boomerang is then
    // placed relative to the ball's present position, since the ball has already moved.
    ball->ballRigidbody->SetVelocity({});
    Engine::SceneObject* boomerang = Engine::SceneObject::Create("Boomerang");
    boomerang->GetTransform()->SetPosition(ball->GetTransform()->Position() + Vector3{0.0f, 0.0f, -3.0f});
    boomerang->AddComponent<BoomerangDouble>();
    Engine::SceneObject* blade = Engine::SceneObject::Create("Blade");
    // The object that touches the ball is the child, while the boomerang component sits on its
    // parent, so the ball has to look up the hierarchy to recognise it.
    blade->GetTransform()->SetParent(boomerang->GetTransform());
    ball->OtherEnter(*blade);
    Steps(1);
    EXPECT_TRUE(Near(ball->ballRigidbody->Velocity(), {})) << "only on the item layer";
    // The layer is the one thing changed between the refused touch and the accepted one, which
    // shows that the layer decides.
    blade->SetLayer(Engine::PhysicsLayers::NameToLayer("Item"));
    ball->OtherEnter(*blade);
    Steps(1);
    EXPECT_TRUE(Near(ball->ballRigidbody->Velocity(), Vector3{0.0f, 0.0f, 20.0f} * kStep, 0.01f));
    As(RuntimeType::client);
    ball->ballRigidbody->SetVelocity({});
    // The same area pushed the ball at the start of this test, so the role alone explains why
    // nothing moves now.
    ball->OtherEnter(*area);
    Steps(1);
    EXPECT_TRUE(Near(ball->ballRigidbody->Velocity(), {})) << "pushes are the server's";
}

// ---------------- the kick command ----------------

class KickCommandTest : public SpeedBallTest
{
protected:
    // Both characters are in team 1 and near the origin, where the tests put the ball. Sharing a
    // team means that a credit for either of them would show up in the same owner entry. The
    // kicker is kinematic, so it stays where a test puts it.
    void SetUp() override
    {
        SpeedBallTest::SetUp();
        Flow();
        kicker = Member("Kicker", 1, 3, Who::Remote, {-1.5f, 0.0f, 0.0f});
        other = Member("Other", 1, 4, Who::Remote, {-1.5f, 0.0f, 2.0f});
        kicker.body->SetIsKinematic(true);
    }
    Player& Kicker() { return *kicker.object->GetComponent<Player>(); }

    GearCharacter kicker;
    GearCharacter other;
};

TEST_F(KickCommandTest, AnHonestKickMovesThePlainBallAndCreditsTheSender)
{
    SpeedBall* ball = MakeBall<SpeedBall>({});
    Steps(1);
    ball->ballRigidbody->SetUseGravity(false);
    const int32_t ballId =
        ball->GetSceneObject()->GetComponent<Corvid::Network::CorvidNetworkView>()->ViewID();
    // The arguments are the view of the kicking player, the ball's view, the position the phone
    // claims for the ball, and the force. A force of 8 must come through unclamped.
    Kicker().CmdAttackSpeedBallCommand(Kicker().ViewId(), ballId, {}, {8.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_TRUE(Near(ball->ballRigidbody->Velocity(), Vector3{8.0f, 0.0f, 0.0f} * kStep));
    EXPECT_EQ(ball->GetScoreOwnerId(1), SpeedBallBase::UidOf(Kicker()));
    EXPECT_EQ(Kicker().RefusedCommands(), 0u);
}

TEST_F(KickCommandTest, AHostilePhonesKicksCreditNobodyElseMoveNothingWhenUnsoundAndAreClamped)
{
    // Each round makes its own ball but keeps the same kicker. The ball's counters therefore start
    // at zero, while the kicker's refusals add up and are compared with the count taken before the
    // round.
    for (const bool predicted : {false, true})
    {
        SCOPED_TRACE(predicted ? "predicted ball" : "plain ball");
        SpeedBallBase* ball = predicted ? static_cast<SpeedBallBase*>(MakeBall<SpeedBallCmd>({}))
                                        : static_cast<SpeedBallBase*>(MakeBall<SpeedBall>({}));
        Steps(1);
        ball->ballRigidbody->SetUseGravity(false);
        const int32_t ballId =
            ball->GetSceneObject()->GetComponent<Corvid::Network::CorvidNetworkView>()->ViewID();
        const uint32_t refusedBefore = Kicker().RefusedCommands();
        const int32_t otherId = other.view->ViewID();

        // Naming another player.
        Kicker().CmdAttackSpeedBallCommand(otherId, ballId, {}, {1.0f, 0.0f, 0.0f});
        // NaN.
        Kicker().CmdAttackSpeedBallCommand(Kicker().ViewId(), ballId, {},
                                           {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f});
        Steps(1);
        EXPECT_TRUE(Near(ball->ballRigidbody->Velocity(), {})) << "nothing moved";
        EXPECT_EQ(ball->GetScoreOwnerId(1), 0u) << "nobody credited";

        // From 20 units away, claiming the ball stands by the character.
        kicker.object->GetTransform()->SetPosition({-20.0f, 0.0f, 0.0f});
        Kicker().CmdAttackSpeedBallCommand(Kicker().ViewId(), ballId, {-20.0f, 0.0f, 0.0f},
                                           {1.0f, 0.0f, 0.0f});
        Steps(1);
        EXPECT_TRUE(Near(ball->ballRigidbody->Velocity(), {}));
        EXPECT_EQ(ball->GetScoreOwnerId(1), 0u);

        // Force 10^6 from close by: clamped to speedScale × top speed.
        kicker.object->GetTransform()->SetPosition({-1.5f, 0.0f, 0.0f});
        Kicker().CmdAttackSpeedBallCommand(Kicker().ViewId(), ballId, {}, {1e6f, 0.0f, 0.0f});
        Steps(1);
        // The limit is worked out from the kicker's own walker, so the test holds for any
        // configured top speed.
        const float limit = ball->speedScale * SpeedBallBase::TopSpeed(*kicker.walker);
        EXPECT_NEAR(ball->ballRigidbody->Velocity().x, limit * kStep, 1e-3f);
        EXPECT_EQ(ball->GetScoreOwnerId(1), SpeedBallBase::UidOf(Kicker())) << "the sender's own kick";
        EXPECT_EQ(ball->ClampedKicks(), 1u);
        EXPECT_EQ(ball->RefusedKicks(), 1u) << "the far kick (the character refuses the other two itself)";
        // The three are the kick in another player's name, the NaN kick and the far kick. The
        // clamped kick is accepted and does not count here.
        EXPECT_EQ(Kicker().RefusedCommands() - refusedBefore, 3u) << "every refusal counted on the character";
        // The ball is removed at once, since the next round puts its own ball at the same spot.
        Engine::Object::DestroyImmediate(ball->GetSceneObject());
    }
}

TEST_F(KickCommandTest, TheReachWidensWithSpeedsAndANoLinkPingCountsAsZero)
{
    SpeedBall* ball = MakeBall<SpeedBall>({});
    Steps(1);
    // Radius 0.5 + 1 + (5 + 0) × 0.1 + 1.
    EXPECT_NEAR(ball->ContactReach(5.0f), 3.0f, 1e-4f);
    // With no link there is no ping to add, which leaves the blocking time at its base of 0.2 s.
    EXPECT_NEAR(SpeedBallBase::PingSeconds(), 0.0f, 1e-6f);
    EXPECT_NEAR(ball->BlockingTime(), 0.2f, 1e-6f);
}

} // namespace
} // namespace Wobbly::Testing
