/*
 * Checks the walker in two ways: the state decision and the speed helper are called directly with
 * tables of inputs, while jumping, walking and the ragdoll keys run in a small physics scene. The
 * scene tests lay a floor, build a walker through the fixture, set input and then advance time
 * before reading the walker's fields back. Keys are read on frames and movement happens on physics
 * steps, so how far and in what order time advances is part of what is tested.
 */
#include "player/walker/WobblyWalkerController.h"

#include "engine/ragdoll/RagdollBuilder.h"
#include "player/walker/WalkerTestSupport.h"

#include <gtest/gtest.h>

using namespace Wobbly;
using namespace Wobbly::Testing;
using Engine::Vector3;
using State = ControllerState;

namespace
{

class WobblyWalkerTest : public WalkerTest
{
protected:
    // Plain pointers to one scene object and its components. The struct frees nothing, so it can
    // be returned and copied by value.
    struct Walker
    {
        Engine::SceneObject* object = nullptr;
        CharacterKeyboardInput* input = nullptr;
        WobblyWalkerController* walker = nullptr;
        Mover* mover = nullptr;
    };

    Walker Make(Vector3 position, bool withRagdoll = false)
    {
        Walker w;
        w.object = Engine::SceneObject::Create("Wobbly");
        // The object stays inactive until its components and ragdoll references are in place, so
        // activation meets a complete walker.
        w.object->SetActive(false);
        w.object->GetTransform()->SetPosition(position);
        // The walker has a gravity setting of its own for its momentum, so the body's gravity is
        // turned off.
        w.object->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        w.object->AddComponent<Engine::CapsuleCollider>();
        w.mover = w.object->AddComponent<Mover>();
        w.input = w.object->AddComponent<CharacterKeyboardInput>();
        w.walker = w.object->AddComponent<WobblyWalkerController>();
        if (withRagdoll)
        {
            w.walker->ragdollMaster = Engine::RagdollBuilder::CreateHumanoid(w.object);
            // Needs the master from the line above, and front() needs at least one muscle in it.
            w.walker->pelvisPosition = w.walker->ragdollMaster->muscles.front().GetTransform();
        }
        w.object->SetActive(true);
        return w;
    }
};

TEST_F(WobblyWalkerTest, ControllerStateTableOneCasePerRow)
{
    struct Row
    {
        State from;
        bool rising, grounded, steep, ceiling, firstJumping;
        State to;
        bool lost, regained, ceilingContact;
    };
    // Similar moves raise different events. Sliding to Rising loses ground contact but Sliding to
    // Falling does not; Falling to Sliding regains it but Rising to Sliding does not. In the first
    // Jumping row the first-jump flag wins over the ceiling hit, so no ceiling contact is
    // reported.
    const Row rows[] = {
        {State::Grounded, true, true, false, false, false, State::Rising, true, false, false},
        {State::Grounded, false, false, false, false, false, State::Falling, true, false, false},
        {State::Grounded, false, true, true, false, false, State::Sliding, false, false, false},
        {State::Grounded, false, true, false, false, false, State::Grounded, false, false, false},
        {State::Sliding, true, true, true, false, false, State::Rising, true, false, false},
        {State::Sliding, false, false, false, false, false, State::Falling, false, false, false},
        {State::Sliding, false, true, true, false, false, State::Sliding, false, false, false},
        {State::Sliding, false, true, false, false, false, State::Grounded, false, true, false},
        {State::Falling, true, false, false, false, false, State::Rising, false, false, false},
        {State::Falling, false, true, false, false, false, State::Grounded, false, true, false},
        {State::Falling, false, true, true, false, false, State::Sliding, false, true, false},
        {State::Falling, false, false, false, false, false, State::Falling, false, false, false},
        {State::Rising, true, false, false, true, false, State::Falling, false, false, true},
        {State::Rising, true, false, false, false, false, State::Rising, false, false, false},
        {State::Rising, false, true, true, false, false, State::Sliding, false, false, false},
        {State::Rising, false, false, false, false, false, State::Falling, false, false, false},
        {State::Rising, false, true, false, false, false, State::Grounded, false, true, false},
        {State::Jumping, true, false, false, true, true, State::Rising, false, false, false},
        {State::Jumping, true, false, false, true, false, State::Falling, false, false, true},
        {State::Jumping, true, false, false, false, false, State::Jumping, false, false, false},
    };
    // Rows have no names, so a failure is found by its position, counted from 0.
    int index = 0;
    for (const Row& r : rows)
    {
        const auto d = WobblyWalkerController::DecideControllerState(r.from, r.rising, r.grounded, r.steep,
                                                                     r.ceiling, r.firstJumping);
        EXPECT_EQ(d.next, r.to) << "row " << index;
        EXPECT_EQ(d.groundContactLost, r.lost) << "row " << index;
        EXPECT_EQ(d.groundContactRegained, r.regained) << "row " << index;
        EXPECT_EQ(d.ceilingContact, r.ceilingContact) << "row " << index;
        ++index;
    }
}

TEST_F(WobblyWalkerTest, GroundSmoothnessIsClampedAndSpeedMovesTowardItsTarget)
{
    Floor();
    auto w = Make({0.0f, kStandHeight, 0.0f});
    // The cut is scaled by 1 - smoothness. An unclamped 2 would make that factor -1 and turn
    // slowing down into speeding up.
    w.walker->SetGroundSmoothness(2.0f);
    EXPECT_EQ(w.walker->GroundSmoothness(), 1.0f);
    w.walker->SetGroundSmoothness(-1.0f);
    EXPECT_EQ(w.walker->GroundSmoothness(), 0.0f);

    struct Case
    {
        float smoothness, speed, target, result;
    };
    // Frame time 0.1: up by 10 x 0.1, down by 10 x (1 - smoothness) x 0.1.
    const Case cases[] = {
        {0.0f, 2.0f, 5.0f, 3.0f},    // same sign, below: up
        {0.0f, 4.5f, 5.0f, 5.0f},    // capped at the target
        {0.0f, 6.0f, 5.0f, 5.0f},    // above: down, not below the target
        {0.5f, 8.0f, 5.0f, 7.5f},    // smoother ground cuts less
        {0.0f, -2.0f, -5.0f, -3.0f}, // negative speeds keep their sign
        {0.0f, 3.0f, -5.0f, 2.0f},   // opposite signs: magnitude down, old sign kept
        {0.0f, -0.5f, 5.0f, 0.0f},   // not past zero
        {1.0f, 8.0f, 5.0f, 8.0f},    // fully smooth: no cut
    };
    Frames(1, 0.1f); // the frame time the checks below see
    for (const Case& c : cases)
    {
        // The helper reads the smoothness from the walker, so it is set before each call. With
        // 0.5, a speed of 8 drops by 10 x 0.5 x 0.1 to 7.5.
        w.walker->SetGroundSmoothness(c.smoothness);
        EXPECT_NEAR(w.walker->speedUpAndCut(c.speed, c.target), c.result, 1e-4f)
            << c.speed << " " << c.target;
    }
}

TEST_F(WobblyWalkerTest, JumpUnderIdlePhaseFieldsBecomesRisingAfterTheNextFrame)
{
    Floor();
    auto w = Make({0.0f, kStandHeight, 0.0f});
    // The walker starts out as Falling and needs a few steps to find the floor; the jump below is
    // meant to start from Grounded.
    Steps(5);
    ASSERT_EQ(w.walker->CurrentControllerState(), State::Grounded);
    w.input->JumpStart();
    Engine::Runtime::Get().Frame(0.005f); // a frame without a physics step reads the key
    ASSERT_TRUE(w.walker->jumpKeyWasPressed);
    // The step starts the jump (clearing isFirstJumping); the frame after it recomputes the flag from
    // the idle phase, and the following step turns the jump into Rising.
    Steps(1);
    EXPECT_EQ(w.walker->CurrentControllerState(), State::Jumping);
    // The first jump speed is 10 by default; the bound of 9 leaves room for what the step itself
    // takes off.
    EXPECT_GT(w.walker->GetMomentum().y, 9.0f);
    EXPECT_TRUE(w.walker->isFirstJumping);
    Steps(1);
    EXPECT_EQ(w.walker->CurrentControllerState(), State::Rising);
}

TEST_F(WobblyWalkerTest, KeyKIsIgnoredWhileAResumeRunsAndLRestartsIt)
{
    Floor();
    auto w = Make({0.0f, kStandHeight, 0.0f}, true);
    Engine::RagdollMaster* master = w.walker->ragdollMaster.Get();
    ASSERT_NE(master, nullptr);
    Steps(2);
    Engine::Input::SetKey(Engine::KeyCode::K, true);
    Steps(1);
    // Key state is global, so each key is released after its step; a held key would leak into
    // later steps and tests.
    Engine::Input::SetKey(Engine::KeyCode::K, false);
    EXPECT_TRUE(w.walker->isRagdollEnabled);
    // One muscle is sampled for the whole body; index 3 needs at least four muscles.
    EXPECT_EQ(master->muscles[3].pinWeight, 0.0f);

    Engine::Input::SetKey(Engine::KeyCode::L, true);
    Steps(1);
    Engine::Input::SetKey(Engine::KeyCode::L, false);
    EXPECT_FALSE(w.walker->isRagdollEnabled);
    // The ragdoll flag drops at once, while the weight is still being brought back over the
    // following frames.
    EXPECT_FALSE(w.walker->isResumeFinished);
    // From weight 0, 5 x 0.05 gives the 0.25 expected below.
    Frames(5, 0.1f); // five steps of 0.05
    EXPECT_NEAR(master->muscles[3].pinWeight, 0.25f, 1e-4f);

    Engine::Input::SetKey(Engine::KeyCode::K, true); // ignored: a resume runs
    Steps(1);
    Engine::Input::SetKey(Engine::KeyCode::K, false);
    EXPECT_FALSE(w.walker->isRagdollEnabled);
    // An accepted K would have set the weight to 0, as it did above.
    EXPECT_GT(master->muscles[3].pinWeight, 0.2f);

    Engine::Input::SetKey(Engine::KeyCode::L, true); // restarts from the current weight
    Steps(1);
    Engine::Input::SetKey(Engine::KeyCode::L, false);
    const float restart = master->muscles[3].pinWeight;
    // 30 x 0.05 is 1.5, more than the weight still lacks, so the stop at 1 is reached and tested.
    Frames(30, 0.1f);
    EXPECT_TRUE(w.walker->isResumeFinished);
    EXPECT_EQ(master->muscles[3].pinWeight, 1.0f); // stops at 1, never past it
    // Read before the long run, this shows that the second L did not jump straight to full weight.
    EXPECT_LT(restart, 0.5f);
}

TEST_F(WobblyWalkerTest, WalksAlongTheStickAndFallsOffTheGround)
{
    // Unlike the other tests, this one passes its own floor arguments, because the walk must run
    // out of ground within the steps below.
    Floor(0.0f, -50.0f, 3.0f);
    auto w = Make({0.0f, kStandHeight, 0.0f});
    // A yaw of 90 degrees turns the object's forward to +x, so a forward stick must show up as x
    // velocity.
    w.object->GetTransform()->SetRotation(Engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    IWalkerPresentation::SetCurrent(nullptr);
    w.input->verticalMovementInput = 1.0f;
    Steps(5);
    // The default movement speed of 7 at scale 1.
    EXPECT_NEAR(w.mover->GetVelocity().x, 7.0f, 0.5f);
    EXPECT_EQ(w.walker->GetVelocity(), Vector3(0.0f, 0.0f, 0.0f) + w.walker->GetMovementVelocity());
    Steps(60);
    EXPECT_EQ(w.walker->CurrentControllerState(), State::Falling);
    // The input component must show the same state as the walker.
    EXPECT_EQ(w.input->controllerState, State::Falling);
    EXPECT_LT(w.walker->GetMomentum().y, -1.0f);
}

} // namespace
