// The obstacle group spawners, the advancing wall, the ghost flyer and the medal counters of the survive
// levels.
#include "gear/core/AnimEvents.h"
#include "gear/modes/survive/ForwardDoor.h"
#include "gear/modes/survive/GhostFlyToDoor.h"
#include "gear/modes/survive/ObstacleSpawners.h"
#include "gear/modes/survive/SurviveMedals.h"
#include "gear/modes/survive/SurviveTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// The scene has to be built by Spawner() before anything else is used: it fills `root`, which
// Carriers() dereferences without a check.
class ObstacleSpawnerTest : public SurviveTest
{
protected:
    // Each inner list becomes one entry of the gate and its names are equally weighted choices
    // within it, so {{"group1"}, {"group3"}} is two entries with one choice each, while {{"a",
    // "b"}} would be one entry drawn between two.
    ObstacleDevelop* Spawner(const std::vector<std::vector<const char*>>& entries)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("gate");
        // The object stays inactive until the groups, the carrier key, the block root and both
        // intervals are set, so the spawner never runs with half of its settings.
        object->SetActive(false);
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(600);
        auto* groups = object->AddComponent<ObstacleGroup>();
        for (const auto& entry : entries)
        {
            ObstacleGroup1 choices;
            for (const char* name : entry)
                choices.group.push_back({SurviveKey(name), 1});
            groups->groups.push_back(choices);
        }
        root = Engine::SceneObject::Create("BlockRoot");
        auto* spawner = object->AddComponent<ObstacleDevelop>();
        spawner->creatObj = SurviveKey("carrier");
        spawner->blockRoot = Engine::Ref<Engine::Transform>(root->GetTransform());
        spawner->Interval = 0.5f;
        spawner->initInterval = 0.5f;
        object->SetActive(true);
        // One step passes between activation and the game start; the tests expect the first group
        // to be present as soon as this helper returns.
        Steps(1);
        GameStart();
        return spawner;
    }
    int Carriers() const { return root->GetTransform()->ChildCount(); }

    Engine::SceneObject* root = nullptr;
    CallLog calls;
};

TEST_F(ObstacleSpawnerTest, EqualWeightsMapTheDrawsAndEmptyWeightsGiveTheFirstEntry)
{
    // With a total weight of 2 the draw 1 gives index 1 and the draw 2 gives index 0, so the
    // larger draw belongs to the earlier entry.
    const std::vector<ObstacleGroup2> even{{"a", 1}, {"b", 1}};
    EXPECT_EQ(ObstacleForDraw(even, 1), 1);
    EXPECT_EQ(ObstacleForDraw(even, 2), 0);
    // Index 0 is also the answer when nothing can be drawn. For the empty list it names no
    // element, so the result alone does not prove that a choice exists; the logged error tells the
    // cases apart.
    EXPECT_EQ(RandomObstacle({{"a", 0}, {"b", 0}}), 0);
    EXPECT_EQ(RandomObstacle({}), 0);
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error, "no choice with weight"));
}

TEST_F(ObstacleSpawnerTest, AThreeBlockGroupFeedsThreeCarriersAndGoes)
{
    Flow<SurviveFlowDouble>(GameState::Gaming);
    ObstacleDevelop* spawner = Spawner({{"group3"}});
    Engine::SceneObject* group = spawner->go.Get();
    ASSERT_NE(group, nullptr);
    // The Ref shows whether the group still exists once the last block has left it. The raw
    // pointer may be dereferenced only while this Ref is set, which the short-circuit in the later
    // check relies on.
    const Engine::Ref<Engine::SceneObject> groupAlive(group);
    EXPECT_EQ(spawner->childCount, 3);
    // A group waits far below the course while its blocks are handed out one at a time.
    EXPECT_FLOAT_EQ(group->GetTransform()->Position().y, -1000.0f);
    // Each wait overshoots the interval in force by 0.05 s: 0.55 for 0.5, then 1.05 for 1.0 and
    // 2.05 for 2.0. That is enough for one more carrier and too short for a second.
    Seconds(0.55f);
    ASSERT_EQ(Carriers(), 1);
    Engine::Transform* first = root->GetTransform()->GetChild(0);
    // The block has changed parents: it now hangs under the carrier's "Object" child instead of
    // the group.
    Engine::Transform* block = first->Find("Object")->GetChild(0);
    EXPECT_EQ(block->GetSceneObject()->GetName(), "Spikes");
    EXPECT_TRUE(block->GetSceneObject()->GetComponent<Engine::BoxCollider>()->Enabled());
    EXPECT_FLOAT_EQ(spawner->Interval, 1.0f) << "the block's own interval";
    EXPECT_FLOAT_EQ(first->GetSceneObject()->GetComponent<AnimEvents>()->fastMoveSpeed, 4.0f)
        << "a fast block";
    Seconds(1.05f);
    EXPECT_EQ(Carriers(), 2);
    EXPECT_FLOAT_EQ(spawner->Interval, 2.0f);
    Seconds(2.05f);
    EXPECT_EQ(Carriers(), 3);
    EXPECT_FLOAT_EQ(spawner->Interval, 0.5f) << "the last block waits the initial interval";
    EXPECT_TRUE(!groupAlive || !group->ActiveSelf()) << "the emptied group is removed";
    // One call for each block of the group, none for the group itself.
    EXPECT_EQ(calls.Count("RPCCreat"), 3);
    Steps(2);
    EXPECT_NE(spawner->go.Get(), nullptr);
    EXPECT_NE(spawner->go.Get(), group) << "the next group follows";
}

TEST_F(ObstacleSpawnerTest, TwoEntriesAlternate)
{
    Flow<SurviveFlowDouble>(GameState::Gaming);
    ObstacleDevelop* spawner = Spawner({{"group1"}, {"group3"}});
    // The first group is already chosen when Spawner() returns, so the list starts with it and the
    // loop has three more names to collect.
    std::vector<std::string> names{spawner->currentGroupName};
    for (int i = 0; i < 300 && names.size() < 4; ++i)
    {
        Steps(1);
        // A step without a group is recorded too, so a gap that keeps the old name would show up
        // as a repeated entry and break the expected order.
        if (spawner->currentGroupName != names.back() || spawner->go.Get() == nullptr)
            names.push_back(spawner->currentGroupName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{SurviveKey("group1"), SurviveKey("group3"),
                                               SurviveKey("group1"), SurviveKey("group3")}));
}

class ForwardDoorTest : public SurviveTest
{
};

TEST_F(ForwardDoorTest, TheWallAdvancesAlikeAtThirtyAndSixtyFramesPerSecond)
{
    Flow<SurviveFlowDouble>(GameState::Gaming);
    // Each rate gets a wall of its own, three frames to start and then exactly `rate` frames,
    // which is one second either way: 30 frames of 1/30 s or 60 of 1/60 s. A distance that
    // depended on the number of frames would differ between the two passes.
    for (const int rate : {30, 60})
    {
        auto* wall = MakeGear<Level09_ForwardDoor>("Wall");
        wall->aSpeed = 2.0f;
        wall->bSpeed = 0.01f;
        Frames(3, 1.0f / static_cast<float>(rate));
        ASSERT_TRUE(wall->HasStarted());
        // Measured from after the start, so whatever the wall covered in the three warm-up frames,
        // which last longer at 30 than at 60, does not count.
        const float from = wall->GetTransform()->Position().z;
        Frames(rate, 1.0f / static_cast<float>(rate));
        EXPECT_NEAR(wall->GetTransform()->Position().z - from, 2.6f, 1e-3f) << rate;
        // Removed at once, so the wall of the first rate is gone before the second is made.
        Engine::Object::DestroyImmediate(wall->GetSceneObject());
    }
}

class GhostFlyToDoorTest : public SurviveTest
{
protected:
    // Remembers the new object in `ghost`. That Ref reads null once the object is destroyed, which
    // is how the tests see that the ghost has left. The view id is the same for each ghost, so a
    // test makes a second one only after the first is gone.
    GhostFlyToDoor* Ghost(Vector3 at)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Ghost");
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(700);
        object->GetTransform()->SetPosition(at);
        ghost = object;
        return object->AddComponent<GhostFlyToDoor>();
    }
    Engine::Ref<Engine::SceneObject> ghost;
};

// Each call covers a growing share of the way to the point 10 units above the door; the ghost leaves
// the network once it is within 2 units of it, and later calls do nothing.
TEST_F(GhostFlyToDoorTest, TheGhostFliesToThePointAboveTheDoorAndLeavesTheNetworkThere)
{
    Engine::SceneObject* door = Engine::SceneObject::Create("Door");
    door->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, 40.0f));
    const Vector3 target(0.0f, 10.0f, 40.0f);
    GhostFlyToDoor* flyer = Ghost(Vector3(0.0f, 0.0f, 0.0f));

    // The way from the origin to (0, 10, 40) times 0.05 is (0, 0.5, 2), the position expected
    // below.
    flyer->FlyToDoor(door);
    EXPECT_NEAR(Vector3::Distance(ghost->GetTransform()->Position(), Vector3(0.0f, 0.5f, 2.0f)), 0.0f, 1e-4f)
        << "5 % of the way";
    // The share has already been raised for the next call: 0.05 was used, 0.051 is stored.
    EXPECT_NEAR(flyer->p, 0.051f, 1e-6f);
    float last = Vector3::Distance(ghost->GetTransform()->Position(), target);
    int calls = 1;
    // The limit of 200 calls ends the loop for a ghost that never arrives; the assertion after it
    // then reports the count.
    while (!flyer->OpenDoor() && calls < 200)
    {
        flyer->FlyToDoor(door);
        ++calls;
        // The call that arrives must skip the checks below, since its distance is under
        // kArrivalDistance and the lower bound would fail.
        if (flyer->OpenDoor())
            break;
        const float now = Vector3::Distance(ghost->GetTransform()->Position(), target);
        ASSERT_LT(now, last) << "closer with every call";
        ASSERT_GE(now, GhostFlyToDoor::kArrivalDistance);
        last = now;
    }
    ASSERT_TRUE(flyer->OpenDoor()) << calls;
    // The component can still be read here because no step has run since the arrival; the object
    // is gone only after the next one.
    EXPECT_LT(Vector3::Distance(flyer->GetTransform()->Position(), target), GhostFlyToDoor::kArrivalDistance);
    const float p = flyer->p;
    flyer->FlyToDoor(door);
    EXPECT_EQ(flyer->p, p) << "an arrived ghost stays put";
    Steps(1);
    EXPECT_EQ(ghost.Get(), nullptr) << "removed from the network";
}

TEST_F(GhostFlyToDoorTest, AGhostAlreadyNearThePointAboveTheDoorLeavesOnTheFirstCall)
{
    Engine::SceneObject* door = Engine::SceneObject::Create("Door");
    door->GetTransform()->SetPosition(Vector3(5.0f, 0.0f, 5.0f));
    // The point above the door is (5, 10, 5), so the ghost starts 1.5 units from it, inside the
    // arrival distance of 2.
    GhostFlyToDoor* flyer = Ghost(Vector3(5.0f, 11.5f, 5.0f));
    flyer->FlyToDoor(door);
    EXPECT_TRUE(flyer->OpenDoor());
    // An arrived ghost accepts a null door as well.
    flyer->FlyToDoor(nullptr);
    Steps(1);
    EXPECT_EQ(ghost.Get(), nullptr);

    GhostFlyToDoor* doorless = Ghost(Vector3(0.0f, 0.0f, 0.0f));
    doorless->FlyToDoor(nullptr);
    EXPECT_FALSE(doorless->OpenDoor());
    EXPECT_EQ(doorless->GetTransform()->Position(), Vector3(0.0f, 0.0f, 0.0f)) << "no door, no flight";
}

class SurviveMedalTest : public SurviveTest
{
protected:
    // The table is loaded before any counting because the thresholds are read from it. Creating
    // the two components is enough to publish them, as their constructors set the instances.
    void SetUp() override
    {
        SurviveTest::SetUp();
        LoadMedalTable();
        statistics = Engine::SceneObject::Create("Statistics")->AddComponent<NumberOfStatistics>();
        collisions = Engine::SceneObject::Create("Collisions")->AddComponent<ObstacleLevel22>();
    }
    // Counts occurrences instead of testing for presence, so a medal awarded twice is noticed.
    static int Count(const std::vector<uint32_t>& medals, uint32_t id)
    {
        return static_cast<int>(std::count(medals.begin(), medals.end(), id));
    }

    NumberOfStatistics* statistics = nullptr;
    ObstacleLevel22* collisions = nullptr;
};

TEST_F(SurviveMedalTest, TheThirdPassAwardsTheDoorMedalAndTheFourthNothing)
{
    // Rows are numbered from 0 and medals from 1, so row 16 belongs to medal 17. The expectations
    // below hold only for a threshold of 3.
    ASSERT_EQ(FloorGear::MedalConfigValue(16), 3);
    EXPECT_EQ(INumberOfStatistics::Instance(), statistics);
    GearCharacter a = Racer("A", Who::Remote, 11);
    PlayerBase& player = *a.object->GetComponent<PlayerBase>();
    // The number of medals held after the first, second, third and fourth pass.
    const int expected[] = {0, 0, 1, 1};
    for (const int medals : expected)
    {
        statistics->PeoplePassSingleWayDoor(player);
        EXPECT_EQ(Count(Medals(a), NumberOfStatistics::kPassMedal), medals) << statistics->Passes(player);
    }
}

TEST_F(SurviveMedalTest, TheFirstPassStreakBelongsToTheLastFirstPasser)
{
    GearCharacter a = Racer("A", Who::Remote, 11);
    GearCharacter b = Racer("B", Who::Remote, 12);
    PlayerBase& pa = *a.object->GetComponent<PlayerBase>();
    PlayerBase& pb = *b.object->GetComponent<PlayerBase>();
    // A reaches 2, B's pass discards that streak and starts at 1, and A then begins again at 1
    // instead of going on to 3.
    const std::pair<PlayerBase*, int32_t> passes[] = {{&pa, 1}, {&pa, 2}, {&pb, 1}, {&pa, 1}};
    for (const auto& [who, streak] : passes)
    {
        statistics->FirstPass(*who);
        EXPECT_EQ(statistics->FirstPasses(*who), streak);
    }
    EXPECT_EQ(statistics->FirstPasses(pb), 0);
}

TEST_F(SurviveMedalTest, TheCollisionMedalGoesToTheFirstOfTheHighestCounts)
{
    GearCharacter a = Racer("A", Who::Remote, 11);
    GearCharacter b = Racer("B", Who::Remote, 12);
    GearCharacter c = Racer("C", Who::Remote, 13);
    collisions->FindMinNumber();
    EXPECT_TRUE(Medals(a).empty()) << "nothing counted, nothing awarded";
    // B replaces A because 7 is more than 5; C only equals B and so does not replace it.
    const std::pair<GearCharacter*, int> counts[] = {{&a, 5}, {&b, 7}, {&c, 7}};
    for (const auto& [who, n] : counts)
        for (int i = 0; i < n; ++i)
            collisions->AddNumOfCollision(*who->object->GetComponent<PlayerBase>());
    collisions->FindMinNumber();
    EXPECT_EQ(Count(Medals(a), ObstacleLevel22::kCollisionMedal), 0);
    EXPECT_EQ(Count(Medals(b), ObstacleLevel22::kCollisionMedal), 1);
    EXPECT_EQ(Count(Medals(c), ObstacleLevel22::kCollisionMedal), 0);
}

TEST_F(SurviveMedalTest, AMissingConfigurationRowAwardsNothing)
{
    // Empties the table that SetUp loaded. Three passes would otherwise earn the medal, so the
    // missing row is the one thing that holds it back.
    PlayerMedal::ResetMedalConfigurations();
    GearCharacter a = Racer("A", Who::Remote, 11);
    PlayerBase& player = *a.object->GetComponent<PlayerBase>();
    for (int i = 0; i < 3; ++i)
        statistics->PeoplePassSingleWayDoor(player);
    EXPECT_TRUE(Medals(a).empty());
    EXPECT_TRUE(log.Contains(Engine::LogKind::Warning, "no configuration row for medal 17"));
}

} // namespace
} // namespace Wobbly::Testing
