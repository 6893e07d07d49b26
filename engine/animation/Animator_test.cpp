#include "engine/animation/Animator.h"

#include "engine/assets/AssetAddresses.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/loop/EngineTest.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

class EventLog final : public Component, public AnimationEventReceiver
{
public:
    bool OnAnimationEvent(std::string_view name, const AnimationEvent& e) override
    {
        if (name != "OnOpened" && name != "OnHalfway" && name != "OnTick")
            return false;
        calls.push_back(std::string(name) + "@" + std::to_string(e.time).substr(0, 4));
        lastInt = e.intParameter;
        return true;
    }
    std::vector<std::string> calls;
    int32_t lastInt = 0;
};

class AnimatorTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const char* root = std::getenv("CORVID_SOURCE_DIR");
        store = std::make_unique<AssetStore>(std::string(root ? root : ".") + "/content");
        controller = AnimatorController::Load(*store, "engine_anim_test/door_controller");
        ASSERT_TRUE(controller);
        object = SceneObject::Create("Door");
        log = object->AddComponent<EventLog>();
        animator = object->AddComponent<Animator>();
        animator->SetController(controller);
    }

    std::unique_ptr<AssetStore> store;
    std::shared_ptr<const AnimatorController> controller;
    SceneObject* object = nullptr;
    EventLog* log = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerThenExitTimeTransitionsWithEventsAtClipTimes)
{
    EXPECT_EQ(animator->GetCurrentStateName(0), "Closed");
    animator->Update(0.3f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Closed");

    animator->SetBool("Locked", true);
    animator->SetTrigger("Open");
    animator->Update(0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Closed"); // locked: the trigger waits
    EXPECT_TRUE(animator->GetBool("Open"));

    animator->SetBool("Locked", false);
    animator->Update(0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Opening");
    EXPECT_FALSE(animator->GetBool("Open")); // consumed
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Opening"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 1.5f);

    animator->Update(0.6f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"OnHalfway@0.50"}));
    EXPECT_EQ(log->lastInt, 7);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-5f);
    EXPECT_NEAR(object->GetTransform()->LocalPosition().y, 1.2f, 0.3f); // the clip moves the door up

    animator->Update(0.9f); // reaches 1.5 s: the end event, then the exit-time transition
    EXPECT_EQ(log->calls, (std::vector<std::string>{"OnHalfway@0.50", "OnOpened@1.50"}));
    EXPECT_EQ(animator->GetCurrentStateName(0), "Open");
    EXPECT_FLOAT_EQ(object->GetTransform()->LocalPosition().y, 3.0f);
}

TEST_F(AnimatorTest, AControllerNamedInATemplateLoadsAtCreationAndRaisesItsEventsAtTheClipTimes)
{
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<EventLog>("AnimEventLog");
    AssetAddresses::SetStore(store.get());
    SceneObject* door = store->Instantiate("engine_anim_test/authored_door");
    AssetAddresses::SetStore(nullptr);
    ASSERT_NE(door, nullptr);
    Animator* authored = door->GetComponent<Animator>();
    const EventLog* heard = door->GetComponent<EventLog>();
    ASSERT_NE(authored->Controller(), nullptr);
    EXPECT_EQ(authored->GetCurrentStateName(0), "Closed");

    authored->Play("Opening");
    Frames(14, 1.0f / 30.0f); // 0.47 s of the clip
    EXPECT_TRUE(heard->calls.empty());
    Frames(2, 1.0f / 30.0f); // past 0.5 s
    EXPECT_EQ(heard->calls, (std::vector<std::string>{"OnHalfway@0.50"}));
    Frames(30, 1.0f / 30.0f); // past the clip's end
    EXPECT_EQ(heard->calls, (std::vector<std::string>{"OnHalfway@0.50", "OnOpened@1.50"}));
    EXPECT_EQ(authored->GetCurrentStateName(0), "Open");
}

TEST_F(AnimatorTest, RunsFromTheFrameLoopWithSpeedAndEnabled)
{
    animator->Play("Opening");
    animator->speed = 0.5f;
    Frames(30, 1.0f / 30.0f); // 1 s at half speed: 0.5 s of clip
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f / 3.0f, 1e-3f);
    animator->SetEnabled(false);
    Frames(30, 1.0f / 30.0f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f / 3.0f, 1e-3f);
}

TEST_F(AnimatorTest, OverrideOfAStateClipKeepsTheStateAndChangesItsLength)
{
    auto slow = AnimationClip::Load(*store, "engine_anim_test/door_open_slow");
    ASSERT_TRUE(slow);
    animator->Play("Opening");
    animator->Update(0.5f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"OnHalfway@0.50"}));
    log->calls.clear();
    animator->OverrideClip("Opening", slow);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Opening");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 3.0f);
    animator->Update(1.5f); // 2 s of 3: no exit yet
    EXPECT_EQ(animator->GetCurrentStateName(0), "Opening");
    EXPECT_TRUE(log->calls.empty());
    animator->Update(1.0f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"OnOpened@3.00"}));
    EXPECT_EQ(animator->GetCurrentStateName(0), "Open");
    // The shared controller itself is unchanged.
    EXPECT_FLOAT_EQ(controller->layers[0].states[1].Length(), 1.5f);
}

TEST_F(AnimatorTest, ParametersByNameAndHashLayersAndPlay)
{
    EXPECT_EQ(animator->ParameterCount(), 4);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
    animator->SetFloat(Animator::StringToHash("Speed"), 2.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.0f);
    animator->SetInteger("Speed", 5); // wrong type: ignored
    EXPECT_EQ(animator->GetInteger("Speed"), 0);
    EXPECT_FLOAT_EQ(animator->GetFloat("Missing"), 0.0f);

    EXPECT_EQ(animator->LayerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Lights"), 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
    animator->SetLayerWeight(1, 0.7f);
    animator->SetLayerWeight(0, 0.2f); // the base layer stays at 1
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.7f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);

    // Any-state transition on an int condition.
    animator->SetInteger("Count", 3);
    animator->Update(0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(1), "Blink");
    animator->Update(0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(1), "Blink"); // no transition to itself
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.2f, 1e-5f);

    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Open")));
    EXPECT_FALSE(animator->HasState(1, Animator::StringToHash("Open")));
    animator->Play("Off"); // found on layer 1
    EXPECT_EQ(animator->GetCurrentStateName(1), "Off");
    animator->Play("Open", 0, 0.5f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Open");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    animator->Play("NoSuchState");
    EXPECT_EQ(animator->GetCurrentStateName(0), "Open");
    EXPECT_EQ(animator->GetCurrentStateName(5), "");
}

TEST_F(AnimatorTest, LoopingClipEventsFireEveryLoop)
{
    auto spin = AnimationClip::Load(*store, "engine_anim_test/spin_loop");
    ASSERT_TRUE(spin);
    animator->OverrideClip("Closed", spin);
    animator->Update(0.3f);
    animator->Update(1.0f); // 1.3 s: second loop passed 0.25 again
    EXPECT_EQ(log->calls, (std::vector<std::string>{"OnTick@0.25", "OnTick@0.25"}));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.3f, 1e-5f);
}

TEST_F(AnimatorTest, MalformedControllersAreRefused)
{
    struct Case
    {
        const char* json;
    };
    const Case cases[] = {
        {R"({"layers": [{"name": "a", "states": []}]})"},
        {R"({"layers": [{"name": "a", "defaultState": "x", "states": [{"name": "y"}]}]})"},
        {R"({"layers": [{"name": "a", "states": [{"name": "y"}], "transitions": [{"from": "y", "to": "z"}]}]})"},
        {R"({"parameters": [{"name": "p", "type": 2}], "layers": []})"},
        {R"({"layers": [{"name": "a", "states": [{"name": "y"}],
             "transitions": [{"from": "Any", "to": "y", "conditions": [{"parameter": "q"}]}]}]})"},
    };
    for (const Case& c : cases)
    {
        AnimatorController ctl;
        LoadErrors errors{"inline"};
        const nlohmann::json doc = nlohmann::json::parse(c.json);
        JsonFieldReader reader(doc, "", errors);
        ctl.Fields(reader);
        EXPECT_FALSE(ctl.Prepare(errors)) << c.json;
        EXPECT_FALSE(errors.Empty()) << c.json;
    }
    EXPECT_FALSE(AnimatorController::Load(*store, "engine_anim_test/missing_controller"));
}

} // namespace
