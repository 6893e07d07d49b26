// The tutorial rooms: their start point, entering with and without the entering timeline, mid-room
// timelines that replace each other, leaving, skipping and the guards they make.
#include "modes/tutorial/NewbieRoom.h"

#include "modes/tutorial/NewbieTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

class NewbieRoomTest : public NewbieFixture
{
};

struct StartCase
{
    int children;
    // True when the group's first child is expected as the start, false when it is the group
    // itself.
    bool child;
};

class NewbieStartPointTest : public NewbieRoomTest, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(NewbieStartPointTest, AnOnlyChildIsThePlayersStartElseThePointItself)
{
    NewbieRoom* room = MakeRoom({}, 1);
    Engine::Transform* group = room->playerStartPoint.Get()->GetTransform();
    // The fixture's room may bring children of its own. They must go immediately: with a deferred
    // destroy the count would not fall and the loop would not end.
    while (group->ChildCount() > 0)
        Engine::Object::DestroyImmediate(group->GetChild(0)->GetSceneObject());
    for (int i = 0; i < GetParam().children; ++i)
        Engine::SceneObject::Create("Point")->GetTransform()->SetParent(group, false);
    Engine::Transform* start = room->GetPlayerStartPoint();
    EXPECT_EQ(start, GetParam().child ? group->GetChild(0) : group);
}

// None, one and two children: only exactly one is taken as the start.
INSTANTIATE_TEST_SUITE_P(Cases, NewbieStartPointTest,
                         ::testing::Values(StartCase{0, false}, StartCase{1, true}, StartCase{2, false}));

TEST_F(NewbieRoomTest, MissingPointsAreNone)
{
    NewbieRoom* room = MakeRoom({}, 0);
    room->playerStartPoint = Engine::Ref<PointGroup>();
    EXPECT_EQ(room->GetPlayerStartPoint(), nullptr);
    EXPECT_EQ(room->GetGuideStartPoint(), nullptr);
    // The room has no guard points, so 0 is already past the end; -1 covers the negative side.
    for (int index : {-1, 0, 3})
        EXPECT_EQ(room->GetGuardStartPoint(index), nullptr) << index;
}

TEST_F(NewbieRoomTest, EnterWithoutTheTimelineAtOnceWithItAfterItsDuration)
{
    for (const bool playCG : {false, true})
    {
        NewbieRoom* room = MakeRoom({}, 2);
        Engine::SceneObject* in = Timeline(2.0f, "In");
        // Starts switched off, so it can play only if Enter() activates the point first.
        in->SetActive(false);
        room->inCameraPoint = Engine::Ref<Engine::SceneObject>(in);
        Engine::SceneObject* gate = Engine::SceneObject::Create("Gate");
        room->lastTeleportGate = Engine::Ref<Engine::SceneObject>(gate);
        room->Enter(playCG);
        // Checked before any frame runs: without the timeline the room is entered within the call
        // itself.
        EXPECT_EQ(room->Entered(), !playCG) << playCG;
        if (!playCG)
            continue;
        EXPECT_TRUE(room->PlayingCG());
        EXPECT_FALSE(gate->ActiveSelf()) << "hidden while the timeline plays";
        Frames(100); // 1.67 s
        EXPECT_FALSE(room->Entered());
        // 130 frames in all, about 2.17 s, which is past the 2 s of the timeline.
        Frames(30);
        EXPECT_TRUE(room->Entered());
        EXPECT_FALSE(room->PlayingCG());
        EXPECT_FALSE(in->ActiveSelf());
        EXPECT_TRUE(gate->ActiveSelf());
    }
}

TEST_F(NewbieRoomTest, ATimelineObjectWithoutAPlayerEntersAtOnce)
{
    NewbieRoom* room = MakeRoom({}, 2);
    // New and active, so finding it off afterwards shows that Enter() put it away itself.
    Engine::SceneObject* in = Engine::SceneObject::Create("In");
    room->inCameraPoint = Engine::Ref<Engine::SceneObject>(in);
    room->Enter(true);
    EXPECT_TRUE(room->Entered());
    EXPECT_FALSE(in->ActiveSelf());
}

// At 60 frames a second the first timeline is replaced after 0.5 s. Another 60 frames bring it to
// 1.5 s, past its own 1 s, while the second stands at 1 s of 3. After 130 more the second has had
// about 3.17 s and is over.
TEST_F(NewbieRoomTest, ANewMiddleTimelineCancelsTheOldWait)
{
    NewbieRoom* room = MakeRoom({}, 1);
    Engine::SceneObject* first = Timeline(1.0f, "First");
    Engine::SceneObject* second = Timeline(3.0f, "Second");
    room->middleCameraPoints = {Engine::Ref<Engine::SceneObject>(first),
                                Engine::Ref<Engine::SceneObject>(second)};
    room->PlayMiddleCG(0, false);
    Frames(30);
    room->PlayMiddleCG(1, false);
    EXPECT_FALSE(first->ActiveSelf());
    Frames(60); // the first would have run out here
    EXPECT_FALSE(room->MiddleCGOver());
    Frames(130);
    EXPECT_TRUE(room->MiddleCGOver());
    EXPECT_TRUE(second->ActiveSelf()) << "without auto end the last frame stays until EndCG";
    room->EndCG();
    EXPECT_FALSE(second->ActiveSelf());

    // The list has two entries, so 5 matches none: nothing plays, and the call still switches both
    // timelines off.
    room->PlayMiddleCG(5, true);
    EXPECT_TRUE(room->MiddleCGOver()) << "an index without a timeline is over at once";
    EXPECT_FALSE(second->ActiveSelf());
}

TEST_F(NewbieRoomTest, SkipKeepsOrHidesTheRoomAndClosesItsWalls)
{
    for (const bool hide : {false, true})
    {
        NewbieRoom* room = MakeRoom({}, 1);
        Engine::SceneObject* wall = Engine::SceneObject::Create("AirWall");
        Engine::SceneObject* end = Engine::SceneObject::Create("EndWall");
        wall->SetActive(false);
        end->SetActive(false);
        // The empty second entry checks that the walls are closed even when one of them is
        // missing.
        room->airWalls = {Engine::Ref<Engine::SceneObject>(wall), Engine::Ref<Engine::SceneObject>()};
        room->endWall = Engine::Ref<Engine::SceneObject>(end);
        room->Skip(hide);
        EXPECT_EQ(Visible(*room), !hide) << hide;
        EXPECT_TRUE(wall->ActiveSelf() && end->ActiveSelf()) << hide;
        EXPECT_TRUE(room->Entered() && room->Exited()) << hide;
        // Off in both cases, because Clean() disables the start point before hiding is even
        // considered.
        EXPECT_FALSE(room->playerStartPoint.Get()->GetSceneObject()->ActiveSelf());
    }
}

TEST_F(NewbieRoomTest, LeavingPlaysTheOutTimelineThenCleansClosesAndReportsExited)
{
    NewbieRoom* room = MakeRoom({}, 1);
    Engine::SceneObject* out = Timeline(1.0f, "Out");
    out->SetActive(false);
    room->outCameraPoint = Engine::Ref<Engine::SceneObject>(out);
    room->Exit();
    EXPECT_FALSE(room->Exited());
    // 70 frames are about 1.17 s, just past the 1 s timeline, so GoOut() has run by now.
    Frames(70);
    EXPECT_TRUE(room->Exited());
    EXPECT_FALSE(Visible(*room));

    // The second room has no leaving timeline, so Exit() goes straight through to GoOut() and no
    // frame is needed.
    NewbieRoom* kept = MakeRoom({}, 1);
    kept->notHide = true;
    kept->Exit();
    EXPECT_TRUE(kept->Exited() && Visible(*kept)) << "no out timeline: at once; notHide keeps it shown";
}

TEST_F(NewbieRoomTest, EnteringMakesAGuardPerPresentPointAndCleaningRemovesThem)
{
    std::vector<Engine::SceneObject*> guards;
    // Creates an object only for the name "Guard" and returns null for others, so one hook serves
    // both the successful and the failed creation below.
    NewbieNetwork::Instantiate = [&](const std::string& name, Engine::Vector3 at, Engine::Quaternion)
    {
        created.push_back(name);
        if (name != "Guard")
            return static_cast<Engine::SceneObject*>(nullptr);
        Engine::SceneObject* guard = Engine::SceneObject::Create(name);
        guard->GetTransform()->SetPosition(at);
        guards.push_back(guard);
        return guard;
    };
    int destroyed = 0;
    NewbieNetwork::Destroy = [&](Engine::SceneObject*) { ++destroyed; };
    NewbieRoom* room = MakeRoom({}, 1);
    room->guardTemplate = "Guard";
    Engine::SceneObject* a = Engine::SceneObject::Create("A");
    Engine::SceneObject* b = Engine::SceneObject::Create("B");
    // The empty middle point must be skipped: three points, but only two requests and two entries.
    room->guardPoints = {Engine::Ref<Engine::Transform>(a->GetTransform()), Engine::Ref<Engine::Transform>(),
                         Engine::Ref<Engine::Transform>(b->GetTransform())};
    room->Enter(false);
    EXPECT_EQ(created, (std::vector<std::string>{"Guard", "Guard"}));
    EXPECT_EQ(room->GetGuards().size(), 2u) << "guards without a walker are kept as empty entries";
    room->Clean();
    EXPECT_EQ(destroyed, 0) << "an entry without a walker has nothing to remove";

    // Here the hook returns null. Unlike a guard without a walker, a guard that was never made
    // leaves no entry at all.
    NewbieRoom* none = MakeRoom({}, 1);
    none->guardTemplate = "Nothing";
    none->guardPoints = {Engine::Ref<Engine::Transform>(a->GetTransform())};
    none->Enter(false);
    EXPECT_TRUE(none->GetGuards().empty());
}

TEST_F(NewbieRoomTest, EnteringHandsTheTutorialFlowItsGuideRoad)
{
    MakeFlow(1);
    NewbieRoom* room = MakeRoom({50, 0, 0}, 4);
    // Set to a value other than 0 beforehand, so the check below shows that entering really resets
    // it.
    flow->roadPointsIndex = 3;
    room->Enter(false);
    EXPECT_EQ(flow->roadPointsIndex, 0);
    ASSERT_EQ(flow->guideRoadPoints.size(), 4u);
    EXPECT_EQ(flow->guideRoadPoints[0].Get(), room->GetGuideStartPoint());
    // The last road point: no further target, the index stays.
    flow->roadPointsIndex = 3;
    // With four points, 3 is the last index. Were it moved on regardless, it would point past the
    // end of the road.
    EXPECT_EQ(flow->GetNextRoadPoint(), nullptr);
    EXPECT_EQ(flow->roadPointsIndex, 3);
}

} // namespace
} // namespace Wobbly::Testing
