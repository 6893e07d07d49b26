// Moving gear between a server, a client and a host of the in-process harness: the clients snap to
// the server's rotation at each step, a hostile phone's segment and rotation calls move nothing on
// any peer, and a host's spinning plate starts each step by its own call.
#include "gear/core/GearRoomTestSupport.h"
#include "gear/core/GearTestSupport.h"
#include "gear/hazards/MoveableBorder.h"
#include "gear/hazards/Rotators.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/sync/PackRoundTrip.h"
#include "net/room/transport/TransportTestSupport.h"
#include "sync/generated/Pack_MoveableBorder.h"
#include "sync/generated/Pack_MovingPlatform.h"
#include "sync/generated/Pack_SameFrequency.h"
#include "sync/generated/Pack_SpinningWheelArea.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <thread>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::NetworkBehaviorAdapter;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
using Corvid::Network::Testing::NetworkPeer;
using Corvid::Network::Testing::NetworkPeerHarness;
using Engine::Quaternion;
using Engine::Vector3;

// Copies of one gear on different peers belong together through the same view id, so gears that
// share a room need different ones.
constexpr int32_t kBorderId = 11;
constexpr int32_t kArmId = 12;
constexpr int32_t kPlateId = 13;
constexpr int32_t kWheelId = 14;

class PlatformRoomTest : public GearRoomFixture
{
protected:
    // `serverRole` is read here, so a derived fixture has to set it before it calls this method.
    void SetUp() override
    {
        EngineTest::SetUp();
        StartRoom(1, serverRole);
    }

    // A gear object with its view, the two roots and a mover of `M` on the physics root.
    template <class G, class M>
    G* Gear(NetworkPeer& peer, int32_t viewId, const std::function<void(G&)>& data)
    {
        // The role is one static value for all peers in this process. It is set to the role of the
        // peer being furnished, so that the gear picks the matching set-up, and goes back to the
        // server's role at the end.
        NetworkBehaviorAdapter::RuntimeType = RoleOf(&peer);
        G* gear = peer.Run(
            [&]
            {
                Engine::SceneObject* object = Engine::SceneObject::Create("Gear" + std::to_string(viewId));
                // The object stays inactive while it is put together. Activating it last means
                // that the gear's set-up finds the view id, both roots, the mover and the level
                // data in place.
                object->SetActive(false);
                object->AddComponent<CorvidNetworkView>()->SetViewID(viewId);
                for (const char* name : {"PR_root", "PY_root"})
                {
                    Engine::SceneObject* root = Engine::SceneObject::Create(name);
                    root->GetTransform()->SetParent(object->GetTransform(), false);
                }
                object->GetTransform()->Find("PY_root")->GetSceneObject()->AddComponent<M>();
                G* g = object->AddComponent<G>();
                data(*g);
                object->SetActive(true);
                return g;
            });
        // One step is still taken under the peer's own role, before the role is switched back.
        Step(&peer);
        NetworkBehaviorAdapter::RuntimeType = serverRole;
        return gear;
    }
    // A quarter turn in 0.2 s with 0.1 s between turns, so four steps make a full circle.
    static void Turning(RotatorGear& g)
    {
        g.angle = 90.0f;
        g.duration = 0.2f;
        g.interval = 0.1f;
    }
    // One unit out and back at 0.2 s each way; the second point copies the ease and duration of
    // the first.
    static void Path(MoveableBorder& b)
    {
        BorderWayPoint out;
        out.position = {0, 0, 1};
        out.ease = Engine::Ease::Linear;
        out.moveDuration = 0.2f;
        BorderWayPoint back = out;
        back.position = {0, 0, 0};
        b.wayPointList = {out, back};
    }
    static Engine::Transform* Root(Engine::Component* gear) { return gear->GetTransform()->Find("PY_root"); }

    Engine::LogCapture log;
};

TEST_F(PlatformRoomTest, AClientSnapsToTheServersRotationBeforeEachStep)
{
    // Both copies use the same id and the same data; what differs is the role under which they are
    // set up.
    auto* onServer = Gear<RotationPointer, RotateBehaviour>(*server, kArmId, Turning);
    auto* onClient = Gear<RotationPointer, RotateBehaviour>(*client, kArmId, Turning);
    ASSERT_FALSE(onClient->rotateBehaviour->isOnServer);
    // The client's copy was turned elsewhere; the server's call puts it back in step.
    Root(onClient)->SetRotation(Quaternion::Euler(0, 45, 0));
    // The first end on the server means that its arm has turned from 0 to 90 degrees, which is the
    // rotation the client has to arrive at.
    int serverEnds = 0;
    onServer->rotateBehaviour->onEndRotate.Add([&](int32_t) { ++serverEnds; });
    ASSERT_TRUE(StepUntil([&] { return serverEnds == 1; }));
    // The call needs some steps to cross the network, so the test waits for the two rotations to
    // agree within a degree instead of comparing them at once.
    ASSERT_TRUE(StepUntil(
        [&] { return Quaternion::Angle(Root(onClient)->Rotation(), Root(onServer)->Rotation()) < 1.0f; }));
    EXPECT_NEAR(Root(onClient)->EulerAngles().y, 90.0f, 1.0f) << "not 45 + 90";
    // The server's own rotations must not be counted among those the client turns down.
    EXPECT_EQ(onClient->refusedRotations, 0);
}

TEST_F(PlatformRoomTest, AHostilePhonesSegmentAndRotationCallsMoveNoGearOnAnyPeer)
{
    // The 1000 s delay holds the gear still for the whole test, so that any movement could only
    // come from a call. The arm and the plate are held in the same way, the wheel by `readyRoll`.
    auto* border = Gear<MoveableBorder, MoveBehaviour>(*server, kBorderId,
                                                       [](MoveableBorder& b)
                                                       {
                                                           Path(b);
                                                           b.startDelay = 1000.0f;
                                                       });
    auto* arm = Gear<RotationPointer, RotateBehaviour>(*server, kArmId,
                                                       [](RotationPointer& g)
                                                       {
                                                           Turning(g);
                                                           g.startDelay = 1000.0f;
                                                       });
    auto* plate = Gear<SpinningWheelArea, RotateBehaviour>(*server, kPlateId,
                                                           [](SpinningWheelArea& g)
                                                           {
                                                               Turning(g);
                                                               g.startDelay = 1000.0f;
                                                           });
    auto* wheel = Gear<ScrollWheel, RotateBehaviour>(*server, kWheelId,
                                                     [](ScrollWheel& g)
                                                     {
                                                         Turning(g);
                                                         g.readyRoll = false;
                                                     });
    // Border and plate also get a copy on the ordinary client, to show that the calls have no
    // effect there either; arm and wheel exist on the server alone.
    auto* borderCopy = Gear<MoveableBorder, MoveBehaviour>(*client, kBorderId,
                                                           [](MoveableBorder& b)
                                                           {
                                                               Path(b);
                                                               b.startDelay = 1000.0f;
                                                           });
    auto* plateCopy = Gear<SpinningWheelArea, RotateBehaviour>(*client, kPlateId,
                                                               [](SpinningWheelArea& g)
                                                               {
                                                                   Turning(g);
                                                                   g.startDelay = 1000.0f;
                                                               });
    NetworkPeer& hostile = harness->AddClient("1002");
    ASSERT_TRUE(harness->PumpUntil([&] { return hostile.InRoom(); }));
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    // A call is sent through a view, so the hostile peer needs an object with the right id for
    // each target. It needs no gear on it.
    for (const int32_t id : {kBorderId, kArmId, kPlateId, kWheelId})
    {
        hostile.Run(
            [&]
            {
                Engine::SceneObject* object = Engine::SceneObject::Create("Copy");
                object->AddComponent<CorvidNetworkView>()->SetViewID(id);
            });
    }
    NetworkBehaviorAdapter::RuntimeType = serverRole;
    // Traffic from the join and the new views is let through first, so that the poses taken below
    // are a baseline at rest.
    Settle();
    const auto placed = [&]
    {
        return std::vector<Quaternion>{Root(arm)->Rotation(), Root(plate)->Rotation(),
                                       Root(wheel)->Rotation(), Root(plateCopy)->Rotation()};
    };
    const std::vector<Quaternion> before = placed();
    const Vector3 borderAt = Root(border)->Position();
    const Vector3 copyAt = Root(borderCopy)->Position();
    const int32_t copyIndex = borderCopy->Mover()->Index();

    // NaN goes into some rotations below, as a value that could spoil a transform if it were
    // applied.
    const float nan = std::nanf("");
    struct Call
    {
        int32_t view;
        const char* name;
        Value argument;
    };
    // The four components are packed as they are, without normalising, so that invalid rotations
    // can be sent too.
    auto rotation = [](Quaternion q) {
        return Value(ObjectArray{{Value(Corvid::Network::CorvidQuaternion{q.x, q.y, q.z, q.w})}});
    };
    // Plausible arguments stand beside impossible ones: segment 0 next to -1 and 1 << 30, a clean
    // quarter turn next to NaN and a quaternion of length 7. All have to be refused alike, since
    // the sender decides and not the argument.
    const std::vector<Call> calls{
        {kBorderId, "RpcSyncStatusClient", Value(ObjectArray{{Value(int32_t{0})}})},
        {kBorderId, "RpcSyncStatusClient", Value(ObjectArray{{Value(int32_t{-1})}})},
        {kBorderId, "RpcSyncStatusClient", Value(ObjectArray{{Value(int32_t{1 << 30})}})},
        {kArmId, "RpcSyncStatus", rotation(Quaternion::Euler(0, 90, 0))},
        {kArmId, "RpcSyncStatus", rotation({nan, 0, 0, 1})},
        {kPlateId, "RpcSyncStatus", rotation(Quaternion::Euler(0, 180, 0))},
        {kPlateId, "RpcSyncStatus", rotation({0, 0, 0, 7})},
        {kWheelId, "RpcSyncRotation", rotation(Quaternion::Euler(0, 30, 0))},
        {kWheelId, "RpcSyncRotation", rotation({nan, nan, nan, nan})},
    };
    // The calls are sent under the client role, and the server role is restored before the room is
    // stepped again.
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    for (const Call& call : calls)
    {
        hostile.Run(
            [&] { hostile.View(call.view)->RPC(call.name, Corvid::Network::RpcTarget::All, call.argument); });
    }
    NetworkBehaviorAdapter::RuntimeType = serverRole;
    const auto refused = [&] {
        return harness->RoomPlugin()->RefusalCount(
            Corvid::Network::Server::RoomRefusal::ServerCallFromClient);
    };
    // Waiting for the count to equal the number of calls, nine here, proves that each one got as
    // far as the room and was refused. Without it, unchanged poses could merely mean that the
    // calls were still on their way.
    ASSERT_TRUE(StepUntil([&] { return refused() == calls.size(); })) << refused();
    // Gives anything that was passed on in spite of the refusal time to arrive before the poses
    // are compared.
    Settle();
    EXPECT_EQ(placed(), before);
    EXPECT_EQ(Root(border)->Position(), borderAt);
    EXPECT_EQ(Root(borderCopy)->Position(), copyAt);
    EXPECT_EQ(borderCopy->Mover()->Index(), copyIndex);
    EXPECT_EQ(plateCopy->refusedRotations, 0) << "nothing reached the client";
}

// Runs the same room with a host, a peer that is server and client at once. The role is set before
// the base's set-up, which starts the room with it.
class HostPlatformTest : public PlatformRoomTest
{
protected:
    void SetUp() override
    {
        serverRole = RuntimeType::host;
        PlatformRoomTest::SetUp();
    }
};

TEST_F(HostPlatformTest, AHostsPlateWaitsAtEachStepForItsOwnCallAndKeepsTurning)
{
    auto* plate = Gear<SpinningWheelArea, RotateBehaviour>(*server, kPlateId, Turning);
    ASSERT_FALSE(plate->rotateBehaviour->isOnServer) << "the client set-up switched the mover to waiting";
    // Three ends are asked for because one proves little: a mover that never received its own call
    // would finish the first step, wait there, and leave the list at one entry.
    std::vector<int32_t> ends;
    plate->rotateBehaviour->onEndRotate.Add([&](int32_t index) { ends.push_back(index); });
    ASSERT_TRUE(StepUntil([&] { return ends.size() >= 3; }));
    // Whole steps leave the plate on a multiple of 90 degrees, for example (270 + 360) mod 90 = 0.
    // Adding 360 keeps a negative angle from giving a negative remainder.
    EXPECT_NEAR(std::fmod(Root(plate)->EulerAngles().y + 360.0f, 90.0f), 0.0f, 2.0f);
}

} // namespace
} // namespace Wobbly::Testing

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::Testing::PackRoundTrip;

// Each pair packs one object and unpacks the result into a fresh one, so a field that is left out
// of the packing keeps its default in the copy and fails the check.
TEST(PlatformStateTables, OriginsRotationsAndSpeedTravelBeforeTheBasesFields)
{
    MoveableBorder border;
    border.originPos = {1, 2, 3};
    // `liveTime` comes from the base class. It is checked together with the origin to show that
    // the derived class's field does not push out the inherited ones.
    border.liveTime = 4.0f;
    MoveableBorder borderCopy;
    PackRoundTrip(border, borderCopy);
    EXPECT_EQ(borderCopy.originPos, Vector3(1, 2, 3));
    EXPECT_EQ(borderCopy.liveTime, 4.0f);

    SpinningWheelArea plate;
    plate.originRotation = Quaternion::Euler(0, 90, 0);
    SpinningWheelArea plateCopy;
    PackRoundTrip(plate, plateCopy);
    // Rotations are compared by the angle between them, with half a degree allowed, and not
    // component by component.
    EXPECT_LT(Quaternion::Angle(plateCopy.originRotation, plate.originRotation), 0.5f);

    SameFrequency platform;
    platform.planeMoveSpeed = 2.5f;
    SameFrequency platformCopy;
    PackRoundTrip(platform, platformCopy);
    EXPECT_EQ(platformCopy.planeMoveSpeed, 2.5f);
    // The counts pin the packed layout that the peers have to agree on: adding or removing a
    // synchronised field fails here until the number is changed on purpose.
    EXPECT_EQ(Corvid::Network::Packer<SameFrequency>::FieldCount, 3);
    EXPECT_EQ(Corvid::Network::Packer<MovingPlatform>::FieldCount, 2);
}

} // namespace
} // namespace Wobbly::Testing
