// The wall creator over a belt: weighted templates and paths, numbered obstacle variants, the path
// set up once per peer kind, the pusher plate's timing, refused set-up calls and the live cap.
#include "gear/core/MoveBehaviour.h"
#include "gear/hazards/MoveableBorder.h"
#include "gear/hazards/SpawnLinks.h"
#include "gear/hazards/ThrowerTestSupport.h"
#include "gear/hazards/WallCreator.h"
#include "gear/hazards/WoodLogs.h"
#include "match/common/GameEventAdapter.h"

#include <gtest/gtest.h>

#include <map>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Objects named "AirBox..." are flying item boxes; their last path is kept.
class BoxPaths : public IAirItemBoxPaths
{
public:
    BoxPaths() { IAirItemBoxPaths::SetCurrent(this); }
    // Clears the global pointer so that later tests do not reach a destroyed object.
    ~BoxPaths() override { IAirItemBoxPaths::SetCurrent(nullptr); }
    bool SetPath(Engine::SceneObject& object, const std::vector<BorderWayPoint>& path) override
    {
        // A match at position 0 makes this a prefix test. Returning false keeps the creator from
        // counting a set-up.
        if (object.GetName().rfind("AirBox", 0) != 0)
            return false;
        last = path;
        return true;
    }
    std::vector<BorderWayPoint> last;
};

// Loads a belt with one creator whose templates are a wall and an item box. The boxes member is
// built before SetUp and outlives the test body, so item box paths have a receiver throughout.
class WallCreatorTest : public ThrowerSpawnTest
{
protected:
    void SetUp() override
    {
        ThrowerSpawnTest::SetUp();
        auto wall = store.LoadTemplate("templates/throwers_wall.json");
        ASSERT_NE(wall, nullptr);
        // The creator may draw any of the four numbers, so one wall template is registered under
        // each name; an unregistered name would leave the spawn to chance.
        for (const char* name : {"bigobstacle01", "bigobstacle02", "bigobstacle03", "bigobstacle04"})
            Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(name, wall);
        Templates({"throwers_air_box"});
        Load("throwers_walls");
        creator = Gear<WallCreator>("WallCreator");
        ASSERT_NE(creator, nullptr);
        Steps(1);
    }
    MoveBehaviour* PusherMover() const { return creator->childMoveableBorder->Mover(); }

    WallCreator* creator = nullptr;
    BoxPaths boxes;
};

TEST_F(WallCreatorTest, WeightsOneAndThreeGiveAboutOneToThreeAndBigObstaclesComeInFourVariants)
{
    // A fixed seed makes the draws the same on every run, so the tolerances below cannot fail by
    // luck.
    Engine::Random::SetSeed(2024);
    std::map<int32_t, int> picks;
    // Weights 1 and 3 should split 4000 draws into about 1000 and 3000, a ratio close to 3.
    for (int draw = 0; draw < 4000; ++draw)
        ++picks[WallCreator::RandomIndex({1.0f, 3.0f})];
    EXPECT_EQ(picks.size(), 2u);
    EXPECT_NEAR(static_cast<double>(picks[1]) / picks[0], 3.0, 0.3);
    EXPECT_EQ(WallCreator::RandomIndex({}), -1);
    EXPECT_EQ(WallCreator::RandomIndex({0.0f, 0.0f}), -1) << "zero weights spawn nothing";

    std::map<std::string, int> names;
    for (int draw = 0; draw < 400; ++draw)
        ++names[creator->VariantName("bigobstacle01")];
    // Indexing adds a missing name with a count of 0, so this comparison catches only unexpected
    // names. A variant that never came up fails the count check below, where about 100 of 400
    // draws are expected for each.
    EXPECT_EQ(names, (std::map<std::string, int>{{"bigobstacle01", names["bigobstacle01"]},
                                                 {"bigobstacle02", names["bigobstacle02"]},
                                                 {"bigobstacle03", names["bigobstacle03"]},
                                                 {"bigobstacle04", names["bigobstacle04"]}}));
    for (const auto& [name, count] : names)
        EXPECT_GT(count, 60) << name;
    // Contains "01" but neither obstacle word, so it must come back unchanged.
    EXPECT_EQ(creator->VariantName("smallwall01"), "smallwall01");
}

TEST_F(WallCreatorTest, TheWallsPathIsSetUpOnceOnADedicatedServerAndOnceOnAHostWithThePusherInStep)
{
    // A zero weight can never be drawn, so this always spawns the first template, the wall.
    creator->probabilityOfEachTemplate = {1.0f, 0.0f};
    for (RuntimeType role : {RuntimeType::server, RuntimeType::host})
    {
        SCOPED_TRACE(static_cast<int>(role));
        As(role);
        const int32_t before = creator->PathSetUps();
        Engine::SceneObject* wall = creator->CreatWall();
        ASSERT_NE(wall, nullptr);
        Steps(1);
        // The dedicated server counts its direct InitWall and the host counts the one from the
        // client call. Two would mean that both routes ran on one peer.
        EXPECT_EQ(creator->PathSetUps(), before + 1);
        const auto& path = wall->GetComponent<MoveableBorderForStatue>()->wayPointList;
        ASSERT_EQ(path.size(), 3u);
        EXPECT_EQ(path[1].position, Vector3(0, 0, 6));
        EXPECT_FLOAT_EQ(path[2].moveDuration, 1.0f);
        // The push segment is the second: the plate waits the first's move and stay time.
        MoveBehaviour* mover = PusherMover();
        ASSERT_EQ(mover->wayPointList.size(), 4u);
        EXPECT_FLOAT_EQ(mover->startDelay, 1.5f);
        EXPECT_FLOAT_EQ(mover->wayPointList[0].stayTime, 1.5f);
        // The second point (0, 0, 6) less the first, (0, 0, 2).
        EXPECT_EQ(mover->wayPointList[1].targetV3, Vector3(0, 0, 4)) << "this point less the previous";
        EXPECT_FLOAT_EQ(mover->wayPointList[1].moveDuration, 2.0f);
        EXPECT_FLOAT_EQ(mover->wayPointList[2].moveDuration, 2.0f);
        EXPECT_EQ(wall->GetTransform()->Position(), Vector3(0, 0.5f, 1)) << "born at its place";
    }
}

TEST_F(WallCreatorTest, AFlyingItemBoxGetsItsPathAndBadSetUpCallsChangeNothing)
{
    creator->probabilityOfEachTemplate = {0.0f, 1.0f};
    Engine::SceneObject* box = creator->CreatWall();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(boxes.last.size(), 1u);
    EXPECT_EQ(boxes.last[0].position, Vector3(0, 2, 4));
    const int32_t viewId = box->GetComponent<Corvid::Network::CorvidNetworkView>()->ViewID();
    const int32_t setUps = creator->PathSetUps();
    As(RuntimeType::client);
    // In order: an unknown view, a path index past the only group, a template index past the two
    // entries, then a negative value for each index.
    for (auto [view, way, entry] :
         {std::tuple{987654, 0, 1}, std::tuple{viewId, 1, 1}, std::tuple{viewId, 0, 2},
          std::tuple{viewId, -1, 1}, std::tuple{viewId, 0, -1}})
        creator->RpcInitWall(view, way, entry);
    EXPECT_EQ(creator->PathSetUps(), setUps);
    // The same view with valid indices is accepted, which shows that the refusals came from the
    // arguments.
    creator->RpcInitWall(viewId, 0, 1);
    EXPECT_EQ(creator->PathSetUps(), setUps + 1) << "a good call still works";
}

TEST_F(WallCreatorTest, TheCreatorStartsWithTheGameAndThe21stObjectRemovesTheFirst)
{
    creator->probabilityOfEachTemplate = {1.0f, 0.0f};
    Steps(20);
    EXPECT_TRUE(All<MoveableBorderForStatue>().empty()) << "idle until the game starts";
    GameEventAdapter::OnServerGameStart.Invoke();
    // References rather than pointers, so that a removed wall reads as null and can still be
    // counted as seen.
    std::vector<Engine::Ref<Engine::SceneObject>> seen;
    // The frame limit ends the loop if spawning stalls, and the size check after it then reports
    // the failure.
    for (int frame = 0; frame < 400 && seen.size() < 21; ++frame)
    {
        Steps(1);
        for (MoveableBorderForStatue* statue : All<MoveableBorderForStatue>())
        {
            Engine::Ref<Engine::SceneObject> object(statue->GetSceneObject());
            const bool known =
                std::any_of(seen.begin(), seen.end(), [&](const auto& r) { return r.Get() == object.Get(); });
            if (object.Get() != nullptr && !known)
                seen.push_back(object);
        }
    }
    ASSERT_EQ(seen.size(), 21u);
    EXPECT_EQ(seen.front().Get(), nullptr) << "the oldest went for the 21st";
    EXPECT_NE(seen[1].Get(), nullptr);
    // The 21st spawn first removes one of the 20 live walls, so the count returns to the cap.
    EXPECT_EQ(creator->LiveCount(), 20u);
    EXPECT_TRUE(log.Contains("the oldest goes"));
}

TEST_F(WallCreatorTest, ABurstWallIsRemovedByTheServerAfterTwoSecondsAndPhonesOnlyBurstIt)
{
    creator->probabilityOfEachTemplate = {1.0f, 0.0f};
    Engine::SceneObject* wall = creator->CreatWall();
    ASSERT_NE(wall, nullptr);
    Engine::Ref<Engine::SceneObject> ref(wall);
    // The role changes only after the spawn, because CreatWall returns nothing on a client.
    As(RuntimeType::client);
    wall->GetComponent<WallBroken>()->CompleteToBroken(wall->GetTransform()->Position());
    EXPECT_TRUE(wall->GetComponent<WallBroken>()->IsBroken());
    // Well past the 103 frames within which the server removes its own burst wall below.
    Steps(150);
    EXPECT_NE(ref.Get(), nullptr) << "a phone leaves the networked wall to the server";
    As(RuntimeType::server);
    // The server part needs a fresh wall, as the first one was already burst in the client role.
    Engine::SceneObject* second = creator->CreatWall();
    Engine::Ref<Engine::SceneObject> secondRef(second);
    second->GetComponent<WallBroken>()->CompleteToBroken(second->GetTransform()->Position());
    // Stops just short of the two seconds; the five frames after the check carry it past them, so
    // both an early and a late removal would fail.
    Steps(98);
    EXPECT_NE(secondRef.Get(), nullptr);
    Steps(5);
    EXPECT_EQ(secondRef.Get(), nullptr) << "removed over the network after 2 s";
}

} // namespace
} // namespace Wobbly::Testing
