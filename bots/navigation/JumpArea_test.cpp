/*
 * Tests for the jump and wait volumes, run on bots whose walker no longer reads their input, so
 * that presses stay visible in its flags. The volumes are created without colliders and their
 * trigger handlers are called by hand, which fixes the moment of entry. Timed behaviour is then
 * read by stepping frames and noting when the flags change. Chances are mostly set to 0 or 1
 * through the level's first config, so that just one test depends on random rolls.
 */
#include "bots/navigation/JumpArea.h"

#include "bots/BotTestSupport.h"
#include "bots/navigation/WaitArea.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/_CorvidGearBase.h"

#include <gtest/gtest.h>

#include <optional>

namespace Wobbly
{
namespace
{

using Engine::Vector3;

// Gear on waypoints answers by its movement percentage.
template <class Base> class MovingGear : public Base
{
public:
    float percentage = 0.0f;
    // Both bounds are exclusive, so a percentage equal to min or max does not count as waiting.
    bool IsWaiting(float min, float max) override { return percentage > min && percentage < max; }
};
using Door = MovingGear<_CorvidGearBase>;
using Border = MovingGear<CorvidGearBase>;

// The fixture builds loose bots and bare jump volumes, and turns the input flags into a list of
// times.
class HintVolumeTest : public Testing::BotTest
{
protected:
    // A bot whose presses nobody consumes, so that the test reads them.
    Bot LooseBot(PlayerBase::CharacterSkinType skin = PlayerBase::CharacterSkinType::Dinosaur)
    {
        Bot bot = MakeBot({0.0f, 50.0f, 0.0f});
        bot.walker->SetInput(nullptr);
        bot.character->SetCharacterSkinType(skin);
        // Strong is the level whose tuning the tests edit through `configs[0]`.
        bot.input->SetAILevel(AILevel::Strong);
        return bot;
    }
    JumpArea* Volume(float jumpDelay, bool doubleJump, bool bigJump = false)
    {
        auto* area = Engine::SceneObject::Create("JumpArea")->AddComponent<JumpArea>();
        area->jumpDelay = jumpDelay;
        area->douleJump = doubleJump;
        area->BigJump = bigJump;
        // Off by default here, since presses from the stay handler would mix with those scheduled
        // on entry.
        area->stayJump = false;
        return area;
    }

    struct Timeline
    {
        // Times are in seconds since entry; the two hold fields stay empty when no hold started or
        // ended.
        std::vector<float> presses;
        std::optional<float> holdStart;
        std::optional<float> holdEnd;
    };
    // Frames of 0.02 s for `seconds` after the bot entered: when presses and holds happened.
    static Timeline Record(NpcCharacterInput& input, float seconds)
    {
        Timeline t;
        bool held = input.isJumping;
        // Whatever the entry call did at once counts as time 0, before any frame has run.
        if (input.isJump)
            t.presses.push_back(0.0f);
        // Nobody else clears the flag, so leaving it set would report the same press again in the
        // next frame.
        input.isJump = false;
        if (held)
            t.holdStart = 0.0f;
        // Adding 0.5 rounds to the nearest frame, so a quotient just under 80 for 1.6 s is not cut
        // to 79.
        const int frames = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 1; i <= frames; ++i)
        {
            Steps(1);
            const float at = static_cast<float>(i) * kStep;
            if (input.isJump)
                t.presses.push_back(at);
            input.isJump = false;
            // Only the first start is kept, and the same goes for the end below, so a second hold
            // would not overwrite the times.
            if (!held && input.isJumping && !t.holdStart)
                t.holdStart = at;
            if (held && !input.isJumping && !t.holdEnd)
                t.holdEnd = at;
            // Remembering the last state lets the next frame detect a change and not just a held
            // key.
            held = input.isJumping;
        }
        return t;
    }
};

// Checks when presses and holds happen for the skin, fishing and jump type, with a volume delay of
// 0.4 s in all cases.
TEST_F(HintVolumeTest, JumpVolumeTimingsBySkinFishingAndBigJump)
{
    struct Case
    {
        const char* name;
        PlayerBase::CharacterSkinType skin;
        bool fishing;
        bool doubleJump;
        bool bigJump;
        std::vector<float> presses;
        std::optional<float> holdStart;
        std::optional<float> holdEnd;
    };
    using Skin = PlayerBase::CharacterSkinType;
    // Starting a held jump also registers as a press, which is why the other skin row expects one
    // at 0.4. Its hold ends 1 s later, at 1.4. For the fishing cloud bot only the first press
    // drops its delay; the second stays at 0.4 + 0.5 = 0.9.
    const Case cases[] = {
        {"cloud double", Skin::Cloud, false, true, false, {0.4f, 0.9f}, {}, {}},
        {"cloud double, fishing", Skin::Cloud, true, true, false, {0.0f, 0.9f}, {}, {}},
        {"other skin double", Skin::Dinosaur, false, true, false, {0.4f}, 0.4f, 1.4f},
        // The single press and the start of the held jump fall in one frame.
        {"single with big jump", Skin::Fish, false, false, true, {0.4f}, 0.4f, 1.4f},
        {"single, fishing", Skin::Star, true, false, false, {0.0f}, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A chance of 1 takes the dice out of the result, so only the timing is tested.
        level.configs[0]->doubleJump = 1.0f;
        level.configs[0]->firstJump = 1.0f;
        Bot bot = LooseBot(c.skin);
        bot.input->fishing = c.fishing;
        JumpArea* area = Volume(0.4f, c.doubleJump, c.bigJump);
        area->OnTriggerEnter(*bot.capsule);
        // The recording runs past 1.4 s, the latest expected event, so a missing end or an extra
        // press shows up.
        const Timeline t = Record(*bot.input, 1.6f);
        ASSERT_EQ(t.presses.size(), c.presses.size());
        // The tolerance is one frame of 0.02 s plus a little for rounding.
        for (size_t i = 0; i < c.presses.size(); ++i)
            EXPECT_NEAR(t.presses[i], c.presses[i], 0.021f) << i;
        ASSERT_EQ(t.holdStart.has_value(), c.holdStart.has_value());
        if (c.holdStart)
        {
            EXPECT_NEAR(*t.holdStart, *c.holdStart, 0.021f);
            ASSERT_TRUE(t.holdEnd.has_value());
            // Two waits in a row: each may end up to a frame late.
            EXPECT_NEAR(*t.holdEnd, *c.holdEnd, 0.041f);
        }
        // Bot and volume are removed so that the next case starts with neither of them in the
        // scene.
        Engine::Object::DestroyImmediate(bot.object);
        Engine::Object::DestroyImmediate(area->GetSceneObject());
    }
}

// Counts how often entry starts a hold, first with a tuned chance of 0.3 and then with no tuning
// at all.
TEST_F(HintVolumeTest, AJumpVolumeJumpsWithTheStrengthsChanceAndAlwaysWithoutTuning)
{
    level.configs[0]->doubleJump = 0.3f;
    Bot bot = LooseBot();
    JumpArea* area = Volume(0.0f, true);
    int held = 0;
    for (int i = 0; i < 400; ++i)
    {
        area->OnTriggerEnter(*bot.capsule);
        // With no delay the hold has already started when the entry call returns, so no frame
        // needs to run.
        held += bot.input->isJumping ? 1 : 0;
        // No frames run in this test, so the routine never ends the hold; without this call the
        // next round would count the old one.
        bot.input->JumpEnd();
        area->OnTriggerExit(*bot.capsule);
    }
    // The expected count is 400 * 0.3 = 120 with a standard deviation of about 9, so bounds 40
    // away leave a random failure very unlikely.
    EXPECT_GT(held, 80);
    EXPECT_LT(held, 160);
    IBotLevel::SetCurrent(nullptr);
    // The level is set again so that the bot picks up the missing tuning; until then it would keep
    // the one it had.
    bot.input->SetAILevel(AILevel::Strong);
    held = 0;
    for (int i = 0; i < 50; ++i)
    {
        area->OnTriggerEnter(*bot.capsule);
        held += bot.input->isJumping ? 1 : 0;
        bot.input->JumpEnd();
        area->OnTriggerExit(*bot.capsule);
    }
    EXPECT_EQ(held, 50);
}

// Follows one bot through enter, stay and exit, and checks both the count and the key.
TEST_F(HintVolumeTest, AJumpVolumePressesEveryStepWhileABotStaysAndForgetsItOnExit)
{
    Bot bot = LooseBot();
    // The delay of 5 s keeps any entry press from arriving during the test, so a press seen here
    // comes from the stay handler.
    JumpArea* area = Volume(5.0f, false);
    area->stayJump = true;
    area->OnTriggerEnter(*bot.capsule);
    EXPECT_EQ(area->InsideCount(), 1);
    area->OnTriggerStay(*bot.capsule);
    EXPECT_TRUE(bot.input->IsJumpKeyPressed());
    area->OnTriggerExit(*bot.capsule);
    EXPECT_EQ(area->InsideCount(), 0);
    // The read above used up the earlier press, so a pressed key after this call could only mean
    // that the bot was still recorded.
    area->OnTriggerStay(*bot.capsule);
    EXPECT_FALSE(bot.input->IsJumpKeyPressed());
}

// Covers both entry conditions separately: the human has the tag but no bot input, and the bot has
// the input but loses its tag.
TEST_F(HintVolumeTest, HumansAndUntaggedObjectsAreNeverAffected)
{
    Bot bot = LooseBot();
    Engine::SceneObject* human = Engine::SceneObject::Create("Human");
    human->SetTag("Player");
    auto* humanCapsule = human->AddComponent<Engine::CapsuleCollider>();
    // With zero delay a press would show in the flag as soon as the entry call returns.
    JumpArea* area = Volume(0.0f, false);
    area->OnTriggerEnter(*humanCapsule);
    bot.object->SetTag("Untagged");
    area->OnTriggerEnter(*bot.capsule);
    EXPECT_EQ(area->InsideCount(), 0);
    EXPECT_FALSE(bot.input->isJump);
}

// Uses one box on the obstacle itself and one on a child, so that both the object and its children
// are searched.
TEST_F(HintVolumeTest, AnObstacleGetsADoubleSizedTriggerBoxWithAJumpVolumePerBox)
{
    Engine::SceneObject* obstacle = Engine::SceneObject::Create("Obstacle");
    auto* own = obstacle->AddComponent<Engine::BoxCollider>();
    own->SetSize({2.0f, 1.0f, 4.0f});
    own->SetCenter({0.0f, 0.5f, 1.0f});
    Engine::SceneObject* part = Engine::SceneObject::Create("Part");
    part->GetTransform()->SetParent(obstacle->GetTransform(), false);
    part->AddComponent<Engine::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    obstacle->AddComponent<AutoAddJumpArea>();
    // The boxes are added when the component begins, which takes a frame.
    Steps(1);
    // The box that was there first comes first, so index 1 is the added trigger.
    const std::vector<Engine::BoxCollider*> boxes = obstacle->GetComponents<Engine::BoxCollider>();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1]->IsTrigger());
    // The size (2, 1, 4) is doubled on each axis, while the centre keeps its offset.
    EXPECT_EQ(boxes[1]->Size(), Vector3(4.0f, 2.0f, 8.0f));
    EXPECT_EQ(boxes[1]->Center(), Vector3(0.0f, 0.5f, 1.0f));
    EXPECT_EQ(obstacle->GetComponents<JumpArea>().size(), 1u);
    EXPECT_EQ(part->GetComponents<JumpArea>().size(), 1u);
    EXPECT_EQ(part->GetComponents<Engine::BoxCollider>().size(), 2u);
    // Two in total, one per original box, shows that the added triggers did not get volumes of
    // their own.
    EXPECT_EQ(obstacle->GetComponentsInChildren<JumpArea>().size(), 2u);
}

// Compares the volumes on a pure client, then takes the flow controller away to show that the role
// alone is not enough.
TEST_F(HintVolumeTest, OnAPureClientVolumesSwitchTheirObjectOffExceptTheLevel19JumpVolume)
{
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    Engine::SceneObject* jump = Engine::SceneObject::Create("Jump");
    jump->AddComponent<JumpArea>();
    Engine::SceneObject* wait = Engine::SceneObject::Create("Wait");
    wait->AddComponent<WaitArea>();
    Engine::SceneObject* jump19 = Engine::SceneObject::Create("Jump19");
    jump19->AddComponent<JumpArea19>();
    // Checked without running a frame, because the volumes switch off while the component is being
    // added.
    EXPECT_FALSE(jump->ActiveSelf());
    EXPECT_FALSE(wait->ActiveSelf());
    EXPECT_TRUE(jump19->ActiveSelf());
    // An obstacle stays visible: no jump volumes are added to it there.
    Engine::SceneObject* obstacle = Engine::SceneObject::Create("Obstacle");
    obstacle->AddComponent<Engine::BoxCollider>();
    obstacle->AddComponent<AutoAddJumpArea>();
    // This component acts when it begins and not on creation, so the check means something only
    // after a frame.
    Steps(1);
    EXPECT_TRUE(obstacle->ActiveSelf());
    EXPECT_EQ(obstacle->GetComponent<JumpArea>(), nullptr);
    // Without a battle controller nothing is switched off.
    IGameFlowController::SetInstance(nullptr);
    Engine::SceneObject* other = Engine::SceneObject::Create("Jump");
    other->AddComponent<JumpArea>();
    EXPECT_TRUE(other->ActiveSelf());
}

// Checks the gear's phase at, inside and outside the limits, and which gear is asked when there
// are two.
TEST_F(HintVolumeTest, AWaitVolumeAnswersStrictlyInsideTheGearsPhaseInvertedByReverse)
{
    auto* area = Engine::SceneObject::Create("Wait")->AddComponent<WaitArea>();
    // With no gear the answer is false, and the next check shows that `reverse` does not invert
    // it.
    EXPECT_FALSE(area->IsWaiting());
    area->reverse = true;
    EXPECT_FALSE(area->IsWaiting());
    auto* door = Engine::SceneObject::Create("Door")->AddComponent<Door>();
    auto* other = Engine::SceneObject::Create("Other")->AddComponent<Border>();
    area->gear2 = other;
    area->gear = door;
    area->min = 0.2f;
    area->max = 0.8f;
    struct Case
    {
        float percentage;
        bool waiting;
    };
    // The values 0.2 and 0.8 equal the limits and must count as outside; with `reverse` they
    // therefore count as waiting.
    for (const Case c :
         {Case{0.1f, false}, Case{0.2f, false}, Case{0.5f, true}, Case{0.8f, false}, Case{0.9f, false}})
    {
        door->percentage = c.percentage;
        // The second gear stays inside the phase, so asking it by mistake would give true for the
        // rows that expect false.
        other->percentage = 0.5f;
        area->reverse = false;
        EXPECT_EQ(area->IsWaiting(), c.waiting) << c.percentage;
        area->reverse = true;
        EXPECT_EQ(area->IsWaiting(), !c.waiting) << c.percentage;
    }
    // The first gear gone, the second one answers.
    area->reverse = false;
    Engine::Object::DestroyImmediate(door->GetSceneObject());
    // The second gear still stands at 0.5, between 0.2 and 0.8, so true shows that it took over.
    EXPECT_TRUE(area->IsWaiting());
}

// Takes a bot through a full wait, then a jump across, then entry without tuning, all on the same
// volume.
TEST_F(HintVolumeTest, AWaitVolumeHoldsTheBotExactlyWhileTheGearIsDangerous)
{
    Bot bot = LooseBot();
    auto* area = Engine::SceneObject::Create("Wait")->AddComponent<WaitArea>();
    auto* door = Engine::SceneObject::Create("Door")->AddComponent<Border>();
    area->gear2 = door;
    area->min = 0.2f;
    area->max = 0.8f;
    // A chance of 1 makes the bot wait on entry; the later 0 sends it to the jump instead.
    level.configs[0]->waitReallyWait = 1.0f;
    door->percentage = 0.5f;
    area->OnTriggerEnter(*bot.capsule);
    EXPECT_TRUE(bot.input->stop);
    EXPECT_TRUE(bot.input->IsAIStayGear());
    // Moving the gear out of the phase while the bot stays inside must release it, and moving it
    // back to 0.3 must stop it again.
    door->percentage = 0.9f;
    area->OnTriggerStay(*bot.capsule);
    EXPECT_FALSE(bot.input->stop);
    door->percentage = 0.3f;
    area->OnTriggerStay(*bot.capsule);
    EXPECT_TRUE(bot.input->stop);
    // The gear is still dangerous at 0.3 here, so it is the exit itself that releases the bot and
    // its hold mark.
    area->OnTriggerExit(*bot.capsule);
    EXPECT_FALSE(bot.input->stop);
    EXPECT_FALSE(bot.input->IsAIStayGear());

    // The jump across: a press at once and another 0.5 s later.
    level.configs[0]->waitReallyWait = 0.0f;
    level.configs[0]->waitDoubleJump = 1.0f;
    // The gear is still at 0.3, so the bot enters during the dangerous phase and the jump replaces
    // the stop.
    area->OnTriggerEnter(*bot.capsule);
    EXPECT_FALSE(bot.input->stop);
    // The 0.7 s cover the second press, and recording also clears the jump flag, which the check
    // at the end needs to start from false.
    const Timeline t = Record(*bot.input, 0.7f);
    ASSERT_EQ(t.presses.size(), 2u);
    EXPECT_NEAR(t.presses[1], 0.5f, 0.021f);
    area->OnTriggerExit(*bot.capsule);

    // Without tuning the bot is only marked as held.
    IBotLevel::SetCurrent(nullptr);
    bot.input->SetAILevel(AILevel::Strong);
    area->OnTriggerEnter(*bot.capsule);
    EXPECT_FALSE(bot.input->stop);
    EXPECT_FALSE(bot.input->isJump);
    EXPECT_TRUE(bot.input->IsAIStayGear());
}

} // namespace
} // namespace Wobbly
