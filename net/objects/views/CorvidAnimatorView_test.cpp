#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/scene/SceneObject.h"
#include "net/objects/facade/FacadeTestSupport.h"
#include "net/objects/views/CorvidAnimatorView.h"
#include "net/objects/views/CorvidMessageInfo.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/objects/views/CorvidStream.h"

namespace Corvid::Network::Testing
{
namespace
{

using Sync = CorvidAnimatorView::SynchronizeType;

std::shared_ptr<const Engine::AnimatorController> Controller()
{
    auto controller = std::make_shared<Engine::AnimatorController>();
    const auto parameter = [](const char* name, Engine::AnimatorControllerParameterType type)
    {
        Engine::AnimatorControllerParameter p;
        p.name = name;
        p.type = type;
        return p;
    };
    controller->parameters = {parameter("speed", Engine::AnimatorControllerParameterType::Float),
                              parameter("count", Engine::AnimatorControllerParameterType::Int),
                              parameter("grounded", Engine::AnimatorControllerParameterType::Bool),
                              parameter("jump", Engine::AnimatorControllerParameterType::Trigger)};
    for (const char* name : {"Base", "Upper"})
    {
        Engine::AnimatorControllerLayer layer;
        layer.name = name;
        layer.defaultState = "Idle";
        layer.states.emplace_back().name = "Idle";
        controller->layers.push_back(layer);
    }
    Engine::LoadErrors errors("animator view test");
    EXPECT_TRUE(controller->Prepare(errors));
    return controller;
}

// A controlled animated object and its copy; each pass goes through the message encoding.
struct Animated
{
    explicit Animated(bool withAnimator = true)
    {
        mine = Make(true, withAnimator);
        copy = Make(false, withAnimator);
    }

    CorvidAnimatorView* Make(bool controlled, bool withAnimator)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(controlled ? "Mine" : "Copy");
        auto* view = object->AddComponent<CorvidNetworkView>();
        view->SetIsMine(controlled);
        if (withAnimator)
        {
            object->AddComponent<Engine::Animator>()->SetController(controller);
        }
        auto* animatorView = object->AddComponent<CorvidAnimatorView>();
        if (withAnimator)
        {
            EXPECT_TRUE(animatorView->RuntimeAutoSetup());
        }
        view->ObservedComponents.emplace_back(animatorView);
        return animatorView;
    }

    std::vector<std::uint8_t> Write()
    {
        std::vector<Value> values;
        CorvidWriter writer(values);
        mine->OnCorvidSerializeView(writer, CorvidMessageInfo{});
        MessageWriter body;
        EXPECT_TRUE(writer.DrainToMessageWriter(body));
        return {body.Bytes().begin(), body.Bytes().end()};
    }

    // False when the copy's read failed the message.
    bool Read(const std::vector<std::uint8_t>& bytes)
    {
        MessageReader message(bytes);
        CorvidReader reader(message);
        copy->OnCorvidDeserializeView(reader, CorvidMessageInfo{});
        return reader.Ok() && !reader.HasValue();
    }

    Engine::Animator& MineAnimator() { return *mine->GetComponent<Engine::Animator>(); }
    Engine::Animator& CopyAnimator() { return *copy->GetComponent<Engine::Animator>(); }

    std::shared_ptr<const Engine::AnimatorController> controller = Controller();
    CorvidAnimatorView* mine = nullptr;
    CorvidAnimatorView* copy = nullptr;
};

class AnimatorViewTest : public FacadeProcessTest
{
};

// Flag, type array (2 layers + 4 parameters), 2 weights, float, int, bool, trigger.
constexpr std::size_t WithTypes = 1 + 4 + 6 + 8 + 4 + 4 + 1 + 1;

TEST_F(AnimatorViewTest, WritesDiscreteEntriesAndAppliesThem)
{
    struct Case
    {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the first update carries the type array, later ones only after a change",
         []
         {
             Animated a;
             a.MineAnimator().SetFloat("speed", 2.5f);
             a.MineAnimator().SetInteger("count", 7);
             a.MineAnimator().SetBool("grounded", true);
             a.MineAnimator().SetLayerWeight(1, 0.25f);
             const auto first = a.Write();
             EXPECT_EQ(first.size(), WithTypes);
             EXPECT_EQ(first[0], 1);
             ASSERT_TRUE(a.Read(first));
             EXPECT_FLOAT_EQ(a.CopyAnimator().GetFloat("speed"), 2.5f);
             EXPECT_EQ(a.CopyAnimator().GetInteger("count"), 7);
             EXPECT_TRUE(a.CopyAnimator().GetBool("grounded"));
             EXPECT_FLOAT_EQ(a.CopyAnimator().GetLayerWeight(1), 0.25f);

             const auto second = a.Write();
             EXPECT_EQ(second.size(), WithTypes - 10);
             EXPECT_EQ(second[0], 0);
             EXPECT_TRUE(a.Read(second));

             // A run-time change: the count stops travelling, both ends agree through the array.
             a.mine->SetParameterSynchronized("count", CorvidAnimatorView::ParameterType::Int,
                                              Sync::Disabled);
             a.MineAnimator().SetInteger("count", 9);
             const auto third = a.Write();
             EXPECT_EQ(third.size(), WithTypes - 4);
             ASSERT_TRUE(a.Read(third));
             EXPECT_EQ(a.copy->GetParameterSynchronizeType("count"), Sync::Disabled);
             EXPECT_EQ(a.CopyAnimator().GetInteger("count"), 7);
             EXPECT_TRUE(a.Read(a.Write()));
         }},
        {"a trigger raised in two frames between sends goes once, as true",
         []
         {
             Animated a;
             a.Read(a.Write());
             a.MineAnimator().SetTrigger("jump");
             Frames(1);
             a.MineAnimator().ResetTrigger("jump");
             Frames(1);
             a.MineAnimator().SetTrigger("jump");
             Frames(1);
             a.MineAnimator().ResetTrigger("jump");
             const auto raised = a.Write();
             EXPECT_EQ(raised.back(), 1);
             EXPECT_EQ(std::count(raised.end() - 2, raised.end(), 1), 1);
             ASSERT_TRUE(a.Read(raised));
             EXPECT_TRUE(a.CopyAnimator().GetBool("jump"));
             EXPECT_EQ(a.Write().back(), 0);
         }},
        {"copies run without root motion",
         []
         {
             Animated a;
             a.MineAnimator().applyRootMotion = true;
             a.CopyAnimator().applyRootMotion = true;
             CorvidNetwork::SetOfflineMode(true);
             Frames(1);
             CorvidNetwork::SetOfflineMode(false);
             EXPECT_TRUE(a.MineAnimator().applyRootMotion);
             EXPECT_FALSE(a.CopyAnimator().applyRootMotion);
         }},
        {"without an animator the entry is only the view id",
         []
         {
             Animated a(false);
             EXPECT_TRUE(a.Write().empty());
             CorvidNetworkView* view = a.mine->corvidView();
             view->SetViewID(1001);
             const std::vector<Value>* values = CorvidNetwork::OnSerializeWrite(*view);
             ASSERT_NE(values, nullptr);
             ASSERT_EQ(values->size(), 1u);
             EXPECT_EQ((*values)[0], Value(std::int32_t{1001}));
         }},
        {"a type array of the wrong length or with an unknown type is refused whole",
         []
         {
             for (const std::vector<std::uint8_t>& types :
                  {std::vector<std::uint8_t>{1, 1, 1, 1, 1}, std::vector<std::uint8_t>{0, 0, 0, 0, 0, 3},
                   std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0}})
             {
                 Animated a;
                 MessageWriter body;
                 body.Write(true);
                 body.Write(types);
                 const std::vector<std::uint8_t> bytes(body.Bytes().begin(), body.Bytes().end());
                 EXPECT_FALSE(a.Read(bytes));
                 EXPECT_EQ(a.copy->RefusedUpdates(), 1u);
                 EXPECT_EQ(a.copy->GetLayerSynchronizeType(0), Sync::Discrete);
                 EXPECT_EQ(a.copy->GetParameterSynchronizeType("jump"), Sync::Discrete);
             }
         }},
        {"a weight that is not finite or not within 0 to 1, or a float that is not finite, is not applied",
         []
         {
             Animated a;
             a.CopyAnimator().SetLayerWeight(1, 0.5f);
             MessageWriter body;
             body.Write(false);
             body.Write(2.0f);
             body.Write(std::numeric_limits<float>::quiet_NaN());
             body.Write(std::numeric_limits<float>::infinity());
             body.Write(std::int32_t{4});
             body.Write(true);
             body.Write(false);
             EXPECT_TRUE(a.Read({body.Bytes().begin(), body.Bytes().end()}));
             EXPECT_FLOAT_EQ(a.CopyAnimator().GetLayerWeight(1), 0.5f);
             EXPECT_FLOAT_EQ(a.CopyAnimator().GetFloat("speed"), 0.0f);
             EXPECT_EQ(a.CopyAnimator().GetInteger("count"), 4);
             EXPECT_EQ(a.copy->RefusedUpdates(), 3u);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine::Runtime::Reset();
        c.run();
    }
}

} // namespace
} // namespace Corvid::Network::Testing
