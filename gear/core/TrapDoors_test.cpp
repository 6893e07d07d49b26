// Trap doors, the sector trap's pick and spin, and the level utilities, on the battle server.
#include "gear/core/LevelUtilities.h"
#include "gear/core/SectorTrap.h"
#include "gear/core/TrapDoors.h"

#include "engine/physics/SphereCollider.h"
#include "engine/services/Random.h"
#include "gear/core/DoorTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace Wobbly::Testing
{
namespace
{

using Engine::Quaternion;
using Engine::Vector3;

// Builds single doors with round numbers. The tests count in steps of 0.02 s, as the 300 frames
// for a 6 s cycle show.
class TrapTest : public GearTest
{
protected:
    Trap_Ring* Ring(bool inverse)
    {
        Rooted r = MakeRooted("Ring");
        auto* ring = r.object->AddComponent<Trap_Ring>();
        ring->doorMaxAngle = 90.0f;
        ring->doorOpenTime = 1.0f;
        ring->doorCloseTime = 1.0f;
        ring->doorStayOpenDuration = 2.0f;
        ring->doorStayCloseDuration = 2.0f;
        ring->inverseRotateDirection = inverse;
        r.object->SetActive(true);
        return ring;
    }
    Trap_Rectangle* Panel(RotateBehaviour::TriggerMode mode)
    {
        Rooted r = MakeRooted("Panel");
        // The mover sits on the physics root and is not assigned to the panel, so these tests also
        // cover the lookup in InitInformation.
        r.PY->AddComponent<RotateBehaviour>();
        auto* panel = r.object->AddComponent<Trap_Rectangle>();
        panel->mode = mode;
        panel->doorOpenTime = 0.5f;
        panel->doorCloseTime = 0.5f;
        r.object->SetActive(true);
        return panel;
    }
};

TEST_F(TrapTest, ARingDoorTurnsAtNinetyDegreesASecondStopsExactlyAndCyclesEverySixSeconds)
{
    for (const bool inverse : {false, true})
    {
        Trap_Ring* ring = Ring(inverse);
        // Runs the server init, which works out the speeds and limits checked next, and uses up
        // the update spent on the zero start delay.
        Steps(1);
        const float open = inverse ? -90.0f : 90.0f;
        EXPECT_FLOAT_EQ(ring->doorOpenSpeed, inverse ? -90.0f : 90.0f);
        // The inverted ring's lower limit is not set by the test: it comes from doorMaxAngle, 90
        // turned into -90.
        EXPECT_FLOAT_EQ(ring->doorMinAngle, inverse ? -90.0f : 0.0f);
        std::vector<int> opened;
        bool wasOpen = false;
        float lowest = 0.0f, highest = 0.0f;
        // 1000 frames are 20 s. With openings near frames 51, 351, 651 and 951 there is room for
        // more than the three required below.
        for (int frame = 0; frame < 1000; ++frame)
        {
            Steps(1);
            lowest = std::min(lowest, ring->curAngleX);
            highest = std::max(highest, ring->curAngleX);
            // isOpen changes in the same update that puts the angle on its limit, so the frame of
            // the change can be compared exactly, without a tolerance.
            if (ring->isOpen && !wasOpen)
            {
                opened.push_back(frame);
                EXPECT_EQ(ring->curAngleX, open) << "exactly on the limit";
            }
            if (!ring->isOpen && wasOpen)
            {
                EXPECT_EQ(ring->curAngleX, 0.0f);
            }
            wasOpen = ring->isOpen;
        }
        ASSERT_GE(opened.size(), 3u);
        EXPECT_NEAR(opened[0], 51, 1) << "one frame to leave the delay, 50 frames of turning";
        // One cycle is 1 s opening, 2 s open, 1 s closing and 2 s closed. The carried overshoot of
        // the stays keeps the spacing within a frame of 300.
        for (size_t i = 1; i < opened.size(); ++i)
            EXPECT_NEAR(opened[i] - opened[i - 1], 300, 1) << "6 s";
        EXPECT_FLOAT_EQ(inverse ? lowest : highest, open);
        EXPECT_FLOAT_EQ(inverse ? highest : lowest, 0.0f);
        // The physics root shows the angle about the door's axis.
        const Quaternion expected = Quaternion::Euler(0, -90, ring->curAngleX) * Quaternion::Euler(0, 90, 0);
        // The root starts unturned, so taking off the 90 degree yaw leaves a yaw of -90, and the
        // door's angle goes in as z beside it.
        EXPECT_LT(Quaternion::Angle(ring->PY_root->GetTransform()->Rotation(), expected), 0.01f);
    }
}

TEST_F(TrapTest, ATriggerModePanelSwingsOncePerChangeOfTheSwitchSignal)
{
    Trap_Rectangle* panel = Panel(RotateBehaviour::TriggerMode::Trigger);
    Steps(1);
    RotateBehaviour* rotator = panel->rotateBehaviour.Get();
    ASSERT_NE(rotator, nullptr);
    ASSERT_EQ(rotator->wayPointList.size(), 2u);
    // Without inversion the opening step is negative, so a 90 degree door swings to -90 about x.
    EXPECT_EQ(rotator->wayPointList[0].targetV3, Vector3(-90, 0, 0));
    panel->MoveToNext(false);
    // The repeated signal must be dropped, since originalState is already false. A second step
    // would bring the index to 1 and swing the panel back.
    panel->MoveToNext(false);
    // 40 steps are 0.8 s, enough for the 0.5 s swing but not for the default 2 s stay, so a
    // Trigger step has to start without waiting out the stay.
    Steps(40);
    EXPECT_FALSE(panel->originalState);
    EXPECT_EQ(rotator->Index(), 0) << "one swing";
    EXPECT_LT(Quaternion::Angle(panel->PY_root->GetTransform()->Rotation(), Quaternion::Euler(-90, 0, 0)),
              0.1f);
    // The way back starts from the origin turned by maxRotation and adds +90 degrees, so it ends
    // at the unturned pose.
    panel->MoveToNext(true);
    Steps(40);
    EXPECT_TRUE(panel->originalState);
    EXPECT_LT(Quaternion::Angle(panel->PY_root->GetTransform()->Rotation(), Quaternion::Identity()), 0.1f);
}

TEST_F(TrapTest, ATimerPanelIsOpenFromItsOpeningSwingToItsClosingSwing)
{
    Trap_Rectangle* panel = Panel(RotateBehaviour::TriggerMode::Timer);
    // Set before the first step, because the init copies the stay into the closing waypoint and
    // later changes to the field would not reach the mover.
    panel->doorStayOpenDuration = 1.0f;
    Steps(5);
    EXPECT_TRUE(panel->IsWaiting(0, 1)) << "the opening swing started";
    Steps(40);
    EXPECT_TRUE(panel->isOpen);
    // From the start of the opening, 0.5 s of swing and 1 s of stay put the closing swing at 1.5
    // s, or step 75. The check before this falls on step 45 and the one after on step 85, while
    // the panel is still swinging shut.
    Steps(40);
    EXPECT_FALSE(panel->isOpen) << "the closing swing started after the open stay";
}

class SectorTest : public GearTest
{
protected:
    void SetUp() override
    {
        GearTest::SetUp();
        // A fixed seed makes the random picks the same in each run, so a failure can be repeated.
        Engine::Random::SetSeed(11);
        Engine::SceneObject* floor = Engine::SceneObject::Create("Sectors");
        for (int i = 0; i < 12; ++i)
        {
            Rooted r = MakeRooted("Door" + std::to_string(i));
            r.PY->AddComponent<RotateBehaviour>();
            auto* door = r.object->AddComponent<Trap_Sector>();
            // This state leads the init to initScorMask, which leaves the mover disabled. With the
            // default state the doors would start their own Timer run.
            door->gearState = Trap_Rectangle::GearState::UsingNetworkTransform;
            r.object->GetTransform()->SetParent(floor->GetTransform(), false);
            r.object->SetActive(true);
            // Kept in creation order, so that doors[i] can be compared with the controller's door
            // numbers.
            doors.push_back(door);
        }
        Rooted m = MakeRooted("Mask");
        mask = m.object->AddComponent<Trap_SectorMask>();
        mask->maxRotateAngleSpeed = 360.0f;
        mask->rotateDelay = 0.2f;
        mask->speedUpRotateTime = 1.0f;
        mask->normalRotateTime = 1.0f;
        mask->slowDownRotateTime = 2.0f;
        mask->stopTime = 0.5f;
        Engine::SceneObject* control = Engine::SceneObject::Create("Controller");
        // Mask and controller refer to each other, so the controller's object stays inactive until
        // both links are set; then the mask is activated first.
        control->SetActive(false);
        control->GetTransform()->SetParent(floor->GetTransform(), false);
        controller = control->AddComponent<Trap_SectorController>();
        controller->trapMask = mask;
        mask->controller = controller;
        m.object->SetActive(true);
        control->SetActive(true);
    }
    // Picked pairs are even, distinct and never neighbours on the ring of 6 pairs.
    static void ExpectApart(const std::vector<int32_t>& picked)
    {
        for (size_t i = 0; i < picked.size(); ++i)
        {
            EXPECT_EQ(picked[i] % 2, 0);
            for (size_t j = i + 1; j < picked.size(); ++j)
            {
                // Adding 12 keeps the remainder from going negative. Picks 0 and 10 give (0 - 10 +
                // 12) % 12 = 2, which are neighbours across the end of the ring; 0 and 4 give 8,
                // which is allowed.
                const int32_t gap = (picked[i] - picked[j] + 12) % 12;
                EXPECT_NE(gap, 0);
                EXPECT_NE(gap, 2);
                EXPECT_NE(gap, 10);
            }
        }
    }

    std::vector<Trap_Sector*> doors;
    Trap_SectorMask* mask = nullptr;
    Trap_SectorController* controller = nullptr;
};

TEST_F(SectorTest, PicksAreNonAdjacentPairsAndTooLargeACountIsCappedToWhatTheRingAllows)
{
    // Long enough that the controller makes no pick of its own while the test calls
    // GetRandomDoorId directly.
    controller->startDelay = 100.0f;
    Steps(1);
    ASSERT_EQ(controller->trapDoorList.size(), 12u);
    // Door numbers wrap around the ring of 12: -2 becomes 10 and 13 becomes 1.
    EXPECT_EQ(controller->GetDoorIndex(-2), 10);
    EXPECT_EQ(controller->GetDoorIndex(13), 1);
    struct Case
    {
        std::vector<int32_t> list;
        size_t expected;
    };
    // An empty list falls back to 2 pairs, and a list of several counts starts with the entry at
    // groupOpenId, here 1. Asking for 4 yields 3, because six pairs on a ring leave room for three
    // without neighbours, such as 0, 4 and 8.
    for (const Case& c : {Case{{}, 2u}, Case{{2}, 2u}, Case{{1, 3}, 1u}, Case{{4}, 3u}, Case{{3}, 3u}})
    {
        controller->groupOpenList = c.list;
        controller->groupOpenId = 0;
        // The picks are random, so a rare neighbouring pair would show up only over many rounds.
        for (int round = 0; round < 200; ++round)
        {
            const std::vector<int32_t> picked = controller->GetRandomDoorId();
            ASSERT_EQ(picked.size(), c.expected) << round;
            ExpectApart(picked);
            // The expected size belongs to the first entry of a two-entry list, so just one pick
            // is checked there.
            if (c.list.size() == 2)
                break;
        }
    }
    EXPECT_EQ(controller->MaxPairs(), 3);
    EXPECT_TRUE(log.Contains(Engine::LogKind::Warning, "4 pairs asked, the ring allows 3"));
}

TEST_F(SectorTest, TheMaskStartsAtAMultipleOfSixtySpinsStopsAndThenThePickedDoorsSwing)
{
    Steps(1);
    std::set<int> yaws;
    for (int i = 0; i < 60; ++i)
    {
        // Called directly to sample the random start angle. More than three different multiples of
        // 60 in 60 calls show that the start is not fixed.
        mask->SetRotateAngle({0, 4}, 360.0f);
        yaws.insert(static_cast<int>(mask->curAngle));
        EXPECT_EQ(static_cast<int>(mask->curAngle) % 60, 0);
    }
    EXPECT_GT(yaws.size(), 3u);
    // Puts the mask back at rest after the direct calls, so that a cleared Stop further down shows
    // that a new spin has begun.
    mask->Stop = true;
    for (Trap_Sector* door : doors)
    {
        ASSERT_TRUE(door->rotateBehaviour);
        EXPECT_FALSE(door->rotateBehaviour->Enabled()) << "waiting for the controller";
    }

    // Start delay 0: the first pick comes right after it.
    Steps(2);
    ASSERT_TRUE(controller->waitForDoorOpen);
    // A copy, because the loop below keeps stepping the controller while this list is its live
    // field.
    const std::vector<int32_t> picked = controller->doorToOpenList;
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_FALSE(mask->Stop);
    int frames = 0;
    // The mask's times add up to 0.2 + 1 + 1 + 2 + 0.5 = 4.7 s, about 235 steps. The cap of 2000
    // turns a spin without an end into a failed assertion instead of a hanging test.
    while (!mask->Stop && frames < 2000)
    {
        Steps(1);
        ++frames;
    }
    ASSERT_TRUE(mask->Stop) << "the spin ends";
    EXPECT_LT(mask->curAngle, 10.0f);
    EXPECT_FALSE(controller->waitForDoorOpen);
    std::set<int32_t> started;
    for (int32_t first : picked)
    {
        started.insert(first);
        // A pick names the even door of a pair and its neighbour swings with it: picks 0 and 4
        // start doors 0, 1, 4 and 5, and the other eight must stay disabled.
        started.insert(first + 1);
    }
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(doors[static_cast<size_t>(i)]->rotateBehaviour->Enabled(), started.count(i) == 1) << i;
}

class UtilityTest : public GearTest
{
};

TEST_F(UtilityTest, ASqueezeAreaPushesOnlyOnceItsPusherHasReachedItsDepth)
{
    Engine::SceneObject* pusher = Engine::SceneObject::Create("Pusher");
    Engine::SceneObject* areaObject = Engine::SceneObject::Create("Area");
    areaObject->GetTransform()->SetParent(pusher->GetTransform(), false);
    auto* area = areaObject->AddComponent<SquzzeArea>();
    area->minZ = 2.0f;
    area->squzzeForce = 3.0f;
    area->isForward = true;
    GearCharacter bot = MakeCharacter("Bot", Who::Bot, {0.5f, 0, 0});
    // The trigger handler is called by hand, so the result does not hang on the physics step
    // finding the overlap.
    area->OnTriggerEnter(*bot.collider);
    ASSERT_EQ(area->hitPlayers.size(), 1u);
    GearCharacter remote = MakeCharacter("Remote", Who::Remote, {0.5f, 0, 0});
    area->OnTriggerEnter(*remote.collider);
    EXPECT_EQ(area->hitPlayers.size(), 1u) << "another peer's human is pushed on its own phone";

    struct Case
    {
        float z;
        bool pushed;
    };
    // The depth itself counts as reached: 1.9 is short of minZ 2.0, and 2.0 is enough.
    for (const Case c : {Case{1.9f, false}, Case{2.0f, true}})
    {
        pusher->GetTransform()->SetLocalPosition({0, 0, c.z});
        EXPECT_EQ(area->DepthReached(), c.pushed) << c.z;
    }
    // Inversion flips the comparison but keeps the limit included, so 2.1 fails and 2.0 passes
    // again.
    area->forwardInverse = true;
    pusher->GetTransform()->SetLocalPosition({0, 0, 2.1f});
    EXPECT_FALSE(area->DepthReached()) << "an inverse pusher pushes at or below its depth";
    pusher->GetTransform()->SetLocalPosition({0, 0, 2.0f});
    EXPECT_TRUE(area->DepthReached());
    area->OnTriggerExit(*bot.collider);
    EXPECT_TRUE(area->hitPlayers.empty());
}

TEST_F(UtilityTest, ASqueezePushGoesToTheBodysSideAndSparesABodyAlreadyLeavingFast)
{
    Engine::SceneObject* pusher = Engine::SceneObject::Create("Pusher");
    pusher->GetTransform()->SetLocalPosition({0, 0, 5});
    Engine::SceneObject* areaObject = Engine::SceneObject::Create("Area");
    areaObject->GetTransform()->SetParent(pusher->GetTransform(), false);
    auto* area = areaObject->AddComponent<SquzzeArea>();
    area->squzzeForce = 3.0f;
    area->isForward = true;
    struct Case
    {
        float x;
        Vector3 velocity;
        float expectedX;
    };
    // The push of 3 goes to the side the body is on, and a body at x = 0 goes to the positive
    // side. A body leaving at 5 keeps its speed, while one coming in at -1 ends at -1 + 3 = 2, so
    // the push is added to the velocity and does not replace it.
    for (const Case c : {Case{-1.0f, {}, -3.0f}, Case{0.0f, {}, 3.0f}, Case{1.0f, {5, 0, 0}, 5.0f},
                         Case{1.0f, {-1, 0, 0}, 2.0f}})
    {
        Engine::SceneObject* body = Engine::SceneObject::Create("Body");
        body->GetTransform()->SetPosition({c.x, 0, 5});
        auto* rigid = body->AddComponent<Engine::Rigidbody>();
        rigid->SetUseGravity(false);
        rigid->SetVelocity(c.velocity);
        // Filled in directly to leave the trigger and its choice of characters out of this test.
        area->hitPlayers = {rigid};
        // A single step, because a second one could push the same body again.
        Steps(1);
        EXPECT_NEAR(rigid->Velocity().x, c.expectedX, 1e-3f) << c.x;
        Engine::Object::DestroyImmediate(body);
    }
}

TEST_F(UtilityTest, APointGroupOfThreeRowsAndTwoColumnsStartsWithTheMiddleRow)
{
    auto* points = Engine::SceneObject::Create("Points")->AddComponent<PointGroup>();
    points->rowCount = 3;
    points->columnCount = 2;
    points->rowSpace = 1.0f;
    points->columnSpace = 1.0f;
    points->RefreshLayout();
    ASSERT_EQ(points->group.size(), 6u);
    std::vector<Vector3> order;
    for (Engine::Transform* child : points->GetTransform()->Children())
        order.push_back(child->LocalPosition());
    // Rows lie along x at -1.5, -0.5 and 0.5, columns along z at 0 and -1. The middle row comes
    // first with both columns, then the outer rows column by column, the lower x before the
    // higher.
    EXPECT_THAT(order,
                ::testing::ElementsAre(Vector3(-0.5f, 0, 0), Vector3(-0.5f, 0, -1), Vector3(-1.5f, 0, 0),
                                       Vector3(0.5f, 0, 0), Vector3(-1.5f, 0, -1), Vector3(0.5f, 0, -1)));
    points->rowCount = 1;
    points->columnCount = 0;
    points->RefreshLayout();
    // One row with a column count of 0 still leaves one point, not none. The count is read without
    // a step in between, so the five others must be gone as soon as RefreshLayout returns.
    EXPECT_EQ(points->GetTransform()->ChildCount(), 1) << "surplus points go";
}

} // namespace
} // namespace Wobbly::Testing
