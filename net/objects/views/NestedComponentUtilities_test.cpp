#include "net/objects/views/NestedComponentUtilities.h"

#include <gtest/gtest.h>

#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/FacadeTestSupport.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/objects/views/NetworkExtensions.h"
#include "net/room/client/NetworkHandler.h"

namespace Corvid::Network::Testing
{
namespace
{

class NestedComponentTest : public OfflineFacadeTest
{
protected:
    static Engine::SceneObject* Child(Engine::SceneObject* parent, const char* name)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->GetTransform()->SetParent(parent->GetTransform(), false);
        return object;
    }
    static StateProbe* Probe(Engine::SceneObject* object, std::int32_t number)
    {
        auto* probe = object->AddComponent<StateProbe>();
        probe->number = number;
        return probe;
    }
    static std::vector<std::int32_t> Numbers(const std::vector<StateProbe*>& probes)
    {
        std::vector<std::int32_t> numbers;
        for (const StateProbe* probe : probes)
        {
            numbers.push_back(probe->number);
        }
        return numbers;
    }
    static std::vector<std::int32_t> Collect(Engine::SceneObject* start, bool includeInactive)
    {
        std::vector<StateProbe*> found;
        NestedComponentUtilities::GetNestedComponentsInChildren<StateProbe*, ICorvidObservable,
                                                                CorvidNetworkView>(start->GetTransform(),
                                                                                   includeInactive, found);
        return Numbers(found);
    }
};

TEST_F(NestedComponentTest, SearchIsBreadthFirstAndStopsAtANestedView)
{
    Engine::SceneObject* root = Engine::SceneObject::Create("root");
    root->AddComponent<CorvidNetworkView>();
    Probe(root, 0);
    Engine::SceneObject* first = Child(root, "first");
    Probe(first, 1);
    Probe(Child(first, "grandchild"), 3);
    Probe(Child(root, "second"), 2);
    Engine::SceneObject* nested = Child(root, "nested");
    nested->AddComponent<CorvidNetworkView>();
    Probe(nested, 4);
    Probe(Child(nested, "nested child"), 5);

    EXPECT_EQ(Collect(root, false), (std::vector<std::int32_t>{0, 1, 2, 3}));
    // The start object is searched even though it carries a view.
    EXPECT_EQ(Collect(nested, false), (std::vector<std::int32_t>{4, 5}));
}

TEST_F(NestedComponentTest, InactiveObjectsAreSkippedUnlessIncluded)
{
    Engine::SceneObject* root = Engine::SceneObject::Create("root");
    Probe(root, 0);
    Engine::SceneObject* hidden = Child(root, "hidden");
    Probe(hidden, 1);
    Probe(Child(hidden, "under hidden"), 2);
    hidden->SetActive(false);

    EXPECT_EQ(Collect(root, false), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(Collect(root, true), (std::vector<std::int32_t>{0, 1, 2}));
    root->SetActive(false);
    EXPECT_TRUE(Collect(root, false).empty());
    EXPECT_EQ(Collect(root, true), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(NestedComponentTest, ViewFindsItsObservedComponentsWithTheNestedSearch)
{
    Engine::SceneObject* root = Engine::SceneObject::Create("root");
    auto* view = root->AddComponent<CorvidNetworkView>();
    StateProbe* own = Probe(Child(root, "part"), 1);
    Engine::SceneObject* nested = Child(root, "nested");
    nested->AddComponent<CorvidNetworkView>();
    Probe(nested, 2);
    view->observableSearch = ObservableSearch::AutoFindAll;
    view->FindObservables();
    ASSERT_EQ(view->ObservedComponents.size(), 1u);
    EXPECT_EQ(view->ObservedComponents[0].Get(), own);
}

TEST_F(NestedComponentTest, ParentSearchTakesTheNearestViewAndAsksAgainWhenThereWasNone)
{
    Engine::SceneObject* root = Engine::SceneObject::Create("root");
    Engine::SceneObject* middle = Child(root, "middle");
    Engine::SceneObject* leaf = Child(middle, "leaf");
    auto* behaviour = leaf->AddComponent<RpcProbe>();
    EXPECT_EQ(behaviour->corvidView(), nullptr);

    auto* outer = root->AddComponent<CorvidNetworkView>();
    EXPECT_EQ(behaviour->corvidView(), outer);
    EXPECT_EQ(NestedComponentUtilities::GetParentComponent<CorvidNetworkView>(leaf->GetTransform()), outer);

    auto* inner = middle->AddComponent<CorvidNetworkView>();
    middle->SetActive(false);
    EXPECT_EQ(NestedComponentUtilities::GetParentComponent<CorvidNetworkView>(leaf->GetTransform()), inner);
    EXPECT_EQ(NestedComponentUtilities::GetParentComponent<StateProbe>(leaf->GetTransform()), nullptr);
}

TEST_F(NestedComponentTest, ViewsOfAnObjectAndItsDescendants)
{
    Engine::SceneObject* root = Engine::SceneObject::Create("root");
    Engine::SceneObject* child = Child(root, "child");
    auto* childView = child->AddComponent<CorvidNetworkView>();
    child->SetActive(false);
    EXPECT_EQ(NetworkExtensions::GetNetworkView(*root), nullptr);
    auto* rootView = root->AddComponent<CorvidNetworkView>();
    EXPECT_EQ(NetworkExtensions::GetNetworkView(*root), rootView);
    EXPECT_EQ(NetworkExtensions::GetNetworkViewsInChildren(*root),
              (std::vector<CorvidNetworkView*>{rootView, childView}));
}

TEST(NetworkExtensionsTest, ComparisonsAreStrictlyBelowThePrecision)
{
    using Engine::Quaternion;
    using Engine::Vector2;
    using Engine::Vector3;
    EXPECT_FALSE(NetworkExtensions::AlmostEquals(0.5f, 1.0f, 0.5f));
    EXPECT_TRUE(NetworkExtensions::AlmostEquals(0.5f, 1.0f, 0.75f));
    EXPECT_TRUE(NetworkExtensions::AlmostEquals(1.0f, 0.5f, 0.75f));

    EXPECT_FALSE(NetworkExtensions::AlmostEquals(Vector3(0, 0, 0), Vector3(0, 0.5f, 0), 0.25f));
    EXPECT_TRUE(NetworkExtensions::AlmostEquals(Vector3(0, 0, 0), Vector3(0, 0.5f, 0), 0.26f));
    EXPECT_FALSE(NetworkExtensions::AlmostEquals(Vector2(0, 0), Vector2(0.5f, 0), 0.25f));
    EXPECT_TRUE(NetworkExtensions::AlmostEquals(Vector2(0, 0), Vector2(0.5f, 0), 0.26f));

    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 30, 0);
    EXPECT_FALSE(NetworkExtensions::AlmostEquals(a, b, 15.0f));
    EXPECT_TRUE(NetworkExtensions::AlmostEquals(a, b, 25.0f));
    // Equal by the dot product: angle 0, still not below 0.
    EXPECT_TRUE(NetworkExtensions::AlmostEquals(a, a, 0.001f));
    EXPECT_FALSE(NetworkExtensions::AlmostEquals(a, a, 0.0f));
}

} // namespace
} // namespace Corvid::Network::Testing
