/*
 * Supplies a test double of the game flow and a fixture that assembles balls by hand, so that ball
 * rules can run without a real match. The double does no scoring: it records goals and bot balls
 * as they are reported, and it plays the flow's side of a ball request by calling the subscribed
 * handlers and counting their completions. A test installs the flow through the fixture, builds a
 * ball, steps physics and then reads those records.
 */
#pragma once
// Test support for the ball game: a double of the ball flow, numbered characters of both teams in a
// roster, and balls built the way their templates build them.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/math/MathText.h"
#include "engine/physics/SphereCollider.h"
#include "gear/core/FloorTestSupport.h"
#include "gear/core/RosterTestSupport.h"
#include "gear/modes/ball/BallComponents.h"
#include "gear/modes/ball/BallLinks.h"
#include "gear/modes/ball/SpeedBall.h"
#include "gear/modes/ball/SpeedBallCmd.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Wobbly::Testing
{

class BallFlowDouble : public CorvidGameFlowManager, public IBallFlow
{
public:
    void SetPlayerGroup(GameMode) override {}
    void SettlementPlayers() override {}
    void Deinit() override {}
    void Play(GameState state) { SetState(state); }

    int32_t smallBallPoint() const override { return 1; }
    int32_t mediumBallPoint() const override { return 2; }
    int32_t goldBallPoint() const override { return 5; }
    int32_t MediumBallCount() const override { return medium; }
    void AddMediumBallCount(int32_t count) override { medium += count; }
    // Only records the call; no points are added and `medium` stays as it is, so a test checks the
    // tuple itself.
    void ReportGoal(BallType ballType, int32_t groupIndex, uint64_t ownerUid) override
    {
        goals.emplace_back(ballType, groupIndex, ownerUid);
    }
    int32_t SubscribeEmitBalls(EmitBallsHandler handler) override
    {
        // Counting up before use makes the first handle 1, and since the counter never goes back,
        // a handle freed by an unsubscribe is not given out again.
        handlers[++lastHandle] = std::move(handler);
        return lastHandle;
    }
    void UnsubscribeEmitBalls(int32_t handle) override { handlers.erase(handle); }
    // Keeps a bare pointer without ownership, which must not be followed once the ball is
    // destroyed.
    void AddBotBall(Engine::SceneObject& ball) override { botBalls.push_back(&ball); }
    // The flow's request for new medium balls.
    void RequestBalls(int32_t count)
    {
        // A handler must not unsubscribe itself from inside this call, because erasing the current
        // map entry breaks the loop. The completion callback holds `this`, so it must not outlive
        // the double.
        for (auto& [handle, handler] : handlers)
            handler(count, [this] { ++served; });
    }

    int32_t medium = 0;
    int32_t served = 0;
    std::vector<std::tuple<BallType, int32_t, uint64_t>> goals;
    std::vector<Engine::SceneObject*> botBalls;
    std::map<int32_t, EmitBallsHandler> handlers;
    int32_t lastHandle = 0;
};

class BallTest : public RosterSceneTest
{
protected:
    void SetUp() override
    {
        RosterSceneTest::SetUp();
        RegisterBallComponents();
    }
    void TearDown() override
    {
        RosterSceneTest::TearDown();
        // The engine's reset runs no destruction hook, and the hub's reset leaves this event alone.
        GameEventAdapter::OnClientSyncPoint.Clear();
    }

    // Physics steps of 0.02 s for about `seconds`.
    static void Wait(float seconds) { Steps(static_cast<int>(std::lround(seconds / kStep))); }

    BallFlowDouble* Flow(GameState state = GameState::Gaming)
    {
        flow = RosterSceneTest::Flow<BallFlowDouble>(state);
        return flow;
    }

    // A straight emission clip of `length` seconds from `from` to `to` (local positions).
    static std::shared_ptr<Engine::AnimationClip> Clip(const std::string& name, float length,
                                                       Engine::Vector3 from, Engine::Vector3 to)
    {
        // One linear curve per axis, keyed at time 0 and at `length`: from x = 0 to x = 4 over 2
        // s, the ball passes x = 2 at 1 s.
        auto clip = std::make_shared<Engine::AnimationClip>();
        clip->name = name;
        clip->length = length;
        const char* props[] = {"localPosition.x", "localPosition.y", "localPosition.z"};
        const float a[] = {from.x, from.y, from.z};
        const float b[] = {to.x, to.y, to.z};
        for (int i = 0; i < 3; ++i)
        {
            Engine::ClipCurve curve;
            curve.property = props[i];
            curve.curve = Engine::AnimationCurve::Linear(0.0f, a[i], length, b[i]);
            clip->curves.push_back(curve);
        }
        clip->Prepare(name);
        return clip;
    }

    // A ball of class B with body, sphere and view; with a clip when `clipLength` > 0.
    template <class B> B* MakeBall(Engine::Vector3 at, float clipLength = 0.0f, Engine::Vector3 clipTo = {})
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Ball");
        object->SetLayer(Engine::PhysicsLayers::NameToLayer("Item"));
        object->GetTransform()->SetPosition(at);
        auto* body = object->AddComponent<Engine::Rigidbody>();
        object->AddComponent<Engine::SphereCollider>();
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextViewId++);
        // Without a clip player the emission ends at once on the server, so a zero length gives a
        // ball that is in play as soon as it is initialised there.
        if (clipLength > 0.0f)
        {
            auto* clips = object->AddComponent<Engine::ClipAnimation>();
            clips->playAutomatically = false;
            // The curves drive the local position, so starting at `at` matches the world position
            // only while the ball has no parent.
            clips->AddClip(Clip("Emit", clipLength, at, clipTo), "Emit");
        }
        // Added after its siblings, which `FindParts` looks up on the same object.
        B* ball = object->AddComponent<B>();
        ball->ballRigidbody = body;
        return ball;
    }

    BallFlowDouble* flow = nullptr;
    CallLog calls;
};

} // namespace Wobbly::Testing
