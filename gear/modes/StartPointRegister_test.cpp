/*
 * Exercises the start markers through real scene objects: a marker is built inactive, given its
 * group or side, then activated, which runs OnCreated and files it. The tests then draw points and
 * compare the names of the objects they sit on. Because the lists and positions are static, the
 * fixture resets them before and after each test. Only the first test builds a network manager;
 * the rest run without one.
 */
#include "gear/modes/StartPointRegister.h"

#include "engine/loop/EngineTest.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{

using Corvid::Network::CorvidNetworkManager;

class StartPointRegisterTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        StartPointRegister_Pearl::ResetForProcess();
        StartPointRegister_team::ResetForProcess();
    }
    void TearDown() override
    {
        // Null in the tests that never called Manager().
        if (manager != nullptr)
            manager->Dispose();
        StartPointRegister_Pearl::ResetForProcess();
        StartPointRegister_team::ResetForProcess();
        EngineTest::TearDown();
    }

    CorvidNetworkManager* Manager()
    {
        manager = Engine::SceneObject::Create("Network")->AddComponent<CorvidNetworkManager>();
        // Has to be done before a marker is activated, because OnCreated looks for the manager
        // just once and does not register later.
        manager->Init();
        return manager;
    }
    // A marker under `parent` (its sibling index is its place there).
    template <class R> static R* Marker(Engine::Transform* parent, const char* name)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        // Inactive while the component is added, so that OnCreated waits until the caller has set
        // the fields it reads, such as groupIndex or team. Added to an active object, a Pearl
        // marker would be filed under its default group 0.
        object->SetActive(false);
        if (parent != nullptr)
            object->GetTransform()->SetParent(parent, false);
        R* marker = object->AddComponent<R>();
        return marker;
    }
    static StartPointRegister_Pearl* Pearl(int32_t group, const char* name)
    {
        StartPointRegister_Pearl* marker = Marker<StartPointRegister_Pearl>(nullptr, name);
        marker->groupIndex = group;
        marker->GetSceneObject()->SetActive(true);
        return marker;
    }
    static StartPointRegister_team* Side(HuntTeam team, const char* name)
    {
        StartPointRegister_team* marker = Marker<StartPointRegister_team>(nullptr, name);
        marker->team = team;
        marker->GetSceneObject()->SetActive(true);
        return marker;
    }
    static std::string NameOf(const Engine::Transform* point)
    {
        // A null point becomes "none", so a failed draw shows up as a readable mismatch instead of
        // a crash.
        return point != nullptr ? point->GetSceneObject()->GetName() : "none";
    }

    CorvidNetworkManager* manager = nullptr;
};

TEST_F(StartPointRegisterTest, MarkersJoinTheNetworkManagerInSiblingOrderAndLeaveItWhenDestroyed)
{
    Manager();
    Engine::Transform* root = Engine::SceneObject::Create("StartPoints")->GetTransform();
    auto* first = Marker<StartPointRegister>(root, "P0");
    auto* second = Marker<StartPointRegister>(root, "P1");
    auto* third = Marker<StartPointRegister>(root, "P2");
    // Created out of order: the manager keeps them by their place among the siblings.
    third->GetSceneObject()->SetActive(true);
    first->GetSceneObject()->SetActive(true);
    second->GetSceneObject()->SetActive(true);
    ASSERT_EQ(manager->startPositions.size(), 3u);
    EXPECT_EQ(NameOf(manager->GetStartPosition(0)), "P0");
    EXPECT_EQ(NameOf(manager->GetStartPosition(2)), "P2");

    // P1 goes, so P2 moves from position 2 to position 1.
    Engine::Object::DestroyImmediate(second->GetSceneObject());
    ASSERT_EQ(manager->startPositions.size(), 2u);
    EXPECT_EQ(NameOf(manager->GetStartPosition(1)), "P2");
}

TEST_F(StartPointRegisterTest, WithoutANetworkManagerAMarkerIsOnlyASavePointMarker)
{
    auto* marker = Marker<StartPointRegister>(nullptr, "P0");
    marker->isReplacable = true;
    marker->GetSceneObject()->SetActive(true);
    const IStartPointRegister* seen = marker->GetSceneObject()->GetComponent<IStartPointRegister>();
    ASSERT_NE(seen, nullptr) << "the respawn code finds it by its interface";
    EXPECT_TRUE(seen->IsReplacable());
    // Destroying it also takes OnDestroyed through its path without a manager.
    Engine::Object::DestroyImmediate(marker->GetSceneObject());
}

TEST_F(StartPointRegisterTest, ThreeMarkersOfAGroupComeRoundRobinFromTheFirst)
{
    Pearl(1, "A");
    // Registered between A and B, yet it must not show up in group 1's rotation or shift it.
    Pearl(0, "Other");
    Pearl(1, "B");
    Pearl(1, "C");
    std::vector<std::string> handed;
    for (int i = 0; i < 5; ++i)
        handed.push_back(NameOf(StartPointRegister_Pearl::GetPoint(1)));
    // The position runs 0, 1, 2 and then (2 + 1) mod 3 = 0, 1.
    EXPECT_EQ(handed, (std::vector<std::string>{"A", "B", "C", "A", "B"}));
    EXPECT_EQ(NameOf(StartPointRegister_Pearl::GetPoint(0)), "Other");
}

TEST_F(StartPointRegisterTest, AnEmptyOrUnknownGroupGivesNoneAndLeavesItsPositionAlone)
{
    // Group 2 is valid but still empty; 4 and -1 lie just outside the range on either side.
    EXPECT_EQ(StartPointRegister_Pearl::GetPoint(2), nullptr);
    EXPECT_EQ(StartPointRegister_Pearl::GetPoint(4), nullptr);
    EXPECT_EQ(StartPointRegister_Pearl::GetPoint(-1), nullptr);
    Pearl(-1, "Outside");
    Pearl(4, "Beyond");
    EXPECT_EQ(StartPointRegister_Pearl::GetPoint(-1), nullptr) << "markers of other values join no list";
    Pearl(2, "A");
    Pearl(2, "B");
    // Had the empty draw moved the position from -1 to 0, this one would give B.
    EXPECT_EQ(NameOf(StartPointRegister_Pearl::GetPoint(2)), "A") << "the empty calls moved nothing";
}

TEST_F(StartPointRegisterTest, TheGroupListsEmptyWhenAMarkerGoesAndTheRotationGoesOnInTheNextLevel)
{
    StartPointRegister_Pearl* a = Pearl(3, "A");
    Pearl(3, "B");
    Pearl(3, "C");
    EXPECT_EQ(NameOf(StartPointRegister_Pearl::GetPoint(3)), "A");
    EXPECT_EQ(NameOf(StartPointRegister_Pearl::GetPoint(3)), "B");
    // A's removal empties group 3 even though B and C still exist; the position stays at 1, where
    // the draw of B left it.
    Engine::Object::DestroyImmediate(a->GetSceneObject());
    EXPECT_EQ(StartPointRegister_Pearl::GetPoint(3), nullptr) << "every list emptied";
    // The next level's two markers: the stored position 1 moves on to (1 + 1) mod 2.
    Pearl(3, "D");
    Pearl(3, "E");
    EXPECT_EQ(NameOf(StartPointRegister_Pearl::GetPoint(3)), "D");
    EXPECT_EQ(NameOf(StartPointRegister_Pearl::GetPoint(3)), "E");
}

TEST_F(StartPointRegisterTest, TheTwoSidesRotateIndependentlyAndRestartWithEachNewMarker)
{
    Side(HuntTeam::human, "H0");
    Side(HuntTeam::ghost, "G0");
    Side(HuntTeam::human, "H1");
    EXPECT_EQ(NameOf(StartPointRegister_team::GetPoint(HuntTeam::human)), "H0");
    EXPECT_EQ(NameOf(StartPointRegister_team::GetPoint(HuntTeam::ghost)), "G0");
    EXPECT_EQ(NameOf(StartPointRegister_team::GetPoint(HuntTeam::human)), "H1");
    // One ghost marker: position 1 is past the end and goes back to 0, so G0 comes again.
    EXPECT_EQ(NameOf(StartPointRegister_team::GetPoint(HuntTeam::ghost)), "G0");
    EXPECT_EQ(NameOf(StartPointRegister_team::GetPoint(HuntTeam::human)), "H0");
    // The human position stands at 0 here, so without the restart the next human draw would be H1.
    Side(HuntTeam::ghost, "G1");
    EXPECT_EQ(NameOf(StartPointRegister_team::GetPoint(HuntTeam::human)), "H0") << "restarted";
    EXPECT_EQ(StartPointRegister_team::GetPoint(static_cast<HuntTeam>(2)), nullptr);
}

} // namespace
} // namespace Wobbly
