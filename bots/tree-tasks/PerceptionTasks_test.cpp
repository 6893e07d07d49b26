/*
 * Runs the perception tasks inside small trees described in JSON, against tiles, bombs and bots
 * built for each case. Tests set the tree's variables, tick it and compare the status, the
 * variables written and sometimes the lists inside the root task. Several expected places depend
 * on the order in which a task probes its grid, so a change of that order shows up here even when
 * the distances stay equal.
 */
#include "bots/tree-tasks/PerceptionTasks.h"

#include "bots/tree-tasks/TreeTaskTestSupport.h"
#include "engine/physics/Physics.h"
#include "items/ItemTriggerArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Wobbly
{
namespace
{

using Engine::TaskStatus;
using Engine::Vector3;
using Testing::BotTree;
using Testing::PlaceBomb;
using Testing::TileArena;

// The expected places below count in tiles, so they hold only while this spacing equals the tasks'
// kGridStep.
constexpr float T = TileArena::kTile;

// Tree assets carry a layer mask as a plain number, so the mask is turned into text for the JSON.
std::string ItemMask()
{
    return std::to_string(BotTask::LayerMask("Item"));
}

std::string SeeBombsTree()
{
    // Item type 1 is Bomb; the distance is not set and keeps its default of 10.
    return R"({"variables": [{"name": "BombList", "type": "TransformList"}],
               "root": {"task": "CanSeeItems", "fields": {"itemType": 1, "Layer": )" +
           ItemMask() + "}}}";
}

class PerceptionTest : public Testing::TreeTaskTest
{
};

// ---------------------------------------------------------------------------------------------
// The threat test

TEST_F(PerceptionTest, ABombThreatensOnlyOnItsOwnTileWithinItsPowerPlusOneAndInSight)
{
    struct Case
    {
        const char* name;
        int32_t power;
        // Both places are offsets from the case's own origin.
        Vector3 bomb;
        Vector3 bot;
        bool wall;
        bool threatened;
    };
    // Each line changes what decides the outcome. With power 1 the limit is 2, so 1.5 is inside
    // and 2.5 is not; power 2 moves the limit to 3 and takes in the same 2.5. In the third line
    // the distance of 1 would do, but the edge between two tiles lies between the points. In the
    // last one 3 is under the limit of 4, which leaves the wall to decide.
    const Case cases[] = {
        {"power 1, 1.5 away on its tile", 1, {-0.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, false, true},
        {"power 1, 2.5 away on its tile", 1, {-1.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, false, false},
        {"power 1, 1 away on the next tile", 1, {1.5f, 0.0f, 0.0f}, {2.5f, 0.0f, 0.0f}, false, false},
        {"power 2, 2.5 away on its tile", 2, {-1.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, false, true},
        {"power 3, behind a wall", 3, {-1.5f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}, true, false},
    };
    int k = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh origin for each case keeps the bombs of one case out of the next one's search.
        const Vector3 o = CasePlace(k++);
        TileArena arena(2, o);
        // The wall is 4 high and centred at 2, so it covers the height at which the sight ray
        // runs.
        if (c.wall)
            Box(o + Vector3(0.0f, 2.0f, 0.0f), {0.2f, 4.0f, 3.0f}, "Wall");
        UnLtdBomb* bomb = PlaceBomb(o + c.bomb, c.power);
        Bot bot = BotAt(o + c.bot);
        BotTree tree(*bot.input, SeeBombsTree());
        ASSERT_TRUE(tree.built);
        EXPECT_EQ(tree.Tick(), c.threatened ? TaskStatus::Success : TaskStatus::Failure);
        const auto list = tree.Get<Engine::TransformList>("BombList");
        ASSERT_EQ(list.size(), c.threatened ? 1u : 0u);
        if (c.threatened)
        {
            EXPECT_EQ(list.front().Get(), bomb->GetTransform());
        }
        // The list holds what the bot sees now, however often it looks.
        tree.Tick();
        tree.Tick();
        EXPECT_EQ(tree.Get<Engine::TransformList>("BombList").size(), c.threatened ? 1u : 0u);
    }
}

TEST_F(PerceptionTest, ATargetIsSafeWhenNoBombThreatensIt)
{
    TileArena arena(2);
    PlaceBomb({0.0f, 0.0f, 0.0f}, 1);
    // The bot stands far from the bomb, so the results can only come from the target point.
    Bot bot = BotAt({T * 2.0f, 0.0f, 0.0f});
    const std::string json = R"({"variables": [{"name": "BombList", "type": "TransformList"},
                                               {"name": "targetPosition", "type": "Vector3"}],
                                 "root": {"task": "CanSeeItems4Target", "fields": {"Layer": )" +
                             ItemMask() + "}}}";
    BotTree tree(*bot.input, json);
    // One tile away the distance alone, a whole tile against a limit of 2, rules the bomb out.
    tree.Set("targetPosition", Vector3(T, 0.0f, 0.0f));
    EXPECT_EQ(tree.Tick(), TaskStatus::Success);
    // About 1.12 from the bomb and on its tile, so the bomb threatens this point. The task then
    // fails and still lists the bomb.
    tree.Set("targetPosition", Vector3(1.0f, 0.0f, 0.5f));
    EXPECT_EQ(tree.Tick(), TaskStatus::Failure);
    EXPECT_EQ(tree.Get<Engine::TransformList>("BombList").size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Safe tiles

class SafePositionTest : public PerceptionTest
{
protected:
    static constexpr const char* kTree =
        R"({"variables": [{"name": "BombPositionsList", "type": "TransformList"},
                                                            {"name": "targetPosition", "type": "Vector3"}],
                                              "root": {"task": "GetSafePosition"}})";
    // Takes row and column as GetSafePosition counts them: i goes along z and j along x.
    static Vector3 TileAt(int i, int j)
    {
        return {T * static_cast<float>(j), 0.0f, T * static_cast<float>(i)};
    }
    // Positions are compared exactly, which works because the expected places are whole multiples
    // of the tile size.
    static bool Lists(const std::vector<Engine::Transform*>& tiles, Vector3 at)
    {
        return std::any_of(tiles.begin(), tiles.end(),
                           [at](const Engine::Transform* t) { return t->Position() == at; });
    }
};

// With power 2 the task probes 25 tiles. The cross has its middle and two tiles on each of four
// arms, 9 in all, and the other 16 are safe.
TEST_F(SafePositionTest, APowerTwoBombEndangersItsCrossOfTwoTilesOnly)
{
    TileArena arena(3);
    arena.BuildNavigation();
    UnLtdBomb* bomb = PlaceBomb({0.0f, 0.0f, 0.0f}, 2);
    // The bot stands outside the probed grid, diagonally next to its corner (-2, -2), so one
    // candidate is clearly the nearest and no tie arises.
    Bot bot = BotAt(TileAt(-3, -3));
    BotTree tree(*bot.input, kTree);
    tree.Set("BombPositionsList", Engine::TransformList{bomb->GetTransform()});
    ASSERT_EQ(tree.Tick(), TaskStatus::Success);
    // The lists belong to the task and not to the tree's variables, so they are read from the root
    // itself. The pointer is good only while the tree lives.
    auto* task = static_cast<GetSafePosition*>(tree.runner.Root());
    struct Case
    {
        int i;
        int j;
        bool dangerous;
    };
    // Covers all of the cross, including its middle, and three tiles off it. (2, 2) lies within
    // the power on both axes and is still safe, since the blast does not go diagonally.
    const Case cases[] = {{0, 1, true}, {0, -1, true}, {0, 2, true},  {0, -2, true},
                          {1, 0, true}, {-1, 0, true}, {2, 0, true},  {-2, 0, true},
                          {0, 0, true}, {1, 1, false}, {2, 2, false}, {-1, 2, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.i << ", " << c.j << ")");
        EXPECT_EQ(Lists(task->Dangerfloors, TileAt(c.i, c.j)), c.dangerous);
        EXPECT_EQ(Lists(task->safefloors, TileAt(c.i, c.j)), !c.dangerous);
    }
    EXPECT_EQ(task->Dangerfloors.size(), 9u);
    EXPECT_EQ(task->safefloors.size(), 16u);
    // The nearest candidate to the bot in the corner.
    EXPECT_EQ(tree.Get<Vector3>("targetPosition"), TileAt(-2, -2));
}

TEST_F(SafePositionTest, ATileDangerousForAnyBombIsNoCandidateAndASafeTargetIsKept)
{
    TileArena arena(3);
    arena.BuildNavigation();
    UnLtdBomb* a = PlaceBomb({0.0f, 0.0f, 0.0f}, 1);
    // Its cross takes in (1, 1), (3, 1), (2, 0), (2, 2) and its own tile (2, 1).
    UnLtdBomb* b = PlaceBomb(TileAt(2, 1), 1);
    Bot bot = BotAt(TileAt(0, 0));
    BotTree tree(*bot.input, kTree);
    tree.Set("BombPositionsList", Engine::TransformList{a->GetTransform(), b->GetTransform()});
    // The target starts on a bomb's own tile, so it is no candidate and has to be replaced.
    tree.Set("targetPosition", TileAt(0, 0));
    ASSERT_EQ(tree.Tick(), TaskStatus::Success);
    auto* task = static_cast<GetSafePosition*>(tree.runner.Root());
    // (1, 1) is safe for the bomb at the middle but on the cross of the one at (2, 1).
    const auto& candidates = task->candiditatePositions;
    EXPECT_EQ(std::count(candidates.begin(), candidates.end(), TileAt(1, 1)), 0);
    EXPECT_FALSE(Lists(task->safefloors, TileAt(1, 1)));
    // From the bomb's own tile the first of the four nearest safe tiles.
    EXPECT_EQ(tree.Get<Vector3>("targetPosition"), TileAt(-1, -1));

    // A target on a safe tile is kept, though others are nearer.
    tree.Set("targetPosition", TileAt(-2, 2));
    // (-2, 2) is twice as far from the bot as (-1, -1), so only the rule that a valid target is
    // kept can explain the result.
    ASSERT_EQ(tree.Tick(), TaskStatus::Success);
    EXPECT_EQ(tree.Get<Vector3>("targetPosition"), TileAt(-2, 2));
    // No bombs: no safe place to look for.
    tree.Set("BombPositionsList", Engine::TransformList{});
    EXPECT_EQ(tree.Tick(), TaskStatus::Failure);
}

// ---------------------------------------------------------------------------------------------
// Random and nearby targets

TEST_F(PerceptionTest, RandomTargetTakesTheOnlyCandidateAndOfTwoTheFirst)
{
    // The expected place is an offset from the bot, like the tiles.
    struct Case
    {
        const char* name;
        std::vector<Vector3> tiles; // offsets from the bot
        Vector3 expected;
    };
    // With two candidates the draw is Range(0, 1), whose upper end is left out, so it gives the
    // first. In the last line the tile at -T comes first because its row is probed before the
    // bot's own row.
    const Case cases[] = {
        {"none", {}, {0.0f, 0.0f, 0.0f}},
        {"one", {{T, 0.0f, 0.0f}}, {T, 0.0f, 0.0f}},
        {"two on a row", {{T, 0.0f, 0.0f}, {2.0f * T, 0.0f, 0.0f}}, {T, 0.0f, 0.0f}},
        {"two, the nearer row first", {{T, 0.0f, 0.0f}, {0.0f, 0.0f, -T}}, {0.0f, 0.0f, -T}},
    };
    int k = 0;
    // These cases leave no choice to chance, so each seed has to give the same place.
    for (uint32_t seed : {1u, 2u, 3u})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            const Vector3 home = CasePlace(k++) + Vector3(0.0f, 3.0f, 0.0f);
            // Set again for each case, so that a case does not depend on the draws made before it.
            Engine::Random::SetSeed(seed);
            // The bot stands on plain ground of the island; only the tiles are candidates.
            Engine::NavMeshSource source;
            source.AddQuad(home, 12.0f, 12.0f);
            Engine::NavMesh mesh;
            mesh.Build(source);
            // The active mesh is only pointed to, so it has to be unset before this local one goes
            // out of scope. The checks in between are EXPECTs, which do not leave the loop body
            // when they fail.
            Engine::NavMesh::SetActive(&mesh);
            for (const Vector3& offset : c.tiles)
                TileArena::Tile(home + offset);
            Bot bot = BotAt(home);
            BotTree tree(*bot.input, R"({"variables": [{"name": "RandomPos", "type": "Vector3"}],
                                         "root": {"task": "RandomTarget"}})");
            EXPECT_EQ(tree.Tick(), TaskStatus::Success);
            EXPECT_EQ(tree.Get<Vector3>("RandomPos"), home + c.expected);
            // A second look must not add to the first one's candidates; the list has the same size
            // as the number of tiles.
            tree.Tick();
            EXPECT_EQ(static_cast<RandomTarget*>(tree.runner.Root())->posList.size(), c.tiles.size());
            Engine::NavMesh::SetActive(nullptr);
        }
    }
}

TEST_F(PerceptionTest, CanArriveNearbyTakesTheItemsTileElseTheFirstReachableNeighbour)
{
    struct Case
    {
        const char* name;
        Vector3 item;
        TaskStatus result;
        Vector3 target;
        bool nearby;
    };
    // Tiles from -8 to 8; a raised tile, which no route reaches, stands over the tile at (0, 8).
    const Case cases[] = {
        {"reachable tile", {4.0f, 0.0f, 0.0f}, TaskStatus::Success, {4.0f, 0.0f, 0.0f}, false},
        {"raised tile at the edge: the one behind",
         {0.0f, 3.0f, 8.0f},
         TaskStatus::Success,
         {0.0f, 3.0f, 4.0f},
         true},
        {"nothing near", {100.0f, 0.0f, 100.0f}, TaskStatus::Failure, {}, false},
    };
    int k = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vector3 o = CasePlace(k++);
        TileArena arena(2, o);
        // Added before the navigation is built, so that the mesh knows of it.
        arena.RaisedTile(o + Vector3(0.0f, 0.0f, 8.0f));
        arena.BuildNavigation();
        Bot bot = BotAt(o);
        BotTree tree(*bot.input, R"({"variables": [{"name": "Item", "type": "Vector3"},
                                                   {"name": "target", "type": "Vector3"},
                                                   {"name": "IsNearby", "type": "Bool"}],
                                     "root": {"task": "CanArriveNearby"}})");
        tree.Set("Item", o + c.item);
        EXPECT_EQ(tree.Tick(), c.result);
        EXPECT_EQ(tree.Get<Vector3>("target"), c.result == TaskStatus::Success ? o + c.target : Vector3());
        EXPECT_EQ(tree.Get<bool>("IsNearby"), c.nearby);
    }
}

// ---------------------------------------------------------------------------------------------
// Bombs near the bot

TEST_F(PerceptionTest, TheBotFindsItsBombInFrontAndWaitsForTheBlast)
{
    TileArena arena(2);
    // Three units ahead is where the forward ray, starting 3 up and falling at 45 degrees, comes
    // down to the bot's height.
    UnLtdBomb* bomb = PlaceBomb({0.0f, 0.0f, 3.0f}, 1, 3.0f);
    Bot bot = BotAt({0.0f, 0.0f, 0.0f});
    BotTree seen(*bot.input, R"({"variables": [{"name": "MyBomb", "type": "Transform"}],
                                 "root": {"task": "ReallyBombed"}})");
    ASSERT_EQ(seen.Tick(), TaskStatus::Success);
    Engine::Transform* found = seen.Get<Engine::TransformRef>("MyBomb").Get();
    ASSERT_NE(found, nullptr);
    // The transform found may belong to a child, so the bomb is compared by way of BombOf and not
    // by transform.
    EXPECT_EQ(BombOf(found->GetSceneObject()), bomb);

    BotTree wait(*bot.input, R"({"variables": [{"name": "MyBomb", "type": "Transform"}],
                                 "root": {"task": "Wait4Bombed"}})");
    wait.Set("MyBomb", Engine::TransformRef(found));
    EXPECT_EQ(wait.Tick(), TaskStatus::Running);
    // The blast brings the time left to 0 at once, without any ticks of the fuse.
    bomb->Detonate();
    EXPECT_EQ(wait.Tick(), TaskStatus::Success);
    // An empty reference ends the wait as well.
    wait.Set("MyBomb", Engine::TransformRef());
    EXPECT_EQ(wait.Tick(), TaskStatus::Success);

    // Three tiles away the fan of rays no longer reaches it.
    bot.object->GetTransform()->SetPosition({0.0f, 0.0f, -6.0f});
    EXPECT_EQ(seen.Tick(), TaskStatus::Failure);
}

TEST_F(PerceptionTest, ABombsFuseIsCountedOutByTheTreesFrames)
{
    TileArena arena(1);
    UnLtdBomb* bomb = PlaceBomb({0.0f, 0.0f, 0.0f}, 1, 0.5f);
    Bot bot = BotAt({0.0f, 0.0f, 0.0f});
    BotTree tree(*bot.input, R"({"variables": [{"name": "BombTransform", "type": "Transform"}],
                                 "root": {"task": "IsCurrBombExplode"}})");
    // Without a bomb the count stands still, so this quarter second is not part of the fuse below.
    EXPECT_EQ(tree.Tick(0.25f), TaskStatus::Failure); // no bomb named
    tree.Set("BombTransform", Engine::TransformRef(bomb->GetTransform()));
    // The fuse is 0.5 and each frame 0.25. The count goes to 0.25, then to 0.5, and both updates
    // fail; the third finds 0.5 no longer below the fuse, succeeds and clears the count, so the
    // fourth starts over and fails.
    const TaskStatus expected[] = {TaskStatus::Failure, TaskStatus::Failure, TaskStatus::Success,
                                   TaskStatus::Failure};
    for (TaskStatus e : expected)
        EXPECT_EQ(tree.Tick(0.25f), e);
}

TEST_F(PerceptionTest, PlacingABombNeedsTheItemSlot)
{
    Bot bot = BotAt({0.0f, 0.0f, 0.0f});
    BotTree tree(*bot.input, R"({"root": {"task": "PutBomb"}})");
    EXPECT_EQ(tree.Tick(), TaskStatus::Failure);
}

// ---------------------------------------------------------------------------------------------
// Other things seen

TEST_F(PerceptionTest, TheNearestEnemyWallOrBoxBecomesTheTarget)
{
    struct Case
    {
        const char* name;
        CanSeeItems::ItemType type;
        const char* layer;
    };
    const Case cases[] = {
        {"enemy", CanSeeItems::ItemType::Enemy, "Player"},
        {"broken wall", CanSeeItems::ItemType::BrokenWall, "Default"},
    };
    int k = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vector3 o = CasePlace(k++);
        Bot bot = BotAt(o);
        // The places are 6, about 3.6 and 20 away. The default distance of 10 leaves out the last,
        // and the nearest is neither the first nor the last one made, so order alone cannot give
        // the right answer.
        for (const Vector3& place :
             {Vector3(6.0f, 0.0f, 0.0f), Vector3(-3.0f, 0.0f, 2.0f), Vector3(20.0f, 0.0f, 0.0f)})
        {
            const Vector3 at = o + place;
            if (c.type == CanSeeItems::ItemType::Enemy)
            {
                // The handle ends here but the character stays in the scene, as the count of two
                // below requires.
                Bot other = BotAt(at);
                (void)other;
                continue;
            }
            Engine::SceneObject* wall = Engine::SceneObject::Create("Wall");
            wall->GetTransform()->SetPosition(at);
            wall->AddComponent<WallType>()->wallType = WallType::WallTypeEnum::BrokenWall;
            // The extra level puts the collider two steps below the object with the wall's type,
            // which is where CanSeeItems looks for it.
            Engine::SceneObject* part = Engine::SceneObject::Create("Part");
            part->GetTransform()->SetParent(wall->GetTransform(), false);
            Engine::SceneObject* body = Box(at, {1.0f, 1.0f, 1.0f}, "Body");
            body->GetTransform()->SetParent(part->GetTransform(), true);
        }
        const std::string json = R"({"variables": [{"name": "Newtarget", "type": "Vector3"}],
                                     "root": {"task": "CanSeeItems", "fields": {"itemType": )" +
                                 std::to_string(static_cast<int>(c.type)) + R"(, "Layer": )" +
                                 std::to_string(BotTask::LayerMask(c.layer)) + "}}}";
        BotTree tree(*bot.input, json);
        ASSERT_EQ(tree.Tick(), TaskStatus::Success);
        EXPECT_EQ(tree.Get<Vector3>("Newtarget"), o + Vector3(-3.0f, 0.0f, 2.0f));
        // For enemies, the bot's own character stands within the search too, so a count of two
        // also shows that it is left out.
        EXPECT_EQ(static_cast<CanSeeItems*>(tree.runner.Root())->posList.size(), 2u);
    }
}

TEST_F(PerceptionTest, SeeingABombTargetIsLoggedAtDebugLevelOnlyNowAndThen)
{
    Bot bot = BotAt({0.0f, 0.0f, 0.0f});
    BotTree tree(*bot.input, R"({"root": {"task": "CanSeeBomb"}})");
    // No targets yet: the task fails before it measures anything, so this update does not count as
    // a look.
    EXPECT_EQ(tree.Tick(), TaskStatus::Failure);
    auto* task = static_cast<CanSeeBomb*>(tree.runner.Root());
    Engine::SceneObject* far = Engine::SceneObject::Create("Far");
    far->GetTransform()->SetPosition({0.0f, 0.0f, 9.0f});
    task->targets = {far->GetTransform()};
    // At 9 the target is beyond the view distance of 7, yet the look is counted and written as the
    // first.
    EXPECT_EQ(tree.Tick(), TaskStatus::Failure);
    far->GetTransform()->SetPosition({0.0f, 0.0f, 6.0f});
    // Together with the failing look this makes 15, one short of the sixteenth, which would write
    // another line.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(tree.Tick(), TaskStatus::Success);
    int lines = 0;
    for (const std::string& line : log.Lines(Engine::LogKind::Log))
        lines += line.rfind("CanSeeBomb distance", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lines, 4); // looks 1, 2, 4 and 8 of 15
    EXPECT_TRUE(log.Lines(Engine::LogKind::Error).empty());
}

TEST_F(PerceptionTest, TheTriggerOptionBelongsToTheTreeThatSetsIt)
{
    Engine::SceneObject* volume = Box({0.0f, 0.0f, 5.0f}, {4.0f, 4.0f, 1.0f}, "Volume");
    volume->GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    Bot a = BotAt({0.0f, 0.0f, 0.0f});
    Bot b = BotAt({1.0f, 0.0f, 0.0f});
    // The option comes before the ray in the sequence, so each update sets it first and then
    // casts.
    const char* cast = R"({"variables": [{"name": "direction", "type": "Vector3", "value": [0, 0, 1]},
                                         {"name": "distance", "type": "Float", "value": 10},
                                         {"name": "HitTriggers", "type": "Bool", "value": false}],
                           "root": {"task": "Sequence", "children": [
                               {"task": "QueriesHitTriggers"}, {"task": "RayCastFromSelf", "fields": {"layer": 1}}]}})";
    const char* plain = R"({"variables": [{"name": "direction", "type": "Vector3", "value": [0, 0, 1]},
                                          {"name": "distance", "type": "Float", "value": 10}],
                            "root": {"task": "RayCastFromSelf", "fields": {"layer": 1}}})";
    // The second tree never sets the option, so this setting has to be on for its ray to hit the
    // volume.
    ASSERT_TRUE(Engine::Physics::QueriesHitTriggers());
    BotTree ignoring(*a.input, cast);
    BotTree hitting(*b.input, plain);
    // The order matters: the tree that ignores triggers runs first, so an option leaking out of it
    // would make the other tree miss.
    EXPECT_EQ(ignoring.Tick(), TaskStatus::Failure);
    EXPECT_EQ(hitting.Tick(), TaskStatus::Success);
    EXPECT_TRUE(Engine::Physics::QueriesHitTriggers());
    ignoring.Set("HitTriggers", true);
    // The changed variable takes effect in the same update, because the sequence runs the option
    // task again before the ray.
    EXPECT_EQ(ignoring.Tick(), TaskStatus::Success);
}

TEST_F(PerceptionTest, ANodeMayBindASharedFieldToAVariableOfAnotherName)
{
    TileArena arena(2);
    arena.BuildNavigation();
    PlaceBomb({0.0f, 0.0f, 0.0f}, 1);
    // One unit from a bomb of power 1 and on its tile, so the first task lists the bomb and the
    // sequence goes on.
    Bot bot = BotAt({1.0f, 0.0f, 0.0f});
    // The second task reads the list that the first one wrote under the name BombList, although
    // its own field is called BombPositionsList; its result goes to "Safe" in the same way.
    const std::string json =
        R"({"variables": [{"name": "BombList", "type": "TransformList"}, {"name": "Safe", "type": "Vector3"}],
            "root": {"task": "Sequence", "children": [
                {"task": "CanSeeItems", "fields": {"itemType": 1, "Layer": )" +
        ItemMask() + R"(}},
                {"task": "GetSafePosition", "fields": {"BombPositionsList": "BombList", "targetPosition": "Safe"}}]}})";
    BotTree tree(*bot.input, json);
    ASSERT_TRUE(tree.built);
    EXPECT_EQ(tree.Tick(), TaskStatus::Success);
    // Of the two nearest safe tiles, the first in the probing order.
    EXPECT_EQ(tree.Get<Vector3>("Safe"), Vector3(T, 0.0f, -T));
}

} // namespace
} // namespace Wobbly
