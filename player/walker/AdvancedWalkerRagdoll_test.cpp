#include "engine/ragdoll/RagdollBuilder.h"
#include "player/character/AnimationControl.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/WalkerTestSupport.h"

#include <gtest/gtest.h>

using namespace Wobbly;
using namespace Wobbly::Testing;
using Engine::ForceMode;
using Engine::RagdollMode;
using Engine::RagdollPinState;
using Engine::Vector3;

namespace
{

// Stands in for a skinned mesh: shown while enabled.
class MeshStandIn : public Engine::Component
{
};

class WalkerRagdollTest : public WalkerTest
{
protected:
    std::unique_ptr<Character> WithRagdoll(Vector3 position = {0.0f, kStandHeight, 0.0f})
    {
        Floor();
        auto c = MakeCharacter(position);
        master = Engine::RagdollBuilder::CreateHumanoid(c->object);
        behaviour = master->Behaviour();
        c->walker->SetRagdollMaster(master);
        c->walker->InitiateRagdollMaster();
        return c;
    }

    Engine::RagdollMaster* master = nullptr;
    Engine::RagdollBehaviour* behaviour = nullptr;
};

TEST_F(WalkerRagdollTest, BindingDetachesTheMasterAndWiresTheBalanceEvents)
{
    auto c = WithRagdoll();
    EXPECT_EQ(master->GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(master->targetRoot.Get(), c->object->GetTransform());
    EXPECT_EQ(c->walker->GetRagdollBehaviour(), behaviour);
    EXPECT_EQ(c->walker->GetRagdollMasterHead(), master->muscles[2].GetTransform());
    // Binding again (a rebuilt avatar) does not double the handlers.
    c->walker->InitiateRagdollMaster();
    behaviour->SetState(RagdollPinState::Unpinned);
    EXPECT_TRUE(c->walker->isPlayerOutOfControl);
    behaviour->SetState(RagdollPinState::Pinned);
    EXPECT_FALSE(c->walker->isPlayerOutOfControl);
    EXPECT_FALSE(c->walker->IsBlockInput());
    // Balanced and pinned, the muscles are out of the simulation.
    Steps(2);
    for (const Engine::RagdollMuscle& m : master->muscles)
        EXPECT_FALSE(m.rigidbody->Enabled());
    // The walker's destruction takes the detached master with it.
    const Engine::Ref<Engine::RagdollMaster> handle(master);
    Engine::Object::Destroy(c->object);
    Steps(1);
    EXPECT_FALSE(handle);
}

TEST_F(WalkerRagdollTest, StayCountReEnablesTheRagdollHalfASecondAfterLanding)
{
    auto c = WithRagdoll({0.0f, 4.0f, 0.0f});
    Steps(1);
    ASSERT_FALSE(c->walker->IsGrounded());
    c->walker->DisableRagdoll(true);
    EXPECT_EQ(master->Mode(), RagdollMode::Disabled);
    float landed = -1.0f;
    float enabled = -1.0f;
    for (int i = 0; i < 150 && enabled < 0.0f; ++i)
    {
        Steps(1);
        const float now = Engine::Time::TimeSinceStart();
        if (landed < 0.0f && c->walker->IsGrounded())
            landed = now;
        if (master->Mode() == RagdollMode::Active)
            enabled = now;
        if (landed < 0.0f)
        {
            EXPECT_EQ(master->Mode(), RagdollMode::Disabled) << "held off in the air";
        }
    }
    ASSERT_GT(landed, 0.0f);
    EXPECT_NEAR(enabled - landed, 0.5f, 0.03f);

    // With the stay check off it stays off until someone lets it work.
    c->walker->DisableRagdoll(false);
    Steps(60);
    EXPECT_EQ(master->Mode(), RagdollMode::Disabled);
    c->walker->EnableRagdoll();
    EXPECT_EQ(master->Mode(), RagdollMode::Active);
    c->walker->RestoreRagdoll = false;
    c->walker->DisableRagdoll(false);
    c->walker->EnableRagdoll();
    EXPECT_EQ(master->Mode(), RagdollMode::Disabled);
}

TEST_F(WalkerRagdollTest, TenJumpPressesForceAGetUpAndARePinResetsTheCount)
{
    auto c = WithRagdoll();
    behaviour->getUpDelay = 100.0f; // the kit alone would not get up during the test
    Steps(2);
    auto press = [&](int times)
    {
        for (int i = 0; i < times; ++i)
        {
            c->input->JumpStart();
            Steps(1);
            c->input->JumpEnd();
        }
    };
    c->walker->OutOfControl(Vector3::Zero(), ForceMode::VelocityChange);
    ASSERT_EQ(behaviour->State(), RagdollPinState::Unpinned);
    press(6);
    EXPECT_EQ(c->walker->tryGetUpTimes, 6);
    behaviour->SetState(RagdollPinState::Pinned); // re-pinned in between
    Steps(1);
    EXPECT_EQ(c->walker->tryGetUpTimes, 0);

    c->walker->OutOfControl(Vector3::Zero(), ForceMode::VelocityChange);
    press(9);
    EXPECT_EQ(behaviour->State(), RagdollPinState::Unpinned);
    press(1);
    EXPECT_EQ(behaviour->State(), RagdollPinState::GetUp);
    Steps(100);
    EXPECT_EQ(behaviour->State(), RagdollPinState::Pinned);
    EXPECT_FALSE(c->walker->isPlayerOutOfControl);
}

TEST_F(WalkerRagdollTest, UpsideDownFallsOverOnlyAfterTheStayTimeAndWhilePinned)
{
    auto c = WithRagdoll();
    Steps(2);
    c->walker->DisableRagdoll(true); // the recover flag the check needs
    Engine::Transform* hips = master->muscles.front().target.Get();
    Engine::Transform* head = master->muscles[2].target.Get();
    ASSERT_NE(hips, nullptr);
    // The pose turns the head below the hips at once: the stay time has not passed yet, so nothing
    // happens for it.
    head->SetLocalPosition(hips->LocalPosition() - Vector3(0.0f, 0.6f, 0.0f));
    Steps(2);
    ASSERT_LT(Vector3::Dot(master->GetPelvisUpVector(), Vector3::Up()), -0.8f);
    Steps(20);
    EXPECT_EQ(behaviour->State(), RagdollPinState::Pinned);
    EXPECT_EQ(c->walker->upsideDownTimer, 0.0f);
    // The stay time passes at 0.5 s; 0.5 s upside down after that it falls over.
    Steps(25);
    EXPECT_EQ(behaviour->State(), RagdollPinState::Pinned);
    EXPECT_GT(c->walker->upsideDownTimer, 0.3f);
    Steps(10);
    EXPECT_EQ(behaviour->State(), RagdollPinState::Unpinned);
    EXPECT_TRUE(c->walker->isPlayerOutOfControl);
}

TEST_F(WalkerRagdollTest, RemoteCopyMirrorsTheEpisodeAndPushesOnceTheWayItMoved)
{
    auto c = WithRagdoll();
    c->walker->isOnRemoteClient = true;
    master->isRemoteCopy = true;
    Steps(2);
    c->walker->NotifyEnterRagdoll(true, Vector3::Zero());
    EXPECT_EQ(behaviour->State(), RagdollPinState::Unpinned);
    EXPECT_FALSE(c->walker->isPlayerOutOfControl); // StartRagdoll ran, but not for a remote copy
    EXPECT_FALSE(c->walker->IsBlockInput());
    EXPECT_TRUE(c->walker->shouldAddNotifyForce);

    const Vector3 start = c->object->GetTransform()->Position();
    c->object->GetTransform()->SetPosition(start + Vector3(0.3f, 0.0f, 0.0f));
    Steps(1);
    EXPECT_TRUE(c->walker->shouldAddNotifyForce); // not yet moved far enough
    const float before = master->muscles[10].rigidbody->Velocity().x;
    c->object->GetTransform()->SetPosition(start + Vector3(0.8f, 0.0f, 0.0f));
    Steps(1);
    EXPECT_FALSE(c->walker->shouldAddNotifyForce);
    EXPECT_GT(master->muscles[10].rigidbody->Velocity().x - before, 5.0f);
    const float after = master->muscles[10].rigidbody->Velocity().x;
    c->object->GetTransform()->SetPosition(start + Vector3(2.0f, 0.0f, 0.0f));
    Steps(1);
    EXPECT_LT(master->muscles[10].rigidbody->Velocity().x, after + 1.0f); // once only

    // An episode not ordered by a remote call recovers by itself after 0.5 s.
    behaviour->SetState(RagdollPinState::Pinned);
    c->walker->NotifyEnterRagdoll(false, Vector3::Zero());
    EXPECT_EQ(behaviour->State(), RagdollPinState::Unpinned);
    Steps(20);
    EXPECT_EQ(behaviour->State(), RagdollPinState::Unpinned);
    Steps(10);
    EXPECT_EQ(behaviour->State(), RagdollPinState::Pinned);

    // A copy that is simulated here ignores the remote notices.
    c->walker->isOnRemoteClient = false;
    c->walker->NotifyEnterRagdoll(true, Vector3::Zero());
    EXPECT_EQ(behaviour->State(), RagdollPinState::Pinned);
}

TEST_F(WalkerRagdollTest, KnockedDownCharacterBlinksUntilItGetsUp)
{
    auto c = WithRagdoll();
    auto* mesh = c->object->AddComponent<MeshStandIn>();
    c->walker->SetSkinnedMeshRendererList({Engine::Ref<Engine::Component>(mesh)});
    behaviour->getUpDelay = 100.0f;
    Steps(2);
    c->walker->OutOfControl(Vector3::Zero(), ForceMode::VelocityChange);
    c->walker->StartCharacterFlash();
    EXPECT_FALSE(mesh->Enabled());
    Steps(6); // 0.12 s: shown again for 0.3 s
    EXPECT_TRUE(mesh->Enabled());
    Steps(17); // 0.46 s: hidden again
    EXPECT_FALSE(mesh->Enabled());
    behaviour->SetState(RagdollPinState::Pinned); // regained balance ends it
    EXPECT_TRUE(mesh->Enabled());
    Steps(30);
    EXPECT_TRUE(mesh->Enabled());
}

TEST_F(WalkerRagdollTest, LooseUpperBodyIsRelayedAndRecoversInTheRagdollLimits)
{
    auto c = WithRagdoll();
    Steps(2);
    c->walker->EnterUpperBodyLooseBalanceState();
    EXPECT_EQ(c->character->Count(WalkerCall::CmdOnUpperBodyLoseBalance), 1);
    EXPECT_FLOAT_EQ(master->muscles[1].pinWeight, 0.6f);
    EXPECT_TRUE(master->isInLooseBalanceRecovery);
    // The walker's step moves the weights back toward 1 (and the master's own recovery may help).
    Steps(25);
    EXPECT_FALSE(master->isInLooseBalanceRecovery);
    EXPECT_GE(master->muscles[1].pinWeight, 0.98f - 1e-4f);
}

TEST_F(WalkerRagdollTest, ALooseBalanceStillRunningOnTheCopiesIsNotRelayedAgain)
{
    // The copies' state lasts the master's hold plus its climb back (0.5 + 0.38 s, 44 steps).
    enum class Between
    {
        Nothing,
        Reset,
        HeldOff,
    };
    struct Case
    {
        const char* name;
        int stepsBetween;
        Between between;
        int relays;
    };
    const Case cases[] = {
        {"again in the same net tick", 1, Between::Nothing, 1},
        {"again while the copies hold it", 10, Between::Nothing, 1},
        {"again while the copies climb back", 40, Between::Nothing, 1},
        {"again after the copies recovered", 46, Between::Nothing, 2},
        {"again after a reset", 10, Between::Reset, 2},
        {"again after the ragdoll was held off", 10, Between::HeldOff, 2},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        auto c = WithRagdoll();
        Steps(2);
        ASSERT_NEAR(master->LooseBalanceSeconds(), 0.88f, 1e-4f);
        c->walker->EnterUpperBodyLooseBalanceState();
        Steps(k.stepsBetween);
        if (k.between == Between::Reset)
            c->walker->ResetUpperBodyLooseBalanceState();
        if (k.between == Between::HeldOff)
            c->walker->DisableRagdoll(false);
        c->walker->EnterUpperBodyLooseBalanceState();
        EXPECT_EQ(c->character->Count(WalkerCall::CmdOnUpperBodyLoseBalance), k.relays);
        // The own state restarts either way.
        EXPECT_FLOAT_EQ(master->muscles[1].pinWeight, 0.6f);
        EXPECT_TRUE(master->isInLooseBalanceRecovery);
        EXPECT_FLOAT_EQ(master->looseBalanceTimer, 0.0f);
        Engine::Object::Destroy(c->object);
        Steps(1);
    }
}

} // namespace
