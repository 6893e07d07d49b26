// Goals and team boxes: the pull, the goal report with the scoring team's own latest kicker, a ball
// scored once, nothing on a pure client, the side's goal effect, and the box's pull of characters.
#include "gear/modes/ball/BallTestSupport.h"
#include "gear/modes/ball/SpeedBallGate.h"

#include "gear/core/GearFactory.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "player/respawn/ResetBehaviourBase.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace Wobbly::Testing
{
namespace
{
using Corvid::Network::CorvidNetwork;
using Engine::Vector3;

// The box's routine ends for a character without a ResetBehaviourBase, so the bot needs one. It
// does nothing itself; the test sets the flag by hand.
class PlainReset : public ResetBehaviourBase
{
public:
    void DoReset() override {}
};

class SpeedBallGateTest : public BallTest
{
protected:
    void SetUp() override
    {
        BallTest::SetUp();
        CorvidNetwork::SetOfflineMode(true);
        ASSERT_TRUE(CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams{}));
        auto loaded = store.LoadTemplate("templates/ball_plain.json");
        ASSERT_NE(loaded, nullptr);
        CorvidNetwork::TemplatePool().RegisterTemplate(loaded->Root().name, loaded);
    }
    // A goal of the group facing +z under a parent of that name.
    template <class G> G* Goal(const std::string& parentName, int32_t group)
    {
        Engine::SceneObject* parent = Engine::SceneObject::Create(parentName);
        G* goal = MakeGear<G>("Goal");
        goal->GetTransform()->SetParent(parent->GetTransform());
        goal->groupIndex = group;
        return goal;
    }
    // Goes through the gear factory, so a goal can remove the ball the same way. Gives null if
    // nothing was generated or the object has no SpeedBall.
    SpeedBall* Spawn()
    {
        Engine::SceneObject* object =
            GearFactory::Instance()->Generate("BallPlain", {}, Engine::Quaternion::Identity());
        return object != nullptr ? object->GetComponent<SpeedBall>() : nullptr;
    }
};

TEST_F(SpeedBallGateTest, ABallLeavingForwardScoresOnceForTheTeamsOwnLatestKickerAndIsRemoved)
{
    Flow();
    SpeedBallGate* goal = Goal<SpeedBallGate>("Goals", 0);
    SpeedBall* ball = Spawn();
    ASSERT_NE(ball, nullptr);
    ball->ballType = BallType::Medium;
    Steps(1);
    ball->UpdateKickOwner(0, 40);
    // Team 1 kicks last on purpose, so crediting the last toucher of the ball would give 41 and
    // fail.
    ball->UpdateKickOwner(1, 41);
    Engine::SceneObject* object = ball->GetSceneObject();

    // Back into the field: nothing.
    ball->ballRigidbody->SetVelocity({0.0f, 0.0f, -3.0f});
    // The handler is called directly, so only the velocity set above decides the outcome, not the
    // ball's path through the trigger.
    goal->OtherExit(*object);
    EXPECT_TRUE(flow->goals.empty());

    ball->ballRigidbody->SetVelocity({0.0f, 0.0f, 3.0f});
    goal->OtherExit(*object);
    // No step lies between the two calls, so the ball still exists and only its scored mark stops
    // a second goal.
    goal->OtherExit(*object);
    ASSERT_EQ(flow->goals.size(), 1u) << "a second exit report before the removal is ignored";
    EXPECT_EQ(flow->goals[0], std::make_tuple(BallType::Medium, 0, uint64_t{40}))
        << "team 0's latest kicker, although team 1 touched the ball last";
    Steps(1);
    EXPECT_TRUE(Engine::Object::FindObjectsOfType<SpeedBall>(true).empty()) << "removed through the factory";
}

TEST_F(SpeedBallGateTest, AGoalPullsTheBallInsideAlongItsForwardDirection)
{
    Flow();
    SpeedBallGate* goal = Goal<SpeedBallGate>("Goals", 0);
    SpeedBall* ball = Spawn();
    Steps(1);
    goal->OtherStay(*ball->GetSceneObject());
    Steps(1);
    // One step of force 10 on a body of mass 1 gives 10 * 0.02 = 0.2 along z.
    EXPECT_NEAR(ball->ballRigidbody->Velocity().z, 10.0f * kStep, 1e-4f);
}

TEST_F(SpeedBallGateTest, APureClientNeitherScoresNorRemoves)
{
    Flow();
    SpeedBallGate* goal = Goal<SpeedBallGate>("Goals", 1);
    SpeedBall* ball = Spawn();
    Steps(1);
    // Switched only after the ball is spawned. The velocity below is the one that scores on a
    // server, so the peer's role alone makes the difference.
    As(RuntimeType::client);
    ball->ballRigidbody->SetVelocity({0.0f, 0.0f, 3.0f});
    goal->OtherExit(*ball->GetSceneObject());
    Steps(1);
    EXPECT_TRUE(flow->goals.empty());
    EXPECT_EQ(Engine::Object::FindObjectsOfType<SpeedBall>(true).size(), 1u);
}

TEST_F(SpeedBallGateTest, ASideAnnouncementFiresEveryGoalUnderThatSidesName)
{
    As(RuntimeType::client);
    SpeedBallGate* red1 = Goal<SpeedBallGate>("red goals", 1);
    SpeedBallGateCmd* red2 = Goal<SpeedBallGateCmd>("Team red", 1);
    SpeedBallGate* blue = Goal<SpeedBallGate>("blue goals", 0);
    Steps(1);
    EXPECT_EQ(red1->Side(), 1);
    EXPECT_EQ(blue->Side(), 0);
    GameEventAdapter::OnClientSyncPoint.Invoke(3, 1);
    // Neither this call, with no points, nor the next, with an unknown side, may raise a counter,
    // so both red goals stay at 1.
    GameEventAdapter::OnClientSyncPoint.Invoke(0, 1);
    GameEventAdapter::OnClientSyncPoint.Invoke(3, 2);
    EXPECT_EQ(red1->GoalEffects(), 1);
    EXPECT_EQ(red2->GoalEffects(), 1);
    EXPECT_EQ(blue->GoalEffects(), 0);
    GameEventAdapter::OnClientSyncPoint.Invoke(2, 0);
    EXPECT_EQ(blue->GoalEffects(), 1);
    Engine::Object::DestroyImmediate(blue->GetSceneObject());
    // Nothing is expected afterwards: the call checks that the destroyed goal has unsubscribed and
    // is no longer reached.
    GameEventAdapter::OnClientSyncPoint.Invoke(2, 0);
}

TEST_F(SpeedBallGateTest, ACharacterResetInsideATeamBoxStopsBeingPulledAtOnce)
{
    Flow();
    SpeedBallBox* box = MakeGear<SpeedBallBox>("Box");
    GearCharacter bot = Member("Bot", 0, 7, Who::Bot, {});
    // The body must be free to move for the pull to show, and without gravity nothing but the box
    // accelerates it.
    bot.body->SetIsKinematic(false);
    bot.body->SetUseGravity(false);
    auto* reset = bot.object->AddComponent<PlainReset>();
    GearCharacter remote = Member("Remote", 0, 3, Who::Remote, {0.0f, 0.0f, 3.0f});
    Steps(1);
    box->TriggerEnter(*bot.collider);
    box->TriggerEnter(*remote.collider);
    EXPECT_TRUE(box->IsPulling(*bot.walker));
    EXPECT_FALSE(box->IsPulling(*remote.walker)) << "a phone's human pulls itself";
    // Entering only starts the routine; the acceleration comes with the physics steps. Three steps
    // at 10 add up to at most about 0.6, well above the 0.1 asked for.
    Steps(3);
    EXPECT_GT(bot.walker->GetVelocity().z, 0.1f);

    reset->reseting = true;
    // The routine looks at the flag once per physics step, so a single step is enough to end the
    // pull and erase the entry.
    Steps(1);
    EXPECT_FALSE(box->IsPulling(*bot.walker));
    reset->reseting = false;
    // Clearing the flag restarts nothing, because the routine has already ended and only a new
    // entry starts another.
    Steps(2);
    EXPECT_FALSE(box->IsPulling(*bot.walker)) << "until it enters again";
}

} // namespace
} // namespace Wobbly::Testing
