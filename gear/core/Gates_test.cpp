// The two-way gate, the start gate, level 19's doors and medal, the breakable obstacle and the button on
// the test scenes.
#include "engine/animation/AnimationClip.h"
#include "engine/tween/Tweens.h"
#include "framework/audio/SoundTestSupport.h"
#include "gear/core/BreakableObstacle.h"
#include "gear/core/BrokenDoor.h"
#include "gear/core/FloorTestSupport.h"
#include "gear/core/Gate_TwoWay.h"
#include "gear/core/InitiationDoorOpen.h"
#include "gear/core/SimpleButton.h"
#include "match/common/GameEventAdapter.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

class GateTest : public FloorSceneTest
{
protected:
    // Loads the scene afresh under the given role, so `gate` is found anew. A failed ASSERT in
    // here leaves this helper, not the calling test.
    void Open(RuntimeType role)
    {
        As(role);
        ASSERT_NE(Load("floors_gates"), nullptr);
        gate = Find<Gate_TwoWay>("Gate");
        ASSERT_NE(gate, nullptr);
        Steps(1);
    }
    // The angles the gate reaches while the time runs, and the largest number of running tweens.
    std::pair<float, float> Swing(float seconds, int* mostTweens = nullptr)
    {
        // Both start at the present angle, so a gate that does not move returns it twice: {0, 0}
        // for a closed one.
        float high = gate->curAngleX, low = gate->curAngleX;
        for (float t = 0.0f; t < seconds; t += kStep)
        {
            Steps(1);
            high = std::max(high, gate->curAngleX);
            low = std::min(low, gate->curAngleX);
            if (mostTweens != nullptr)
                *mostTweens = std::max(*mostTweens, Engine::Tweens::ActiveCount());
        }
        return {low, high};
    }
    CallLog calls;
    Gate_TwoWay* gate = nullptr;
};

TEST_F(GateTest, TheGateSwingsAwayFromTheSideItIsArmedFrom)
{
    struct Case
    {
        const char* side;
        float y;
        float open;
    };
    // The up side makes isForwardTrigger true and must swing to +90, the branch taken when it
    // differs from isRight; the down side takes the other.
    for (const Case& c : {Case{"up", 0.5f, 90.0f}, Case{"down", -0.5f, -90.0f}})
    {
        SCOPED_TRACE(c.side);
        Open(RuntimeType::server);
        GearCharacter bot = MakeCharacter(std::string("Bot") + c.side, Who::Bot, {0, c.y, 0});
        Steps(2);
        ASSERT_TRUE(gate->trigger);
        int tweens = 0;
        // 1.6 s ends inside the open pause: 1 s of swing and about 0.6 s of standing open.
        const auto [low, high] = Swing(1.6f, &tweens);
        EXPECT_FLOAT_EQ(c.open > 0 ? high : low, c.open);
        EXPECT_FLOAT_EQ(gate->curAngleX, c.open) << "it stays open";
        EXPECT_TRUE(gate->IsWaiting(0, 1));
        EXPECT_EQ(tweens, 1) << "each pose tween replaces the last";
        Engine::Object::DestroyImmediate(bot.object);
    }
}

TEST_F(GateTest, TheGateStopsAfterItsSwingsAndAnEntryDuringASwingChangesNothing)
{
    Open(RuntimeType::server);
    GearCharacter bot = MakeCharacter("Bot", Who::Bot, {0, 0.5f, 0});
    Steps(2);
    // Half of the 1 s swing, so the bot leaves while the gate is well short of 90.
    Swing(0.5f);
    // Leaving and coming back from the other side mid-swing does not re-arm it.
    bot.object->GetTransform()->SetPosition({30, 0, 0});
    Steps(2);
    bot.object->GetTransform()->SetPosition({0, -0.5f, 0});
    Steps(2);
    // The entry from below would have made the speed negative had SelfEnter not returned early on
    // `trigger`.
    EXPECT_GT(gate->doorOpenSpeed, 0.0f);
    // Open 1 s, stay 1 s, close 1 s, stay 1 s, twice.
    const auto [low, high] = Swing(7.5f);
    // The second close ends about 7 s after the arming, so the 0.5 s above and these 7.5 s cover
    // the whole run and the disarming.
    EXPECT_GE(low, 0.0f);
    EXPECT_FLOAT_EQ(high, 90.0f);
    EXPECT_FALSE(gate->trigger) << "disarmed after doorOpenNumber swings";
    EXPECT_FLOAT_EQ(gate->curAngleX, 0.0f);
    // The bot still stands at the gate, and staying there does not arm it again; it has to leave
    // so that its return below is a new entry.
    bot.object->GetTransform()->SetPosition({30, 0, 0});
    Steps(2);
    const auto [stillLow, stillHigh] = Swing(4.0f);
    EXPECT_FLOAT_EQ(stillHigh, 0.0f) << "closed until armed again";
    EXPECT_FLOAT_EQ(stillLow, 0.0f);
    bot.object->GetTransform()->SetPosition({0, -0.5f, 0});
    Steps(2);
    EXPECT_TRUE(gate->trigger);
    EXPECT_FLOAT_EQ(Swing(3.0f).first, -90.0f);
}

TEST_F(GateTest, WhoArmsTheGateDependsOnThePeer)
{
    struct Case
    {
        RuntimeType role;
        Who who;
        bool arms;
        bool swings;
    };
    // Each row pairs a peer with the kind of player that touches the gate. On the client arming
    // and swinging part: the local flag is set but the angle does not rise.
    for (const Case& c :
         {Case{RuntimeType::server, Who::Remote, false, false},
          Case{RuntimeType::server, Who::Command, false, false},
          Case{RuntimeType::client, Who::Own, true, false}, Case{RuntimeType::host, Who::Own, true, true}})
    {
        // Packs both enums into one number, the role in the tens and the player in the units.
        SCOPED_TRACE(static_cast<int>(c.role) * 10 + static_cast<int>(c.who));
        Open(c.role);
        GearCharacter player = MakeCharacter("Player", c.who, {0, 0.5f, 0});
        Steps(2);
        EXPECT_EQ(gate->trigger, c.arms);
        // The player stands on the up side, so a swing shows in the high angle.
        EXPECT_EQ(Swing(1.6f).second > 0.0f, c.swings);
        Engine::Object::DestroyImmediate(player.object);
    }
}

TEST_F(GateTest, TheStartGateSlidesAwayAfterTheGameStart)
{
    Open(RuntimeType::server);
    auto* start = Find<InitiationDoorOpen>("StartGate");
    Engine::Transform* pose = start->GetTransform();
    // A slide along this axis changes y alone, which is why the end checks that y moved and z
    // stayed at 20.
    ASSERT_NEAR(pose->Forward().y, 1.0f, 1e-5f) << "its Z axis points up";
    GameEventAdapter::OnServerGameStart.Invoke();
    // Stops just short of the slide, which the loop below times step by step: 2.98 s plus about
    // 0.02 s makes 3 s.
    Seconds(2.98f);
    EXPECT_FALSE(start->Sliding());
    EXPECT_FLOAT_EQ(pose->Position().y, 0.0f);
    // -1 means not seen yet, so each variable keeps the first time it is set and a gate that never
    // slides fails the assertion below.
    float slidAt = -1.0f, goneAt = -1.0f;
    for (float t = 0.0f; t < 1.0f; t += kStep)
    {
        Steps(1);
        if (slidAt < 0.0f && start->Sliding())
            slidAt = t;
        if (goneAt < 0.0f && pose->Position().y <= InitiationDoorOpen::kGoneHeight)
            goneAt = t;
    }
    ASSERT_GE(slidAt, 0.0f);
    EXPECT_NEAR(slidAt, 0.02f, 0.03f) << "startTime after the game start";
    EXPECT_NEAR(goneAt - slidAt, 0.39f, 0.03f);
    EXPECT_EQ(calls.Count("RpcDoorOpen"), 1);
    EXPECT_NEAR(pose->Position().y, -4.0f, 0.11f) << "it stops once below the floor";
    EXPECT_NEAR(pose->Position().z, 20.0f, 1e-4f);
}

TEST_F(GateTest, AClientSlidesTheStartGateOnceWhenTheCallArrives)
{
    Open(RuntimeType::client);
    auto* start = Find<InitiationDoorOpen>("StartGate");
    GameEventAdapter::OnServerGameStart.Invoke();
    // Past the 3 s after which the server's gate starts to slide.
    Seconds(4.0f);
    EXPECT_FALSE(start->Sliding()) << "a client waits for the server";
    start->RpcDoorOpen();
    // A second call must not add a second slide: the gate still ends near -4.
    start->RpcDoorOpen();
    Seconds(1.0f);
    EXPECT_NEAR(start->GetTransform()->Position().y, -4.0f, 0.11f);
}

TEST_F(GateTest, ALevel19PlayerFirstThroughEnoughDoorsGetsTheMedalOnce)
{
    LoadMedalTable();
    ASSERT_EQ(FloorGear::MedalConfigValue(ModelLevel19::kDoorsConfigRow), 3);
    struct Case
    {
        int32_t sceneId;
        std::vector<uint32_t> medals;
    };
    for (const Case& c : {Case{7, {}}, Case{19, {ModelLevel19::kDoorsMedal}}})
    {
        SCOPED_TRACE(c.sceneId);
        // Set before the scene loads. Only the id differs between the cases, and it alone decides
        // whether the medal is given.
        level.sceneId = c.sceneId;
        Open(RuntimeType::server);
        ASSERT_NE(ModelLevel19::Instance(), nullptr);
        GearCharacter first = Racer("First", Who::Remote, 401);
        GearCharacter second = Racer("Second", Who::Remote, 402);
        for (int i = 0; i < 3; ++i)
        {
            auto* door = Find<BrokenDoor>("Door" + std::to_string(i));
            // `first` enters ahead of `second` at each door, so three doors bring it to the value
            // 3 and leave `second` without a count.
            door->TriggerEnter(*first.collider);
            door->TriggerEnter(*second.collider);
        }
        EXPECT_EQ(Medals(first), c.medals);
        EXPECT_TRUE(Medals(second).empty()) << "each door counts its first character only";
        ModelLevel19::Instance()->AddPlayerPassDoorNum(first.object->GetComponent<PlayerBase>());
        EXPECT_EQ(Medals(first), c.medals) << "a count past the value awards nothing more";
        EXPECT_EQ(calls.Count("RpcOpenDoor"), 3) << "each door opens once";
        // The log outlives the case; uncleared, the second case would count 6 calls.
        calls.calls.clear();
        Engine::Object::DestroyImmediate(first.object);
        Engine::Object::DestroyImmediate(second.object);
    }
}

TEST_F(GateTest, TheOpeningCallPlaysTheViewsAnimationAndIgnoresWhatNamesNone)
{
    Open(RuntimeType::client);
    auto* door = Find<BrokenDoor>("Door1");
    auto* leaf = Object("Door1/Leaf")->GetComponent<Engine::ClipAnimation>();
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "open";
    leaf->AddClip(clip);
    door->RpcOpenDoor(999); // names no view
    door->RpcOpenDoor(53);  // a view without a clip
    EXPECT_FALSE(leaf->IsPlaying());
    // The call goes to the door, but the number picks the view: 54 starts the leaf, while 53 left
    // it still.
    door->RpcOpenDoor(54);
    EXPECT_TRUE(leaf->IsPlaying());
}

// ---------------- breakable obstacle ----------------

class ObstacleTest : public FloorSceneTest
{
protected:
    void Open(RuntimeType role, bool animated = true)
    {
        As(role);
        ASSERT_NE(Load("floors_obstacle"), nullptr);
        obstacle = Find<BreakableObstacle>("Obstacle");
        // Done before the first step. The aniTime of 1.5 is the value the server test expects in
        // delayDestroyTime.
        if (animated)
            Object("Obstacle/Model")
                ->GetComponent<Engine::Animator>()
                ->SetController(StatesController({"idle", "break"}, {{"aniTime", 1.5f}}));
        else
            Engine::Object::DestroyImmediate(Object("Obstacle/Model")->GetComponent<Engine::Animator>());
        Steps(1);
    }
    CallLog calls;
    BreakableObstacle* obstacle = nullptr;
};

TEST_F(ObstacleTest, TheServerRemovesItAniTimeAfterTheFirstHitAndIgnoresASecond)
{
    Open(RuntimeType::server);
    ASSERT_FLOAT_EQ(obstacle->delayDestroyTime, 1.5f);
    // The Ref turns false once the object is destroyed, while `obstacle` is a plain pointer that
    // must not be used after that.
    const Engine::Ref<Engine::SceneObject> standing = obstacle->GetSceneObject();
    obstacle->BeAttack(nullptr);
    Seconds(0.5f);
    obstacle->BeAttack(nullptr);
    EXPECT_EQ(calls.Count("RPCBreak"), 1);
    // 0.5 + 0.96 = 1.46 s is just before the 1.5 s, and 0.08 s more is just after; a delay
    // restarted by the second hit would run to 2 s.
    Seconds(0.96f);
    EXPECT_TRUE(standing);
    Seconds(0.08f);
    EXPECT_FALSE(standing) << "gone 1.5 s after the first hit";
}

TEST_F(ObstacleTest, AClientOnlyPlaysTheBreakAndAnObstacleWithoutAnimatorStays)
{
    Open(RuntimeType::client);
    obstacle->RPCBreak();
    EXPECT_EQ(obstacle->ani->GetCurrentStateName(0), "break");
    Seconds(3.0f);
    EXPECT_NE(Object("Obstacle"), nullptr) << "the server removes it";

    // Loads the scene again without the Animator; `obstacle` now points to the new object.
    Open(RuntimeType::server, false);
    const Engine::Ref<Engine::SceneObject> standing = obstacle->GetSceneObject();
    obstacle->BeAttack(nullptr);
    Seconds(3.0f);
    EXPECT_TRUE(standing);
}

// ---------------- button ----------------

class ButtonTest : public FloorSceneTest
{
protected:
    void SetUp() override
    {
        FloorSceneTest::SetUp();
        ASSERT_NE(Load("floors_button"), nullptr);
        button = Find<SimpleButton>("Button");
        // `pushed` counts the calls; `pushes` merely keeps what AddListener returned.
        pushes = button->onPush.AddListener([this] { ++pushed; });
        Steps(1);
    }
    float Height() const { return button->GetTransform()->Position().y; }
    std::string Look() const
    {
        return Object("Button/Cap")->GetComponent<Engine::MeshRenderer>()->GetSharedMaterial()->name;
    }
    CallLog calls;
    RecordingSoundOutput sounds;
    SimpleButton* button = nullptr;
    int pushed = 0;
    int pushes = 0;
};

TEST_F(ButtonTest, TwoCharactersInOneFrameFireItOnceAndTheResetRaisesIt)
{
    GearCharacter a = MakeCharacter("A", Who::Bot, {0, 1, 0});
    GearCharacter b = MakeCharacter("B", Who::Remote, {0.3f, 1, 0});
    Steps(2);
    EXPECT_EQ(pushed, 1);
    EXPECT_EQ(calls.Count("RpcSetButton"), 1);
    // A press lowers it by 0.5 from 1, so two presses would have left it at 0.
    EXPECT_FLOAT_EQ(Height(), 0.5f) << "sunk once";
    EXPECT_EQ(Look(), "floors_highlight");
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0].sound, SoundType::Button_Push);

    GearCharacter c = MakeCharacter("C", Who::Bot, {-0.3f, 1, 0});
    Steps(2);
    EXPECT_EQ(pushed, 1) << "a pressed button fires nothing";
    EXPECT_EQ(calls.Count("RpcSetButton"), 1);

    button->ResetGear();
    EXPECT_FLOAT_EQ(Height(), 1.0f);
    EXPECT_EQ(Look(), "floors_button");
    EXPECT_FALSE(button->hasPushed);
    // All three still stand on the button; once they are moved off, `a` can make a fresh entry.
    for (const GearCharacter* each : {&a, &b, &c})
        each->object->GetTransform()->SetPosition({20, 0, 0});
    Steps(2);
    a.object->GetTransform()->SetPosition({0, 1, 0});
    Steps(2);
    EXPECT_EQ(pushed, 2) << "pressed again after the reset";
}

TEST_F(ButtonTest, OnlyTheTriggerVolumePressesItAndAButtonWithoutMeshStillMoves)
{
    GearCharacter a = MakeCharacter("A", Who::Bot, {20, 1, 0});
    Steps(1);
    // The characters stand 20 away, so the button is reached by these direct calls and not by
    // their position.
    button->CollisionEnter(ContactWith(a));
    EXPECT_EQ(pushed, 0) << "a contact is no entry";
    button->buttonMesh = nullptr;
    GearCharacter b = MakeCharacter("B", Who::Bot, {20, 1, 0});
    button->TriggerEnter(*b.collider);
    EXPECT_EQ(pushed, 1);
    EXPECT_FLOAT_EQ(Height(), 0.5f);
    // With buttonMesh cleared, the cap keeps its material although the button has sunk.
    EXPECT_EQ(Look(), "floors_button");
}

} // namespace
} // namespace Wobbly::Testing
