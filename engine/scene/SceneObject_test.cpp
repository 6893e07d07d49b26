#include "engine/loop/EngineTest.h"
#include "engine/loop/HookRecorder.h"

#include <gmock/gmock.h>

namespace Engine
{
namespace
{
using ::testing::ElementsAre;

struct Health : Component
{
    int value = 100;
};
struct Armour : Health
{
};
struct Marker : Component
{
};

class SceneObjectTest : public EngineTest
{
};

TEST_F(SceneObjectTest, ComponentQueries)
{
    SceneObject* root = SceneObject::Create("root");
    SceneObject* child = SceneObject::Create("child");
    SceneObject* hidden = SceneObject::Create("hidden");
    child->GetTransform()->SetParent(root->GetTransform());
    hidden->GetTransform()->SetParent(child->GetTransform());
    hidden->SetActive(false);
    Armour* childArmour = child->AddComponent<Armour>();
    Health* hiddenHealth = hidden->AddComponent<Health>();

    EXPECT_EQ(root->GetComponent<Health>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Health>(), childArmour);
    EXPECT_EQ(root->GetComponentsInChildren<Health>().size(), 1u);
    EXPECT_THAT(root->GetComponentsInChildren<Health>(true), ElementsAre(childArmour, hiddenHealth));
    EXPECT_EQ(hidden->GetComponentInParent<Health>(), childArmour) << "inactive self is skipped";
    EXPECT_EQ(hidden->GetComponentInParent<Health>(true), hiddenHealth);
    EXPECT_EQ(hiddenHealth->GetComponentInParent<Armour>(true), childArmour);
    EXPECT_EQ(child->GetComponent<Transform>(), child->GetTransform());
    EXPECT_EQ(childArmour->GetTransform(), child->GetTransform());
    EXPECT_EQ(childArmour->GetName(), "child");

    Marker* m = child->GetOrAddComponent<Marker>();
    EXPECT_EQ(child->GetOrAddComponent<Marker>(), m);
    EXPECT_EQ(child->ComponentCount(), 3);
    EXPECT_EQ(child->GetComponentAt(0), child->GetTransform());

    EXPECT_THAT(Object::FindObjectsOfType<Health>(), ElementsAre(childArmour));
    EXPECT_THAT(Object::FindObjectsOfType<Health>(true), ElementsAre(childArmour, hiddenHealth));
    EXPECT_EQ(Object::FindObjectOfType<Marker>(), m);
}

TEST_F(SceneObjectTest, NamesTagsLayersAndIds)
{
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    EXPECT_NE(a->GetInstanceId(), b->GetInstanceId());
    EXPECT_EQ(a->GetTag(), "Untagged");
    b->SetTag("Player");
    EXPECT_EQ(SceneObject::FindWithTag("Player"), b);
    EXPECT_THAT(SceneObject::FindObjectsWithTag("Untagged"), ElementsAre(a));
    a->SetLayer(40);
    EXPECT_EQ(a->GetLayer(), 31);
    a->SetLayer(-3);
    EXPECT_EQ(a->GetLayer(), 0);
}

TEST_F(SceneObjectTest, HandlesCompareAndConvert)
{
    SceneObject* o = SceneObject::Create("o");
    Armour* armour = o->AddComponent<Armour>();
    Ref<Armour> a = armour;
    Ref<Health> h = a;
    Ref<Component> c = h;
    EXPECT_EQ(h.Get(), armour);
    EXPECT_TRUE(c == a.Get());
    Ref<Health> empty;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.WasAssigned());
    EXPECT_TRUE(empty == nullptr);
    Object::DestroyImmediate(o);
    EXPECT_FALSE(h);
    EXPECT_TRUE(h == nullptr);
    EXPECT_TRUE(h == empty) << "a destroyed target reads like no target";
    // Handles outlive the engine that made them.
    Runtime::Reset();
    EXPECT_FALSE(a);
}

TEST_F(SceneObjectTest, ReparentingUnderAnInactiveParentDeactivates)
{
    SceneObject* off = SceneObject::Create("off");
    off->SetActive(false);
    SceneObject* o = SceneObject::Create("o");
    o->AddComponent<HookRecorder>();
    HookLog::Take();
    o->GetTransform()->SetParent(off->GetTransform());
    EXPECT_FALSE(o->ActiveInHierarchy());
    o->GetTransform()->SetParent(nullptr);
    EXPECT_TRUE(o->ActiveInHierarchy());
    EXPECT_THAT(HookLog::Take(), ElementsAre("o:Deactivated", "o:Activated"));
}

// --- scenes ---

TEST_F(SceneObjectTest, KeepAcrossLoads)
{
    SceneRegistry& scenes = Runtime::Get().Scenes();
    std::vector<std::string> events;
    scenes.AddLoadedListener(
        [&](Scene& s, LoadSceneMode mode) {
            events.push_back("loaded " + s.Name() +
                             (mode == LoadSceneMode::Single ? " single" : " additive"));
        });
    scenes.AddUnloadedListener([&](Scene& s) { events.push_back("unloaded " + s.Name()); });

    Scene* first = scenes.BeginLoad("First", 1, LoadSceneMode::Single);
    SceneObject* kept = SceneObject::Create("kept", first);
    SceneObject* keptChild = SceneObject::Create("keptChild", first);
    keptChild->GetTransform()->SetParent(kept->GetTransform());
    Ref<SceneObject> dropped = SceneObject::Create("dropped", first);
    scenes.FinishLoad(first, LoadSceneMode::Single);
    EXPECT_EQ(scenes.GetActiveScene(), first);
    // Keeping a child keeps its whole hierarchy.
    Object::KeepAcrossLoads(keptChild->AddComponent<Marker>());
    EXPECT_EQ(kept->GetScene()->Name(), "DontDestroyOnLoad");
    EXPECT_EQ(keptChild->GetScene(), kept->GetScene());

    Scene* second = scenes.BeginLoad("Second", 2, LoadSceneMode::Single);
    scenes.FinishLoad(second, LoadSceneMode::Single);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(SceneObject::Find("kept/keptChild"), keptChild);
    EXPECT_EQ(scenes.SceneCount(), 1);
    EXPECT_EQ(scenes.GetSceneAt(0), second);
    EXPECT_EQ(scenes.GetActiveScene()->Name(), "Second");
    EXPECT_EQ(scenes.GetActiveScene()->BuildIndex(), 2);
    // The default "Untitled" scene never existed: nothing was created before the first load.
    EXPECT_THAT(events, ElementsAre("loaded First single", "unloaded First", "loaded Second single"));
    EXPECT_FALSE(scenes.UnloadScene(kept->GetScene()));
}

TEST_F(SceneObjectTest, AdditiveSceneUnloadRaisesHooksAndEvents)
{
    SceneRegistry& scenes = Runtime::Get().Scenes();
    Scene* main = scenes.CreateScene("Main");
    Scene* extra = scenes.BeginLoad("Extra", -1, LoadSceneMode::Additive);
    SceneObject* o = SceneObject::Create("inExtra", extra);
    o->AddComponent<HookRecorder>();
    scenes.FinishLoad(extra, LoadSceneMode::Additive);
    EXPECT_EQ(scenes.GetActiveScene(), main) << "an additive load does not change the active scene";
    EXPECT_EQ(SceneObject::Create("new")->GetScene(), main);
    HookLog::Take();
    std::vector<std::string> unloaded;
    scenes.AddUnloadedListener([&](Scene& s) { unloaded.push_back(s.Name()); });
    EXPECT_TRUE(scenes.UnloadScene(extra));
    EXPECT_THAT(HookLog::Take(), ElementsAre("inExtra:Deactivated", "inExtra:Destroyed"));
    EXPECT_THAT(unloaded, ElementsAre("Extra"));
    EXPECT_EQ(scenes.GetSceneByName("Extra"), nullptr);
}

TEST_F(SceneObjectTest, MovingUnderAParentInAnotherSceneMovesTheObject)
{
    SceneRegistry& scenes = Runtime::Get().Scenes();
    Scene* a = scenes.CreateScene("A");
    Scene* b = scenes.CreateScene("B");
    SceneObject* pa = SceneObject::Create("pa", a);
    SceneObject* ob = SceneObject::Create("ob", b);
    ob->GetTransform()->SetParent(pa->GetTransform());
    EXPECT_EQ(ob->GetScene(), a);
    EXPECT_EQ(b->RootCount(), 0);
    ob->GetTransform()->SetParent(nullptr);
    EXPECT_EQ(ob->GetScene(), a);
    EXPECT_THAT(a->GetRootObjects(), ElementsAre(pa, ob));
}

} // namespace
} // namespace Engine
