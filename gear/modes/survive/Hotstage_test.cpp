// The survive stage chain and the layout of a created stage on an offline server.
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "gear/core/CorvidGearTriggerArea.h"
#include "gear/modes/survive/SurviveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Tests drive Hotstage objects in two ways. Those about the chain call Begin, which puts the flow
// at count-down and steps the simulation until the start stage has a successor, then use Enter to
// send a character on so that the chain grows. Those about a single rule build one stage by hand,
// set its fields and call CalculatePosition, CreateBlock, RandomStage or CreateNextStage directly.
// Results are read from stage fields, child transforms, physics and navigation queries, the
// message log and the count of recorded calls.
class HotstageTest : public SurviveTest
{
protected:
    // The start stage at count-down, laid out with its first created stage.
    Hotstage* Begin(const std::vector<std::pair<const char*, float>>& entries, int32_t stageSum = 3)
    {
        // The flow must be counting down before the steps run: the start gate opens in that state,
        // and the first created stage is expected once these steps are done.
        flow = Flow<SurviveFlowDouble>(GameState::Counting);
        Hotstage* start = StartStage(entries, stageSum);
        Steps(3);
        return start;
    }
    // Cuts the object name at its first bracket, so "SurviveStageObstacle(Clone)" gives
    // "SurviveStageObstacle". A name without a bracket comes back whole, because find then returns
    // npos.
    static std::string TemplateOf(const Hotstage& stage)
    {
        const std::string& name = stage.GetSceneObject()->GetName();
        return name.substr(0, name.find('('));
    }

    // Null until a test installs a flow, through Begin or directly.
    SurviveFlowDouble* flow = nullptr;
    // Counts calls by name as a running total over the whole test, so expected counts include the
    // calls of earlier steps.
    CallLog calls;
};

// Three entries and a stage sum of 3 let the whole chain be walked, from the start stage at index
// 0 to the closing piece after stage 3. Entering stage n creates stage n + 2, so one finished
// stage always lies between the leader and the end of the chain.
TEST_F(HotstageTest, TheChainTakesTheListInOrderAndGrowsOneStageAheadOfTheLeader)
{
    Hotstage* start = Begin({{"stage_obstacle", 1}, {"stage_electric", 1}, {"stage_obstacle", 1}});
    Hotstage* first = start->NextStage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->StageIndex(), 1);
    EXPECT_EQ(TemplateOf(*first), "SurviveStageObstacle");
    // A stage is 39 long, so successive stages begin at z 39 and 78.
    EXPECT_TRUE(Near(first->GetTransform()->Position(), {0, 0, 39})) << "created at the start stage's end";
    EXPECT_EQ(first->NextStage(), nullptr) << "a created stage waits for the leader";
    EXPECT_EQ(calls.Count("RpcOpenDoorClient"), 1) << "the start gate opened at the count-down";

    Enter(*start);
    Steps(2);
    Hotstage* second = first->NextStage();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->StageIndex(), 2);
    EXPECT_EQ(TemplateOf(*second), "SurviveStageElectric");
    EXPECT_TRUE(Near(second->GetTransform()->Position(), {0, 0, 78}));
    EXPECT_EQ(calls.Count("RpcOpenDoorClient"), 2) << "the first stage's gate opened";

    // Entering the start stage a second time must not grow the chain again, as its entry has
    // already been used.
    Enter(*start);
    Steps(2);
    EXPECT_EQ(second->NextStage(), nullptr) << "a later entry does nothing";

    Enter(*first);
    Steps(2);
    Hotstage* third = second->NextStage();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->StageIndex(), 3);
    EXPECT_EQ(TemplateOf(*third), "SurviveStageObstacle");

    Enter(*second);
    Steps(2);
    // The flag is set although no successor exists: at the end of the chain it means that this
    // step is finished, not that a stage was made.
    EXPECT_TRUE(third->nextStageCreated);
    EXPECT_EQ(third->NextStage(), nullptr) << "the last stage closes the chain";
    Engine::SceneObject* closing = Engine::SceneObject::Find("SurviveClosing(Clone)");
    ASSERT_NE(closing, nullptr);
    EXPECT_TRUE(Near(closing->GetTransform()->Position(), third->endPoint));
    // The closing piece begins where the last stage ends, and there the door's PR_root is expected
    // to be switched off.
    EXPECT_FALSE(third->Door()->GetTransform()->Find("PR_root")->GetSceneObject()->ActiveSelf());
    // Four gates in all: the start stage's and those of stages 1, 2 and 3.
    EXPECT_EQ(calls.Count("RpcOpenDoorClient"), 4) << "the last stage's gate opened all the same";

    // Counted before the last entry, so that a stage created anywhere in the scene would show, not
    // just one linked to the third.
    const size_t before = Engine::Object::FindObjectsOfType<Hotstage>(true).size();
    Enter(*third);
    Steps(2);
    EXPECT_EQ(Engine::Object::FindObjectsOfType<Hotstage>(true).size(), before) << "nothing after the end";
}

TEST_F(HotstageTest, TheFirstCharacterThroughTheDoorsTriggerGrowsTheChain)
{
    Hotstage* start = Begin({{"stage_obstacle", 1}, {"stage_obstacle", 1}});
    Hotstage* first = start->NextStage();
    ASSERT_NE(first, nullptr);
    GearCharacter runner = Member("Runner", 0, 1, Who::Bot, start->endPoint);
    auto* relay = start->Door()->GetComponentInChildren<CorvidGearTriggerArea>(true);
    ASSERT_NE(relay, nullptr) << "the door template relays its trigger to the door";
    // The relay is called directly with the runner's collider, so the test covers the path from
    // trigger to door to chain without relying on physics to report the overlap.
    relay->OnTriggerEnter(*runner.collider);
    Steps(2);
    EXPECT_NE(first->NextStage(), nullptr);
}

TEST_F(HotstageTest, TheForcedSideDecidesTheSuccessorsSideAndEveryCreatedStageDrawsAgain)
{
    for (const int32_t side : {0, 1})
    {
        flow = Flow<SurviveFlowDouble>(GameState::Counting);
        Hotstage* start = StartStage({{"stage_obstacle", 1}, {"stage_obstacle", 1}});
        // Set before the steps, since the successor takes its side when it is created. Here 0
        // gives the normal side and 1 the inverse one.
        start->forceInverseSide = side;
        Steps(3);
        ASSERT_NE(start->NextStage(), nullptr);
        EXPECT_EQ(start->NextStage()->inverseSide, side == 1) << side;
        // The forced side is not handed on: -1 leaves the successor free to draw a side for the
        // stage after it.
        EXPECT_EQ(start->NextStage()->forceInverseSide, -1);
        // Both stages go at once, so the second pass builds its chain in an empty scene.
        Engine::Object::DestroyImmediate(start->NextStage()->GetSceneObject());
        Engine::Object::DestroyImmediate(start->GetSceneObject());
    }
}

TEST_F(HotstageTest, AfterTwoStagesOfOneKindTheDrawAvoidsThatKind)
{
    // The sum of 10 keeps the chain from closing at the indices used here, although only two
    // entries are listed.
    Hotstage* start = Begin({{"stage_obstacle", 1}, {"stage_electric", 1}}, 10);
    Hotstage* first = start->NextStage();
    ASSERT_NE(first, nullptr);
    // An obstacle stage creating an obstacle stage marks the second.
    first->stageIndex = 5;
    // Index 5 is past the two listed entries, so the successor's kind comes from a random draw
    // instead of the list order.
    first->CreateNextStage();
    Hotstage* drawn = first->NextStage();
    ASSERT_NE(drawn, nullptr);
    // Either kind may be drawn, so both outcomes are checked. A second obstacle in a row stores 0,
    // the obstacle's own place in the entry list, as the one to avoid next; a change of kind
    // leaves -1, which avoids nothing.
    if (drawn->type == HotStageType::Obstacle)
        EXPECT_EQ(drawn->forceStageLevel, 0);
    else
        EXPECT_EQ(drawn->forceStageLevel, -1);

    // With entry 0 avoided, only entry 1 is left. Both have the same ratio, so a draw that ignored
    // the mark would almost surely return 0 somewhere in 200 tries.
    first->forceStageLevel = 0;
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(first->RandomStage(), std::optional<int32_t>(1));
}

TEST_F(HotstageTest, DrawsWithoutAnAdmissibleEntryEndAtOnce)
{
    Hotstage* stage = MakeGear<Hotstage>("Stage");
    stage->stageLevelTemplates = {{SurviveKey("stage_obstacle"), 1.0f}};
    stage->forceStageLevel = 0;
    // Avoiding a kind is a preference: when no other entry is left, the avoided one is still
    // returned.
    EXPECT_EQ(stage->RandomStage(), std::optional<int32_t>(0)) << "the only entry, though avoided";

    stage->stageLevelTemplates = {{SurviveKey("stage_obstacle"), 0.0f}, {SurviveKey("stage_electric"), 0.0f}};
    // Entries with a ratio of 0 can't be drawn, so the result is empty instead of an index, and
    // the call must return instead of drawing again for ever.
    EXPECT_EQ(stage->RandomStage(), std::nullopt);
    // Index 7 of 10 is past the listed entries and short of the end, so CreateNextStage has to
    // draw. The failed draw leaves nextStageCreated false and logs an error.
    stage->stageIndex = 7;
    stage->stageSum = 10;
    stage->CreateNextStage();
    EXPECT_FALSE(stage->nextStageCreated);
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error, "no stage entry with a positive ratio"));
}

TEST_F(HotstageTest, ADefaultStageLaysOutItsTrackWallsBoxesGateAndDoor)
{
    Hotstage* start = Begin({{"stage_obstacle", 1}});
    Hotstage* stage = start->NextStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_FLOAT_EQ(stage->CourseLength(), 34.0f);
    // The stage is 5 longer than its course: 39 against 34.
    EXPECT_TRUE(Near(stage->endPoint - stage->startPoint, {0, 0, 39}));

    // Tile measures: floor 2 x 4, walls 1 x 1.
    std::vector<Engine::Transform*> walls = Pieces(*stage, "SurviveWallTile");
    ASSERT_EQ(walls.size(), 3u);
    // The first wall stands between the lanes. The tile measures 1 by 1, so its scale is its size:
    // 0.99 thick and 34 long.
    EXPECT_TRUE(Near(walls[0]->LocalScale(), {0.99f, 1, 34}));
    EXPECT_TRUE(Near(walls[0]->LocalPosition(), {0, 0, 16.9f}));
    for (size_t i : {1u, 2u})
    {
        // Each side wall is 10 thick and centred 21.5 from the middle, so its inner face is at
        // 16.5. Its 59 of length, centred at 29.5, starts at the stage's origin and runs on past
        // the stage's end.
        EXPECT_TRUE(Near(walls[i]->LocalScale(), {10, 1, 59}));
        EXPECT_NEAR(walls[i]->LocalPosition().z, 29.5f, 1e-3f);
        EXPECT_NEAR(std::abs(walls[i]->LocalPosition().x), 21.5f, 1e-3f);
    }
    // The check above takes the absolute x and would accept two walls on the same side; opposite
    // signs prove there is one on each.
    EXPECT_EQ(walls[1]->LocalPosition().x, -walls[2]->LocalPosition().x);

    std::vector<Engine::Transform*> floors = Pieces(*stage, "SurviveFloorTile");
    // 1 + 4 + 3 + 1 makes 9 tiles a lane, 18 for both.
    ASSERT_EQ(floors.size(), 18u) << "entry, four blocks, three intervals and the exit, each twice";
    float length = 0.0f;
    for (Engine::Transform* floor : floors)
    {
        // A scale of 8 on a tile 2 wide gives a lane 16 wide, which fits between the middle wall
        // and a side wall.
        EXPECT_FLOAT_EQ(floor->LocalScale().x, 8.0f);
        length += floor->LocalScale().z * 4.0f;
    }
    EXPECT_NEAR(length, 2 * 39.0f, 1e-3f) << "both lanes cover the stage";

    std::vector<float> boxes;
    for (Engine::Transform* box : Pieces(*stage, "SurviveBox"))
    {
        boxes.push_back(box->LocalPosition().x);
        EXPECT_NEAR(box->LocalPosition().z, 34.0f, 1e-3f);
        EXPECT_NEAR(box->LocalPosition().y, 0.5f, 1e-3f);
    }
    // Sorted so that the check doesn't depend on the order in which the boxes were created.
    std::sort(boxes.begin(), boxes.end());
    ASSERT_EQ(boxes.size(), 4u);
    // Two boxes stand on each lane, at one third and two thirds of its width of 16, mirrored about
    // the middle.
    const float expected[] = {-32.0f / 3, -16.0f / 3, 16.0f / 3, 32.0f / 3};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(boxes[i], expected[i], 1e-3f);

    ASSERT_NE(stage->GetHotStageDoor(), nullptr);
    // The gate stands 1 before the stage's end, in local coordinates, while the door below is
    // compared with the end point in world coordinates.
    EXPECT_TRUE(Near(stage->GetHotStageDoor()->GetTransform()->LocalPosition(), {0, 0, 38}));
    ASSERT_NE(stage->Door(), nullptr);
    EXPECT_TRUE(Near(stage->Door()->GetTransform()->Position(), stage->endPoint));
    EXPECT_FALSE(stage->Door()->openSingleDoorTrigger);
    EXPECT_EQ(stage->Door()->GetTransform()->GetParent(), stage->GetTransform());
}

TEST_F(HotstageTest, TheScaledFloorAndWallsHoldCharactersWhereTheyStand)
{
    Hotstage* start = Begin({{"stage_obstacle", 1}});
    Hotstage* stage = start->NextStage();
    ASSERT_NE(stage, nullptr);
    Steps(1);
    const float z0 = stage->startPoint.z;
    // Far from the tiles' own centres: the whole scaled tile is solid.
    for (const float x : {-15.0f, -4.0f, 4.0f, 15.0f})
        for (const float z : {1.0f, 12.0f, 20.0f, 37.0f})
        {
            Engine::RaycastHit hit;
            // Each ray starts at height 2 and reaches 4 down, so it can reach the floor's top at
            // 0.1 from above.
            ASSERT_TRUE(Engine::Physics::Raycast({x, 2.0f, z0 + z}, Vector3::Down(), hit, 4.0f))
                << "floor at " << x << ", " << z;
            EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f);
        }
    Engine::RaycastHit wall;
    ASSERT_TRUE(Engine::Physics::Raycast({2.0f, 1.0f, z0 + 20.0f}, Vector3::Right(), wall, 30.0f));
    // The side wall's centre at 21.5 less half its thickness of 10.
    EXPECT_NEAR(wall.point.x, 16.5f, 1e-3f) << "the side wall beside the lane";
    ASSERT_TRUE(Engine::Physics::Raycast({2.0f, 1.0f, z0 + 20.0f}, Vector3::Left(), wall, 30.0f));
    // Half of the middle wall's 0.99.
    EXPECT_NEAR(wall.point.x, 0.495f, 1e-3f) << "the wall between the lanes";
}

TEST_F(HotstageTest, TheLevelsNavigationMeshTakesInEachStageAsItIsLaidOut)
{
    Engine::SceneObject* ground = Engine::SceneObject::Create("StartFloor");
    ground->GetTransform()->SetPosition({0, -0.1f, 17});
    // The box reaches from z -5.5 to 39.5 with its top at 0, so it meets the first created stage
    // at 39 but leaves z 60 uncovered.
    ground->AddComponent<Engine::BoxCollider>()->SetSize({34, 0.2f, 45});
    auto* surface = Engine::SceneObject::Create("NavMesh")->AddComponent<Engine::NavMeshSurface>();
    surface->collectStaticColliders = true;
    Steps(1);
    Engine::NavMeshHit hit;
    ASSERT_TRUE(Engine::NavMesh::Active()->SamplePosition({4, 0, 20}, hit, 1.0f));
    // Checked before any stage exists, so that a hit at 60 later on can only come from the stage
    // laid out in between.
    EXPECT_FALSE(Engine::NavMesh::Active()->SamplePosition({4, 0, 60}, hit, 1.0f));

    Hotstage* start = Begin({{"stage_obstacle", 1}});
    ASSERT_NE(start->NextStage(), nullptr);
    EXPECT_TRUE(Engine::NavMesh::Active()->SamplePosition({4, 0, 60}, hit, 1.0f)) << "the first stage's lane";
    // z 100 would lie in the second stage, from 78 to 117, which isn't created until a character
    // enters the start stage.
    EXPECT_FALSE(Engine::NavMesh::Active()->SamplePosition({4, 0, 100}, hit, 1.0f)) << "not laid out yet";
}

TEST_F(HotstageTest, ASlopeRaisesTheCourseAlongItsLength)
{
    Hotstage* stage = MakeGear<Hotstage>("Stage", {0, 2, 10});
    stage->floorSlopeAngle = 10;
    stage->CalculatePosition();
    const float a = 10.0f * 3.14159265f / 180.0f;
    EXPECT_TRUE(Near(stage->Direction(), {0, std::sin(a), std::cos(a)}));
    // The 39 is measured along the slope, not along the ground: at 10 degrees the end lies about
    // 6.77 higher and 38.41 further on, near (0, 8.77, 48.41).
    EXPECT_TRUE(Near(stage->endPoint, Vector3(0, 2, 10) + stage->Direction() * 39.0f));
}

TEST_F(HotstageTest, AnObstacleStageUsesEachKindOnceOnOneLaneAndTheLanePieceOnTheOther)
{
    for (const bool inverse : {false, true})
    {
        Engine::Random::SetSeed(inverse ? 5 : 9);
        Hotstage* start = Begin({{"stage_obstacle", 1}});
        start->forceInverseSide = inverse ? 1 : 0;
        Hotstage* stage = start->NextStage();
        ASSERT_NE(stage, nullptr);
        // Taken from the created stage itself, so the expected positions hold whichever side it
        // has.
        const float side = stage->inverseSide ? -1.0f : 1.0f;
        std::set<std::string> kinds;
        float z = 7.5f;
        for (Engine::Transform* child : stage->GetTransform()->Children())
        {
            const std::string& name = child->GetSceneObject()->GetName();
            // With a start position of 0, rfind only looks at the beginning of the name, which
            // makes this a plain prefix test.
            if (name.rfind("SurviveBlock_", 0) != 0)
                continue;
            kinds.insert(name);
            // Blocks are met in creation order, 8 apart: z 7.5, 15.5, 23.5 and 31.5. The single
            // lane piece stands on the other side at 19.5, half the stage's length.
            EXPECT_TRUE(Near(child->LocalPosition(), {8.0f * side, 0, z})) << name;
            z += 8.0f;
        }
        EXPECT_EQ(kinds.size(), 4u);
        const std::vector<Engine::Transform*> lane = Pieces(*stage, "SurviveLane");
        ASSERT_EQ(lane.size(), 1u);
        EXPECT_TRUE(Near(lane[0]->LocalPosition(), {-8.5f * side, 0, 19.5f}));
        // One call for each of the four blocks and none for the lane piece. The log runs on over
        // both passes, hence 4 and then 8.
        EXPECT_EQ(calls.Count("RpcSpawnBlockTransformClient"), 4 * (inverse ? 2 : 1));
        EXPECT_EQ(stage->stageBlockTemplatesUsed.size(), 5u);
        Engine::Object::DestroyImmediate(stage->GetSceneObject());
        Engine::Object::DestroyImmediate(start->GetSceneObject());
    }
}

TEST_F(HotstageTest, MoreBlocksThanKindsRepeatKindsInsteadOfHanging)
{
    Hotstage* stage = MakeGear<Hotstage>("Stage");
    stage->type = HotStageType::Obstacle;
    // Nine blocks can't all differ with four kinds, so the choice must start to repeat once each
    // has been used. The kinds counted below show that none is left out.
    stage->blockNum = 9;
    stage->stageBlockTemplates = {SurviveKey("block_a"), SurviveKey("block_b"), SurviveKey("block_c"),
                                  SurviveKey("block_d"), ""};
    // Positions come first, because a stage built by hand hasn't worked out its start, end and
    // direction yet.
    stage->CalculatePosition();
    stage->CreateBlock();
    std::set<std::string> kinds;
    int blocks = 0;
    for (Engine::Transform* child : stage->GetTransform()->Children())
        if (child->GetSceneObject()->GetName().rfind("SurviveBlock_", 0) == 0)
        {
            ++blocks;
            kinds.insert(child->GetSceneObject()->GetName());
        }
    EXPECT_EQ(blocks, 9);
    EXPECT_EQ(kinds.size(), 4u);
}

TEST_F(HotstageTest, ElectricStagesRepeatTheFirstKindWhenAskedAndReplaceLayoutBlocksByProps)
{
    bool sawLayout = false;
    bool sawBlock = false;
    // The repeated kind is random, so seeds are tried until both outcomes have been seen: ordinary
    // blocks, and a layout replaced by props. The checks after the loop fail if 39 seeds don't
    // produce both.
    for (uint32_t seed = 1; seed < 40 && !(sawLayout && sawBlock); ++seed)
    {
        Engine::Random::SetSeed(seed);
        Engine::SceneObject* object = Engine::SceneObject::Create("Electric");
        // Adding the seed gives each pass its own view ID.
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(800 +
                                                                              static_cast<int32_t>(seed));
        Hotstage* stage = object->AddComponent<Hotstage>();
        stage->type = HotStageType::ElectricStone;
        // The first kind drawn is used for all four blocks, so a stage holds either blocks or
        // props, never a mix.
        stage->sameBlock = true;
        stage->stageBlockTemplates = {SurviveKey("block_a"),   SurviveKey("block_b"), SurviveKey("layout"),
                                      SurviveKey("wall_tile"), SurviveKey("prop_a"),  SurviveKey("prop_b")};
        stage->CalculatePosition();
        stage->CreateBlock();
        const auto blocks = Pieces(*stage, "SurviveBlock_");
        const auto props = Pieces(*stage, "SurviveProp");
        EXPECT_TRUE(Pieces(*stage, "SurviveLayout").empty()) << "no layout copy remains";
        EXPECT_EQ(Pieces(*stage, "SurviveWallTile").size(), 4u);
        if (props.empty())
        {
            sawBlock = true;
            ASSERT_EQ(blocks.size(), 4u);
            for (Engine::Transform* block : blocks)
                EXPECT_EQ(block->GetSceneObject()->GetName(), blocks[0]->GetSceneObject()->GetName());
        }
        else
        {
            sawLayout = true;
            EXPECT_TRUE(blocks.empty());
            ASSERT_EQ(props.size(), 12u) << "three marks in each of four blocks";
            // The three marks of a layout take prop A, prop B and prop A in turn, so indices 1, 4,
            // 7 and 10 are B.
            for (size_t i = 0; i < props.size(); ++i)
                EXPECT_EQ(props[i]->GetSceneObject()->GetName().rfind(
                              i % 3 == 1 ? "SurvivePropB" : "SurvivePropA", 0),
                          0u)
                    << i;
        }
        Engine::Object::DestroyImmediate(object);
    }
    EXPECT_TRUE(sawLayout);
    EXPECT_TRUE(sawBlock);
}

TEST_F(HotstageTest, AMissingTemplateStopsTheStepAndSaysWhich)
{
    Hotstage* stage = MakeGear<Hotstage>("Stage");
    // This template exists but has no box collider to measure, so CreateFloor warns with the
    // template's path and adds no child.
    stage->blockFloorTile = SurviveKey("closing");
    stage->CreateFloor();
    EXPECT_TRUE(
        log.Contains(Engine::LogKind::Warning, "CreateFloor: no box collider on templates/survive_closing"));
    EXPECT_TRUE(stage->GetTransform()->Children().empty());
    // No door trigger template has been set on this stage, which leads to the other warning.
    stage->CreateDoorTrigger();
    EXPECT_TRUE(log.Contains(Engine::LogKind::Warning, "CreateDoorTrigger: no template"));
}

} // namespace
} // namespace Wobbly::Testing
