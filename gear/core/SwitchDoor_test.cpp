// The mover doors and what phones do with received values: the scale mover's lockstep, a reset
// before the server's origin arrived, received indices and rotations out of range, the sector
// colours and the squeeze push.
#include "gear/core/SwitchDoor.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Renderer.h"
#include "engine/services/Random.h"
#include "gear/core/DoorSwitch.h"
#include "gear/core/DoorTestSupport.h"
#include "gear/core/SectorTrap.h"
#include "gear/core/TrapDoors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Wobbly::Testing
{
namespace
{

using Engine::Quaternion;
using Engine::Vector3;

class SwitchDoorTest : public GearTest
{
protected:
    // Builds a door whose PY child carries the mover. The fields are filled in before
    // SetActive(true), so the door starts up with these values and not with its defaults.
    SwitchDoor* Door(Vector3 at)
    {
        Rooted r = MakeRooted("Door", at);
        auto* mover = r.PY->AddComponent<MoveBehaviour>();
        mover->moveMode = MoveMode::Local;
        auto* door = r.object->AddComponent<SwitchDoor>();
        door->offset = 2.0f;
        door->openingTime = door->closingTime = 0.5f;
        door->openStayTime = door->closeStayTime = 0.2f;
        r.object->SetActive(true);
        return door;
    }
};

// The placed position belongs to whichever state the door is placed in, and the offset leads to
// the other end. Placed open and moving down by 2, it closes at y = -2; placed closed and moving
// up, it opens at y = 2.
TEST_F(SwitchDoorTest, ADoorsEndsComeFromItsPlacedStateAndDirection)
{
    SwitchDoor* door = Door({});
    Steps(1);
    EXPECT_EQ(door->openPos, Vector3(0, 0, 0)) << "placed open";
    EXPECT_EQ(door->closePos, Vector3(0, -2, 0)) << "downward";
    EXPECT_FLOAT_EQ(door->totalDistance, 2.0f);
    ASSERT_EQ(door->Mover()->wayPointList.size(), 2u);
    // A door that stands open must close first, so the order of the waypoints depends on the
    // placed state as well.
    EXPECT_EQ(door->Mover()->wayPointList[0].targetV3, door->closePos) << "the first segment closes";
    door->doorType = SwitchDoor::SwitchDoorType::Upward;
    door->doorState = SwitchDoor::CurrentDoorState::Close;
    door->CalculatePos();
    EXPECT_EQ(door->closePos, Vector3(0, 0, 0));
    EXPECT_EQ(door->openPos, Vector3(0, 2, 0));
}

TEST_F(SwitchDoorTest, AClientResetBeforeTheOriginArrivedKeepsThePlacedPose)
{
    As(RuntimeType::client);
    SwitchDoor* door = Door({3, 1, 0});
    Steps(1);
    // Moves the body away by hand, so that the reset has something to undo.
    door->PY_root->GetTransform()->SetPosition({3, -1, 0});
    door->ResetGear();
    EXPECT_EQ(door->PY_root->GetTransform()->Position(), Vector3(3, 1, 0));
    // Differs from the placed x of 3, so the second reset shows which of the two positions it
    // used.
    door->originPos = {4, 1, 0};
    door->ResetGear();
    EXPECT_EQ(door->PY_root->GetTransform()->Position(), Vector3(4, 1, 0))
        << "once the server's origin is in";
}

// A client can hear that a step has ended while its own copy is still running. The message must
// neither cut the step short nor get lost: the index stays at 0 until the step ends, then moves on
// to 1 without a second message.
TEST_F(SwitchDoorTest, AScaleMoverToldOfAStepItStillRunsGoesOnWhenThatStepEnds)
{
    auto* scaler = Engine::SceneObject::Create("Scaler")->AddComponent<ScaleBehaviour>();
    scaler->SetIsServer(false);
    TransformStruct flat, full;
    flat.targetV3 = {1, 0, 1};
    flat.moveDuration = 0.4f;
    flat.ease = Engine::Ease::Linear;
    full = flat;
    full.targetV3 = {1, 1, 1};
    scaler->isLoop = true;
    scaler->wayPointList = {flat, full};
    std::vector<int32_t> ends;
    scaler->onEndScale.Add([&](int32_t index) { ends.push_back(index); });
    scaler->Init(0);
    // Five steps fall short of the 0.4 s segment, so the message below arrives in the middle of
    // it.
    Steps(5);
    scaler->MoveToNextIf(0);
    EXPECT_EQ(scaler->Index(), 0) << "still on its own step";
    // Together with the first five, these steps outlast the first segment but not the second, so
    // exactly one end has been reported.
    Steps(20);
    EXPECT_EQ(ends, std::vector<int32_t>{0});
    EXPECT_EQ(scaler->Index(), 1);
    // The second segment ends too. No message has come for it, and the full scale shows the mover
    // resting at that end.
    Steps(25);
    EXPECT_EQ(ends, (std::vector<int32_t>{0, 1}));
    EXPECT_FLOAT_EQ(scaler->GetTransform()->LocalScale().y, 1.0f);
}

// A phone ignores received indices, sides and rotations no server could have sent.
TEST_F(SwitchDoorTest, AScaleDoorsBodyFlattensAndGrowsBackWithItsSegments)
{
    // The box reaches from 0 to 2 above the PY pivot, and its centre scales along with its size.
    // At half scale it would reach from 0 to 1, already below the ray at 1.5, so a flattened door
    // lets the ray through.
    Rooted r = MakeRooted("ScaleDoor", {});
    r.PY->AddComponent<ScaleBehaviour>();
    auto* shape = r.PY->AddComponent<Engine::BoxCollider>();
    shape->SetSize({2, 2, 0.3f});
    shape->SetCenter({0, 1, 0});
    auto* door = r.object->AddComponent<SwitchDoorByScale>();
    door->DoorState = SwitchDoor::CurrentDoorState::Close;
    door->openingTime = door->closingTime = 0.4f;
    door->openStayTime = door->closeStayTime = 0.6f;
    r.object->SetActive(true);
    // Placed full; flat after its first segment (0.4 s), full again 0.6 s + 0.4 s later.
    const auto blocked = []
    {
        return Engine::Physics::Raycast({0, 1.5f, -2}, {0, 0, 1}, 4.0f,
                                        Engine::Physics::kDefaultRaycastLayers,
                                        Engine::QueryTriggerInteraction::Ignore);
    };
    EXPECT_TRUE(blocked());
    struct Case
    {
        int steps;
        bool full;
    };
    // These counts add up, unlike the absolute times in the gate tests: the second check comes
    // after 75 steps, once the 0.4 s, 0.6 s and 0.4 s have passed.
    for (const Case c : {Case{25, false}, Case{50, true}})
    {
        Steps(c.steps);
        EXPECT_EQ(blocked(), c.full) << c.steps;
    }
}

// Each receiver gets values beyond its range and must keep its state. The door has two waypoints,
// so 0 and 1 are its valid indices, and the list covers both neighbours of that range as well as
// far larger numbers.
TEST_F(SwitchDoorTest, APhoneIgnoresReceivedValuesOutOfRange)
{
    As(RuntimeType::client);
    SwitchDoor* door = Door({});
    Rooted p = MakeRooted("Panel");
    p.PY->AddComponent<RotateBehaviour>();
    auto* panel = p.object->AddComponent<Trap_Rectangle>();
    panel->mode = RotateBehaviour::TriggerMode::Trigger;
    p.object->SetActive(true);
    auto* lever = Engine::SceneObject::Create("Lever")->AddComponent<DoorSwitch>();
    Steps(1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int32_t doorIndex = door->Mover()->Index();
    for (int32_t index : {-1, 2, 255, 1 << 20})
        door->RpcSyncStatus(index);
    EXPECT_EQ(door->Mover()->Index(), doorIndex);
    // Minus one is missing from this list because it is the index the panel shows before its first
    // move.
    for (int32_t index : {-2, 2, 99})
        panel->RpcMoveNext(index);
    EXPECT_EQ(panel->rotateBehaviour->Index(), -1);
    const Quaternion before = panel->PY_root->GetTransform()->Rotation();
    // The three cases are a NaN component, a quaternion of length zero and one of length about
    // 3.16; none of them is a unit rotation. A NaN that got through would also fail the comparison
    // below, since NaN equals nothing.
    for (const Quaternion q : {Quaternion{nan, 0, 0, 1}, Quaternion{0, 0, 0, 0}, Quaternion{3, 0, 0, 1}})
        panel->RpcInit(q);
    EXPECT_EQ(panel->PY_root->GetTransform()->Rotation(), before);
    for (int32_t side : {-2, 2, 100})
        lever->RpcRotateClient(side);
    EXPECT_EQ(lever->GetTransform()->LocalRotation(), Quaternion::Identity());
}

// Six shades form three pairs, each with a material of its own. The picked colour is held back
// until PY has turned past 50 degrees: nothing shows at 40, and at 60 the alpha is 0.5.
TEST_F(SwitchDoorTest, APhoneColoursThePickedSectorsOnlyOnceTheMaskTurnedFiftyDegrees)
{
    As(RuntimeType::client);
    Rooted m = MakeRooted("Mask");
    Engine::MaterialLibrary::Clear();
    std::vector<Engine::MeshRenderer*> shades;
    for (int i = 0; i < 6; ++i)
    {
        Engine::SceneObject* shade = Engine::SceneObject::Create("Shade");
        shade->GetTransform()->SetParent(m.PR->GetTransform(), false);
        auto* renderer = shade->AddComponent<Engine::MeshRenderer>();
        // All six start on the same library material, so the differing materials checked below
        // must come from the mask. If they stayed shared, colouring one pair would colour the
        // others too.
        renderer->SetSharedMaterial(Engine::MaterialLibrary::Get("Shade"));
        shades.push_back(renderer);
    }
    auto* mask = m.object->AddComponent<Trap_SectorMask>();
    m.object->SetActive(true);
    Steps(1);
    EXPECT_EQ(shades[1]->GetMaterial(), shades[0]->GetMaterial()) << "a pair shares one material";
    EXPECT_NE(shades[2]->GetMaterial(), shades[0]->GetMaterial());
    // Index 2 names a shade and so colours shades 2 and 3. There is no shade for 99 or -1, and
    // these must be skipped without spoiling the valid entry.
    mask->RpcUpdateTrapDoorColor({2, 99, -1});
    const auto alpha = [&](int i)
    { return shades[static_cast<size_t>(i)]->GetMaterial()->GetColor("_BaseColor").a; };
    EXPECT_FLOAT_EQ(alpha(2), 0.0f);
    m.PY->GetTransform()->SetRotation(Quaternion::Euler(0, 40, 0));
    Steps(1);
    EXPECT_FLOAT_EQ(alpha(2), 0.0f) << "40 degrees";
    m.PY->GetTransform()->SetRotation(Quaternion::Euler(0, 60, 0));
    Steps(1);
    EXPECT_FLOAT_EQ(alpha(2), 0.5f);
    EXPECT_FLOAT_EQ(alpha(3), 0.5f) << "its pair with it";
    EXPECT_FLOAT_EQ(alpha(0), 0.0f);
    // PR has to follow the rotation given to PY. The small angle allows for rounding, where an
    // exact comparison might fail.
    EXPECT_LT(Quaternion::Angle(m.PR->GetTransform()->Rotation(), Quaternion::Euler(0, 60, 0)), 0.01f);
    mask->RpcResumeTrapState();
    EXPECT_FLOAT_EQ(alpha(2), 0.0f);
}

// The area is not rotated, so its forward axis is z. A point at z = 7 lies 2 in front of the area
// at z = 5 and is pushed forward; one at z = 4 is pushed back, however far off it is in x or y.
TEST_F(SwitchDoorTest, TheSqueezePushPointsAwayFromTheAreaAndEitherWayOnItsPlane)
{
    Rooted r = MakeRooted("Fast");
    Engine::SceneObject* area = Engine::SceneObject::Create("Squeeze");
    area->GetTransform()->SetPosition({0, 0, 5});
    auto* door = r.object->AddComponent<SwitchDoorFastOriginal>();
    door->squzzeArea = area->GetTransform();
    r.object->SetActive(true);
    EXPECT_EQ(door->PushDirection({1, 0, 7}), Vector3(0, 0, 1));
    EXPECT_EQ(door->PushDirection({1, 3, 4}), Vector3(0, 0, -1)) << "only the forward axis counts";
    // The fixed seed makes the draws below the same on each run.
    Engine::Random::SetSeed(3);
    int forward = 0;
    for (int i = 0; i < 200; ++i)
    {
        // This point lies exactly on the plane, where the distance has no sign, so the side is
        // drawn at random. The length must still be 1, as a zero vector would not push at all.
        const Vector3 v = door->PushDirection({2, 0, 5});
        ASSERT_FLOAT_EQ(std::fabs(v.z), 1.0f);
        forward += v.z > 0.0f;
    }
    // With even odds, about 100 of 200 draws point forward, with a standard deviation near 7.
    // Limits 40 away from that catch a one-sided choice without being tight.
    EXPECT_GT(forward, 60);
    EXPECT_LT(forward, 140);
}

} // namespace
} // namespace Wobbly::Testing
