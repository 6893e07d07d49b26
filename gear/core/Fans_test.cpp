// The fan switch, the fan button and the air stream on the test scenes.
#include "framework/audio/SoundTestSupport.h"
#include "gear/core/AirBlow.h"
#include "gear/core/AirBlowBehaviour.h"
#include "gear/core/FanButton.h"
#include "gear/core/FanSwitch.h"
#include "gear/core/FloorTestSupport.h"
#include "gear/core/ForceArea.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Wobbly::Testing
{
namespace
{

// Loads the fan scene and finds its gear for the tests below, which read the server's calls from
// `calls` or call the client handlers directly.
class FanTest : public FloorSceneTest
{
protected:
    void SetUp() override
    {
        FloorSceneTest::SetUp();
        ASSERT_NE(Load("floors_fans"), nullptr);
        button = Find<FanButton>("FanButton");
        fanSwitch = Find<FanSwitch>("FanSwitch");
        area = Find<ForceArea>("FanArea");
        ASSERT_NE(button, nullptr);
        Steps(1);
    }
    // The time of each level the server sent, from now.
    struct LevelAt
    {
        int32_t level;
        float force;
        float at;
    };
    // Steps the scene and picks out the RpcSetForce calls as they appear. `seen` starts at the
    // current end of the log, so earlier calls are left out. `at` is the time at the start of the
    // step that made the call, so it is exact only to one kStep.
    std::vector<LevelAt> RunFor(float seconds)
    {
        std::vector<LevelAt> levels;
        size_t seen = calls.calls.size();
        for (float t = 0.0f; t < seconds; t += kStep)
        {
            Steps(1);
            for (; seen < calls.calls.size(); ++seen)
                if (calls.calls[seen].method == "RpcSetForce")
                    levels.push_back({IntArgument(calls.calls[seen].arguments, 1),
                                      FloatArgument(calls.calls[seen].arguments, 0), t});
        }
        return levels;
    }
    // Searches from the newest call back; -1 means no depth was sent.
    float LastDepthSent() const
    {
        for (auto it = calls.calls.rbegin(); it != calls.calls.rend(); ++it)
            if (it->method == "RpcSetButton")
                return FloatArgument(it->arguments, 0);
        return -1.0f;
    }

    CallLog calls;
    FanButton* button = nullptr;
    FanSwitch* fanSwitch = nullptr;
    ForceArea* area = nullptr;
};

// A level is one more than the index into `rounds`: levels 1 to 3 carry rounds[0] to rounds[2],
// and level 0 goes with index -1 and no force.
TEST_F(FanTest, TheButtonStepsTheFanUpWhileHeldAndBackDownAfterwards)
{
    GearCharacter bot = MakeCharacter("Bot", Who::Bot, button->GetTransform()->Position());
    const std::vector<LevelAt> up = RunFor(0.5f);
    ASSERT_EQ(up.size(), 3u);
    const float expectedUp[] = {0.0f, 0.1f, 0.2f};
    for (size_t i = 0; i < up.size(); ++i)
    {
        EXPECT_EQ(up[i].level, static_cast<int32_t>(i) + 1);
        EXPECT_FLOAT_EQ(up[i].force, button->rounds[i]);
        // Measured from the first level, so the time the button takes to notice the character
        // doesn't count.
        EXPECT_NEAR(up[i].at - up[0].at, expectedUp[i], 0.03f) << "level " << i + 1;
    }
    EXPECT_GT(button->currentDistance, 0.4f) << "it stops just past the last level";
    EXPECT_LT(button->currentDistance, 0.45f);
    EXPECT_FLOAT_EQ(area->force, 0.0f) << "the server's own fan keeps level 0";

    bot.object->GetTransform()->SetPosition({40, 0, 40});
    // A depth of 0.44, for example, takes 0.2 s to fall to 0.4 and then 1 s for each further 0.2,
    // which gives 0.2, 1.2 and 2.2 s. The run of 2.6 s leaves time for the last one.
    const std::vector<LevelAt> down = RunFor(2.6f);
    ASSERT_EQ(down.size(), 3u);
    // From just past 0.4 down at 0.2 per second: below 0.4, 0.2 and 0.
    const float expectedDown[] = {0.2f, 1.2f, 2.2f};
    for (size_t i = 0; i < down.size(); ++i)
    {
        EXPECT_EQ(down[i].level, 2 - static_cast<int32_t>(i));
        EXPECT_NEAR(down[i].at, expectedDown[i], 0.08f) << "level " << down[i].level;
    }
    EXPECT_FLOAT_EQ(down.back().force, 0.0f);
    EXPECT_EQ(button->index, -1);
    EXPECT_FLOAT_EQ(LastDepthSent(), button->currentDistance) << "the final depth always goes out";
    EXPECT_LT(button->currentDistance, 0.0f);
}

TEST_F(FanTest, TheDepthGoesOutAtMostOncePerSendTick)
{
    const int32_t rate = Corvid::Network::CorvidNetwork::SerializationRate();
    ASSERT_GT(rate, 0);
    GearCharacter bot = MakeCharacter("Bot", Who::Bot, button->GetTransform()->Position());
    RunFor(0.5f);
    bot.object->GetTransform()->SetPosition({40, 0, 40});
    RunFor(2.6f);
    const int moving = static_cast<int>(3.1f / kStep);
    // The two runs last 3.1 s together. At a rate of 10, for example, the limit is 31 + 3 = 34
    // calls, where the 3 allows for the edges of the movement.
    EXPECT_LE(calls.Count("RpcSetButton"), static_cast<int>(3.1f * rate) + 3);
    EXPECT_LT(calls.Count("RpcSetButton"), moving) << "not every frame";
    EXPECT_EQ(calls.Count("RpcSetButton"), button->DepthCallsSent());
}

TEST_F(FanTest, ClientsPlaceTheButtonAndSetTheFanFromTheCalls)
{
    RecordingSoundOutput sounds;
    // The role changes after the scene has loaded, so the handlers below run as on a client on
    // gear that is already set up.
    As(RuntimeType::client);
    const Engine::Vector3 placed = button->originalPos;
    button->RpcSetForce(4.0f, 2);
    EXPECT_FLOAT_EQ(area->force, 4.0f);
    Engine::Transform* labels = Object("FanButton/Labels")->GetTransform();
    EXPECT_FALSE(labels->GetChild(0)->GetSceneObject()->ActiveSelf());
    // Labels count from 0 and levels from 1, so level 2 shows child 1 and hides child 0.
    EXPECT_TRUE(labels->GetChild(1)->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Object("FanButton/ButtonMesh")->GetComponent<Engine::MeshRenderer>()->GetSharedMaterial()->name,
              "floors_highlight");
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0].sound, SoundType::Button_Push);
    button->RpcSetForce(2.0f, 1);
    EXPECT_EQ(sounds.played.size(), 1u) << "a lower level is silent";

    button->RpcSetButton(0.3f);
    EXPECT_NEAR(button->GetTransform()->Position().y, placed.y - 0.3f, 1e-5f);
    // NaN compares false with everything, so a range check made only of comparisons can let it
    // through to the transform.
    button->RpcSetButton(std::numeric_limits<float>::quiet_NaN());
    button->RpcSetButton(1.0e9f);
    EXPECT_TRUE(std::isfinite(button->GetTransform()->Position().y));
    EXPECT_GE(button->GetTransform()->Position().y, placed.y - 0.51f) << "never deeper than the last level";
    button->RpcSetForce(1.0f, 99);
    EXPECT_TRUE(labels->GetChild(2)->GetSceneObject()->ActiveSelf())
        << "a level past the list shows the top one";
    // Levels 2, 1 and 99 lit the button one after another. Getting its own material back at level
    // 0 shows that the later ones didn't save the highlight over it.
    button->RpcSetForce(0.0f, 0);
    EXPECT_EQ(Object("FanButton/ButtonMesh")->GetComponent<Engine::MeshRenderer>()->GetSharedMaterial()->name,
              "floors_button");
}

TEST_F(FanTest, TheSwitchTiltsAfterItsCoolDownAndReturnsAnEmptyPad)
{
    fanSwitch->PlusEnter();
    EXPECT_EQ(calls.Count("RpcRotate"), 1) << "the first tilt goes out at once";
    fanSwitch->PlusExit();
    Seconds(0.5f);
    // The first exit at 0 s would bring neutral at 1 s. This entry at 0.5 s cancels that, and the
    // exit after it moves the return to 1.5 s: there is still one call at 1.4 s and a second by
    // 1.6 s. The entry itself sends nothing, as the wanted side is still plus.
    fanSwitch->PlusEnter(); // back on before resetTime
    fanSwitch->PlusExit();
    Seconds(0.9f);
    EXPECT_EQ(calls.Count("RpcRotate"), 1) << "stepping back on cancelled the return";
    Seconds(0.2f);
    ASSERT_EQ(calls.Count("RpcRotate"), 2);
    EXPECT_EQ(IntArgument(calls.calls.back().arguments, 0), 0) << "neutral resetTime after the pad emptied";

    // Plus, then Minus within the cool-down: Minus waits for it.
    Seconds(0.6f);
    // The neutral tilt started a cool-down of its own. The 0.6 s wait lets it run out, so the next
    // plus goes out at once.
    calls.calls.clear();
    fanSwitch->PlusEnter();
    Seconds(0.2f);
    fanSwitch->PlusExit();
    fanSwitch->MinusEnter();
    EXPECT_EQ(calls.Count("RpcRotate"), 1);
    // Plus went out at 0 s and minus was asked for at 0.2 s. At 0.46 s the 0.5 s cool-down still
    // holds it; by 0.56 s it is out. MinusEnter also cancelled the return that PlusExit had
    // started, so no neutral call comes between.
    Seconds(0.26f);
    EXPECT_EQ(calls.Count("RpcRotate"), 1);
    Seconds(0.1f);
    ASSERT_EQ(calls.Count("RpcRotate"), 2);
    EXPECT_EQ(IntArgument(calls.calls.back().arguments, 0), -1);
    EXPECT_EQ(fanSwitch->currentState, -1);
}

TEST_F(FanTest, ClientsTiltTheSwitchLightThePadAndMoveTheFan)
{
    As(RuntimeType::client);
    Engine::Transform* fan = Object("Fan")->GetTransform();
    const Engine::Vector3 start = fan->Position();
    auto* plus = Object("FanSwitch/PlusPad")->GetComponent<Engine::MeshRenderer>();
    fanSwitch->RpcRotate(1);
    // A tilt of -10 degrees reads back as 350.
    EXPECT_NEAR(fanSwitch->GetTransform()->LocalEulerAngles().z, 350.0f, 1e-3f);
    EXPECT_EQ(plus->GetSharedMaterial()->name, "floors_highlight");
    Seconds(1.0f);
    EXPECT_NEAR((start - fan->Position()).Magnitude(), 1.0f, 0.05f) << "plus pushes the fan back";
    fanSwitch->RpcRotate(0);
    // Neutral selects no pad, but it must still give the last one its own material back.
    EXPECT_EQ(plus->GetSharedMaterial()->name, "floors_pad");
    const Engine::Vector3 held = fan->Position();
    Seconds(0.5f);
    EXPECT_EQ(fan->Position(), held) << "neutral leaves the fan where it is";
    fanSwitch->RpcRotate(-7); // out of range reads as the minus side
    // The fan is about 1 unit out and needs about 1 s to return, so the 2 s also check that it
    // stops at its start instead of running past it.
    Seconds(2.0f);
    EXPECT_NEAR((fan->Position() - start).Magnitude(), 0.0f, 1e-4f) << "minus brings it forward to its start";
    fanSwitch->RpcRotate(1);
    Seconds(0.5f);
    // Reset comes in the middle of a move, with the fan about 0.5 units out.
    fanSwitch->ResetGear();
    EXPECT_EQ(fan->Position(), start);
    EXPECT_FLOAT_EQ(fanSwitch->position, 0.0f);
}

// ---------------- air stream ----------------

class AirStreamTest : public FloorSceneTest
{
protected:
    // The role is set before the scene loads, so the stream starts up in that role rather than
    // changing to it later.
    void Open(RuntimeType role)
    {
        As(role);
        ASSERT_NE(Load("floors_airstream"), nullptr);
        stream = Find<AirBlow>("AirStream");
        timing = Find<AirBlowBehaviour>("AirStream");
        Steps(1);
    }
    CallLog calls;
    AirBlow* stream = nullptr;
    AirBlowBehaviour* timing = nullptr;
};

TEST_F(AirStreamTest, ThePushIsFullAtTheBaseAndNoneAtTheFarEnd)
{
    Open(RuntimeType::server);
    GameEventAdapter::OnServerGameStart.Invoke();
    GearCharacter bot = MakeCharacter("Bot", Who::Bot, {0, 1, 0});
    Steps(3);
    ASSERT_FLOAT_EQ(stream->Height(), 10.0f);
    // Sets the fade to full strength, so the cases depend on the distance alone. They lie on a
    // straight line: 1000 * (1 - along / 10) gives 1000, 500 and 0.
    timing->force = 1.0f;
    struct Case
    {
        float along;
        float push;
    };
    for (const Case& c : {Case{0.0f, 1000.0f}, Case{5.0f, 500.0f}, Case{10.0f, 0.0f}})
        EXPECT_NEAR(stream->ForceAt(c.along).y, c.push, 1e-2f) << c.along;
    EXPECT_FALSE(bot.walker->RestoreRagdoll) << "held stiff inside";
    bot.object->GetTransform()->SetPosition({30, 1, 0});
    Steps(2);
    EXPECT_TRUE(bot.walker->RestoreRagdoll);

    // A stream of no length pushes nobody.
    stream->AirPre->SetSize({2, 0, 2});
    // With a height of 0 the share of the way along would be 0/0 here and 3/0 below. Comparing
    // with exact zero fails on NaN or infinity.
    EXPECT_EQ(stream->ForceAt(0.0f), Engine::Vector3::Zero());
    EXPECT_EQ(stream->ForceAt(3.0f), Engine::Vector3::Zero());
}

// The checks fit a cycle of 1 s fade and 1 s hold: power is 0 by 1.1 s, the first call is out by
// 2.1 s, power is full again by 3.2 s and the second call is out by 4.2 s.
TEST_F(AirStreamTest, PowerAndForceFadeTogetherAndTheServerCallsEachSwitch)
{
    Open(RuntimeType::server);
    GameEventAdapter::OnServerGameStart.Invoke();
    ASSERT_TRUE(timing->start);
    ASSERT_TRUE(timing->isOnServer);
    EXPECT_FLOAT_EQ(timing->Power(), 1.0f);
    Seconds(0.5f);
    EXPECT_NEAR(timing->Power(), 0.5f, 0.03f);
    EXPECT_NEAR(timing->force, timing->Power(), 1e-4f) << "they track each other";
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(timing->Power(), 0.0f);
    EXPECT_FLOAT_EQ(timing->force, 0.0f) << "snapped at the end of the fade";
    EXPECT_EQ(calls.Count("RpcSyncAirBlow"), 0);
    Seconds(1.0f);
    ASSERT_EQ(calls.Count("RpcSyncAirBlow"), 1) << "after the hold";
    // The argument gives the direction of the next fade: false starts the rise back to full power.
    EXPECT_EQ(calls.calls.back().arguments,
              Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(false)}}));
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(timing->Power(), 1.0f);
    EXPECT_FLOAT_EQ(timing->force, timing->tempForce);
    Seconds(1.0f);
    EXPECT_EQ(calls.Count("RpcSyncAirBlow"), 2);
}

TEST_F(AirStreamTest, AClientWaitsAtTheEndOfAFadeForTheServersSwitch)
{
    Open(RuntimeType::client);
    GameEventAdapter::OnClientGameStart.Invoke();
    // By 3 s a server would have switched and be well into the rise, so a power of 0 shows the
    // client holding.
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(timing->Power(), 0.0f) << "no switch of its own";
    stream->RpcSyncAirBlow(false);
    Seconds(0.5f);
    EXPECT_NEAR(timing->Power(), 0.5f, 0.03f);
    // This is 2.5 s after the switch. A cycle running by itself would have begun to fade again at
    // 2 s.
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(timing->Power(), 1.0f);
    EXPECT_TRUE(calls.calls.empty());
}

} // namespace
} // namespace Wobbly::Testing
