#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTestComponents.h"
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/services/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::AssetTests;

namespace
{
class ObjectTemplateTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterTestComponents();
        log_.Clear();
    }
    void TearDown() override
    {
        MainThreadQueue::Main().Clear();
        EngineTest::TearDown();
    }

    AssetStore store_{TestContentDir()};
    LogCapture log_;
};
} // namespace

TEST_F(ObjectTemplateTest, NestedTemplateInstantiatedTwiceGivesIndependentCopies)
{
    SceneObject* a = store_.Instantiate("templates/Crate");
    SceneObject* b = store_.Instantiate("templates/Crate");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(log_.Lines(LogKind::Error).empty()) << log_.Lines(LogKind::Error).front();
    EXPECT_NE(a, b);

    for (SceneObject* copy : {a, b})
    {
        EXPECT_EQ(copy->GetName(), "Crate(Clone)");
        EXPECT_EQ(copy->GetTag(), "Gear");
        EXPECT_EQ(copy->GetLayer(), 9);
        EXPECT_TRUE(copy->ActiveInHierarchy());
        Transform* t = copy->GetTransform();
        ASSERT_EQ(t->ChildCount(), 2);
        // Only the root takes the copy suffix.
        EXPECT_EQ(t->GetChild(0)->GetName(), "Lid");
        EXPECT_EQ(t->GetChild(1)->GetName(), "Base");
        Transform* hinge = t->Find("Lid/Hinge");
        ASSERT_NE(hinge, nullptr);
        EXPECT_FALSE(hinge->GetSceneObject()->ActiveSelf());
        EXPECT_NEAR(t->Position().x, 1.0f, 1e-6f);
        // Euler(0, 90, 0) turns forward to right.
        EXPECT_NEAR(t->Forward().x, 1.0f, 1e-5f);
        EXPECT_NEAR(t->GetChild(0)->Position().y, 1.0f, 1e-6f);

        auto* spinner = copy->GetComponent<TestSpinner>();
        ASSERT_NE(spinner, nullptr);
        EXPECT_EQ(spinner->speed, 2.5f);
        EXPECT_EQ(spinner->axis.y, 1.0f);
        EXPECT_EQ(spinner->mode, SpinMode::Fast);
        EXPECT_EQ(spinner->waypoints.size(), 2u);
        EXPECT_EQ(spinner->names, (std::vector<std::string>{"a", "b"}));
        // Fields were set before OnCreated ran.
        EXPECT_EQ(spinner->speedAtCreation, 2.5f);
        EXPECT_TRUE(spinner->pivotSetAtCreation);
        // References point inside the same copy, with the object/component conversions.
        EXPECT_EQ(spinner->pivot.Get(), hinge);
        EXPECT_EQ(spinner->lid.Get(), t->GetChild(0)->GetSceneObject());
        auto* marker = hinge->GetSceneObject()->GetComponent<TestMarker>();
        EXPECT_EQ(spinner->marker.Get(), marker);
        EXPECT_EQ(marker->label, "hinge");
        // The marker sits on an inactive object: its OnCreated waits for activation.
        EXPECT_EQ(marker->created, 0);
    }

    // Changing one copy leaves the other alone.
    a->GetComponent<TestSpinner>()->speed = 9.0f;
    a->GetTransform()->Find("Lid")->SetLocalPosition({5, 5, 5});
    EXPECT_EQ(b->GetComponent<TestSpinner>()->speed, 2.5f);
    EXPECT_NEAR(b->GetTransform()->Find("Lid")->LocalPosition().x, 0.0f, 1e-6f);
    Object::DestroyImmediate(a);
    EXPECT_TRUE(b->GetComponent<TestSpinner>()->pivot);
}

TEST_F(ObjectTemplateTest, PoseAndParentRules)
{
    SceneObject* holder = SceneObject::Create("Holder");
    holder->GetTransform()->SetPosition({10, 0, 0});

    SceneObject* local = store_.Instantiate("templates/Crate", holder->GetTransform(), false);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->GetTransform()->GetParent(), holder->GetTransform());
    EXPECT_NEAR(local->GetTransform()->Position().x, 11.0f, 1e-5f);

    SceneObject* world = store_.Instantiate("templates/Crate", holder->GetTransform(), true);
    ASSERT_NE(world, nullptr);
    EXPECT_NEAR(world->GetTransform()->Position().x, 1.0f, 1e-5f);

    SceneObject* placed = store_.Instantiate("templates/Crate", Vector3{0, 3, 0}, Quaternion::Identity(),
                                             holder->GetTransform());
    ASSERT_NE(placed, nullptr);
    EXPECT_NEAR(placed->GetTransform()->Position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(placed->GetTransform()->Forward().z, 1.0f, 1e-5f);

    // Under an inactive parent nothing is created yet, and activation later runs OnCreated once.
    holder->SetActive(false);
    SceneObject* dormant = store_.Instantiate("templates/Crate", holder->GetTransform());
    auto* spinner = dormant->GetComponent<TestSpinner>();
    EXPECT_EQ(spinner->speedAtCreation, -1.0f);
    holder->SetActive(true);
    EXPECT_EQ(spinner->speedAtCreation, 2.5f);
}

TEST_F(ObjectTemplateTest, BadTemplatesAreErrorsAndLeaveNothingBehind)
{
    struct Case
    {
        const char* address;
        const char* message;
    };
    const Case cases[] = {
        {"templates/BadField",
         "templates/BadField.json: root.children[0].components[0].fields.speed: expected a number"},
        {"templates/BadRef",
         "templates/BadRef.json: root.components[0].fields.pivot: no object or component with local id 77"},
        {"templates/BadType",
         "templates/BadType.json: root.components[0].type: unknown component type \"NoSuchComponent\""},
        {"templates/NotATemplate", "templates/NotATemplate.json: a template file is an object"},
        {"templates/Missing", "templates/Missing: no such template"},
    };
    const int before = Runtime::Get().ObjectCount();
    for (const Case& c : cases)
    {
        log_.Clear();
        EXPECT_EQ(store_.Instantiate(c.address), nullptr) << c.address;
        ASSERT_FALSE(log_.Lines(LogKind::Error).empty()) << c.address;
        EXPECT_NE(log_.Lines(LogKind::Error)[0].find(c.message), std::string::npos)
            << log_.Lines(LogKind::Error)[0];
        EXPECT_EQ(Runtime::Get().ObjectCount(), before) << c.address;
    }
    Frames(1);
    EXPECT_EQ(Runtime::Get().ObjectCount(), before);
}

TEST_F(ObjectTemplateTest, AsyncInstantiateCompletesInALaterFrame)
{
    std::vector<SceneObject*> got;
    auto op = store_.InstantiateAsync("templates/Crate", [&](SceneObject* o) { got.push_back(o); });
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(got.empty());
    Frames(1);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0]->GetName(), "Crate(Clone)");

    // A parent destroyed before the step makes it fail with null.
    SceneObject* parent = SceneObject::Create("Parent");
    auto failed = store_.InstantiateAsync(
        "templates/Crate", [&](SceneObject* o) { got.push_back(o); }, Vector3::Zero(), Quaternion::Identity(),
        parent->GetTransform());
    Object::DestroyImmediate(parent);
    failed->Wait();
    EXPECT_FALSE(failed->Succeeded());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], nullptr);
}

TEST_F(ObjectTemplateTest, ReleaseInstanceDestroysAndDropsTheTemplate)
{
    SceneObject* a = store_.Instantiate("templates/Crate");
    SceneObject* b = store_.Instantiate("templates/Crate");
    EXPECT_EQ(store_.CachedCount(), 1u);
    SceneObject* stranger = SceneObject::Create("Stranger");
    EXPECT_FALSE(store_.ReleaseInstance(stranger));

    Ref<SceneObject> ra(a);
    EXPECT_TRUE(store_.ReleaseInstance(a));
    EXPECT_FALSE(store_.ReleaseInstance(a));
    Frames(1);
    EXPECT_FALSE(ra);
    EXPECT_EQ(store_.CachedCount(), 1u);
    EXPECT_TRUE(store_.ReleaseInstance(b));
    EXPECT_EQ(store_.CachedCount(), 0u);
}
