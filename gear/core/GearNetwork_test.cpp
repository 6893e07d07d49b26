// The gear framework between a server peer and a client peer of the in-process harness: one call per
// trigger edge, owner ids, the waypoint mover's lockstep, pre-placed poses and networked sub-gear.
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/loop/EngineTest.h"
#include "gear/core/GearComponents.h"
#include "gear/core/GearFactory.h"
#include "gear/core/GearRoomTestSupport.h"
#include "gear/core/GearTestSupport.h"
#include "gear/core/MoveBehaviour.h"
#include "gear/core/SetTransformOnce.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/room/transport/TransportTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::NetworkBehaviorAdapter;
using Corvid::Network::Testing::NetworkPeer;
using Corvid::Network::Testing::NetworkPeerHarness;
using ::testing::ElementsAre;

// A door on the second base that moves along two waypoints and keeps its clients in step with one
// call per finished segment, as gear owning a waypoint mover does.
class LockstepDoor : public _CorvidGearBase
{
public:
    // The mover is marked as the server's and the end-of-move handler is attached before Init
    // starts it, so the first finished segment is already reported to the clients.
    void InitGearServer() override
    {
        MoveBehaviour* mover = Mover();
        mover->SetIsServer(true);
        mover->onEndMove.Add([this](int32_t index) { SendFinished(index); });
        mover->Init();
    }
    void InitGearClient() override
    {
        // Where isServer() holds, InitGearServer is the one to set up the mover, and a second Init
        // from here is skipped.
        if (isServer())
            return;
        Mover()->Init();
    }
    void SendFinished(int32_t index)
    {
        // The index travels as a one-element argument array, matching the single int32_t parameter
        // of the receiving method. The name must be the one listed in CORVID_RPC below.
        ClientRpc("RpcSyncStatusClient",
                  Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(index)}}));
    }
    // Records each arriving call, but moves the mover only on a peer that is not the server. The
    // index names the segment the server finished: a client at index 0 that receives 0 goes on to
    // 1, and a second 0 then does nothing because its index is already 1.
    void RpcSyncStatusClient(int32_t index)
    {
        received.push_back(index);
        if (!isServer())
            Mover()->MoveToNextIf(index);
    }
    MoveBehaviour* Mover() { return GetComponent<MoveBehaviour>(); }

    std::vector<int32_t> received;

    CORVID_RPC_CLASS(LockstepDoor, _CorvidGearBase, CORVID_RPC(RpcSyncStatusClient))
};

// The root carries a network view so that the spawned object has a view id, by which the test
// finds the client's copy.
std::shared_ptr<const Engine::ObjectTemplate> BombTemplate()
{
    const nlohmann::json document = {
        {"root",
         {{"id", 1}, {"name", "Bomb"}, {"components", {{{"type", "CorvidNetworkView"}, {"id", 2}}}}}}};
    Engine::LoadErrors errors("Bomb");
    return Engine::ObjectTemplate::Parse(document, "Bomb", errors);
}

class GearRoomTest : public GearRoomFixture
{
protected:
    void SetUp() override
    {
        // The engine is set up and the component types are registered before the room starts, so
        // that templates and gear created in the room can use them.
        EngineTest::SetUp();
        Engine::ComponentRegistry::Register<CorvidNetworkView>(CorvidNetworkView::TypeName);
        RegisterGearComponents();
        StartRoom(1);
    }
    // "Bomb" is the one name this fixture makes spawnable, which is why asking for "Missing" fails
    // in the sub-gear test.
    void RegisterTemplates(NetworkPeerHarness& target) override
    {
        target.RegisterTemplate("Bomb", BombTemplate());
    }
};

TEST_F(GearRoomTest, TheServerSendsOneCallPerTriggerEdgeAndNoneWhileTheStateHolds)
{
    // Both copies use view id 5, which is how a call sent by the server's gear finds its
    // counterpart on the client.
    auto* gear = SceneGear<RecordingGear>(*server, 5);
    // The client's copy only receives (a disabled component still takes its calls).
    auto* copy = SceneGear<RecordingGear>(*client, 5, false);
    Steps(3);
    ASSERT_TRUE(gear->isInited);
    // Calls from start-up are allowed to finish first, so that the baseline count below already
    // contains them.
    Settle();
    const size_t before = CallsSent();

    gear->wanted = true;
    ASSERT_TRUE(StepUntil([&] { return copy->canBeTriggered; }));
    // The wanted state stays true for 20 more steps; a gear that sent its state per step rather
    // than per change would raise the count well beyond one.
    Steps(20);
    Settle();
    EXPECT_EQ(CallsSent(), before + 1) << "the enabling edge only";

    gear->wanted = false;
    ASSERT_TRUE(StepUntil([&] { return !copy->canBeTriggered; }));
    Steps(20);
    Settle();
    EXPECT_EQ(CallsSent(), before + 2);

    // The wanted state has not changed since the last call, so this third call is due to the reset
    // alone.
    server->Run([&] { gear->ResetGear(); });
    Settle();
    EXPECT_EQ(CallsSent(), before + 3) << "a reset sends the state again";
    EXPECT_FALSE(copy->canBeTriggered);
}

TEST_F(GearRoomTest, OnAHostTheEnablingCallRunsAtOnceAndPushesTheOwnPlayerOnce)
{
    // Set before the gear is created, so that it starts in the host role.
    serverRole = RuntimeType::host;
    auto* gear = SceneGear<RecordingGear>(*server, 5);
    Steps(2);
    ASSERT_TRUE(gear->isInited);
    GearCharacter own;
    server->Run(
        [&]
        {
            own.object = Engine::SceneObject::Create("Own");
            own.object->SetTag("Player");
            own.collider = own.object->AddComponent<Engine::CapsuleCollider>();
            auto* view = own.object->AddComponent<CorvidNetworkView>();
            // View ids are grouped by actor: the server's actor number times MAX_VIEW_IDS, plus 1,
            // lies in the server's own range, which makes IsMine true for this character.
            view->SetViewID(server->ActorNumber() * CorvidNetwork::MAX_VIEW_IDS + 1);
            own.object->AddComponent<Player>();
            own.object->AddComponent<Mover>();
            own.object->AddComponent<CharacterKeyboardInput>();
            own.walker = own.object->AddComponent<AdvancedWalkerController>();
        });
    ASSERT_TRUE(own.object->GetComponent<CorvidNetworkView>()->IsMine());
    // The character enters while the gear is still disabled, so the enabling call finds it already
    // inside and has someone to push.
    gear->TriggerEnter(*own.collider);
    gear->wanted = true;
    // The movement count over three steps is 1, 1, 2: the enabling call pushes at once, the
    // following physics step is skipped so that the player is not pushed twice for one edge, and
    // the third step pushes normally.
    Step();
    EXPECT_TRUE(gear->canBeTriggered);
    EXPECT_EQ(gear->log.movements["Own"], 1) << "the host ran its own call at once";
    Step();
    EXPECT_EQ(gear->log.movements["Own"], 1) << "and its next physics step skips";
    Step();
    EXPECT_EQ(gear->log.movements["Own"], 2);
}

TEST_F(GearRoomTest, TheOwnerIdReachesTheClientsAndOnlyTheServerMayWriteIt)
{
    // The gear with both roots switched off, as an item's world object hides them until its owner is known.
    auto withRoots = [&](NetworkPeer& peer, bool enabled)
    {
        // The runtime role is one static value shared by the peers in this process, so it is set
        // to the peer's role while its object is made and put back to the server's afterwards.
        NetworkBehaviorAdapter::RuntimeType = RoleOf(peer);
        RecordingGear* made = peer.Run(
            [&]
            {
                Engine::SceneObject* object = Engine::SceneObject::Create("Bomb");
                // Kept inactive during assembly, so that the gear wakes with its view id and both
                // roots already in place.
                object->SetActive(false);
                object->AddComponent<CorvidNetworkView>()->SetViewID(5);
                for (const char* name : {"PR_root", "PY_root"})
                {
                    Engine::SceneObject* root = Engine::SceneObject::Create(name);
                    root->GetTransform()->SetParent(object->GetTransform(), false);
                    root->SetActive(false);
                }
                RecordingGear* g = object->AddComponent<RecordingGear>();
                g->SetEnabled(enabled);
                object->SetActive(true);
                return g;
            });
        NetworkBehaviorAdapter::RuntimeType = serverRole;
        return made;
    };
    auto* gear = withRoots(*server, true);
    // This copy is enabled, unlike the one in the trigger-edge test, because it has to go through
    // its own start before the owner arrives.
    auto* copy = withRoots(*client, true);
    Steps(2);
    ASSERT_TRUE(gear->PR_root->ActiveSelf()) << "the start switches the presentation root on";
    // Start has switched roots on, so they are switched off again by hand; if they are on later,
    // setting the owner did it.
    gear->PY_root->SetActive(false);
    gear->PR_root->SetActive(false);
    copy->PY_root->SetActive(false);
    copy->PR_root->SetActive(false);

    server->Run([&] { gear->SetOwnerId(7); });
    EXPECT_TRUE(gear->PY_root->ActiveSelf());
    EXPECT_TRUE(gear->PR_root->ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return copy->OwnerId() == 7; }));
    EXPECT_TRUE(copy->PY_root->ActiveSelf()) << "a copy that started before the owner was known shows now";
    EXPECT_TRUE(copy->PR_root->ActiveSelf());

    gear->PY_root->SetActive(false);
    copy->PY_root->SetActive(false);
    server->Run([&] { gear->SetOwnerId(9); });
    EXPECT_FALSE(gear->PY_root->ActiveSelf()) << "only a first owner switches the roots on";
    ASSERT_TRUE(StepUntil([&] { return copy->OwnerId() == 9; }));
    EXPECT_FALSE(copy->PY_root->ActiveSelf()) << "on the copies too";

    // The role is switched as well as the peer, since SetOwnerId is being tried here as client
    // code would run it.
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    client->Run([&] { copy->SetOwnerId(3); });
    EXPECT_EQ(copy->OwnerId(), 9) << "a client cannot write it";
    // A hostile phone sending the call itself: the room relays it to nobody.
    client->Run(
        [&]
        {
            client->View(5)->RPC(
                "RpcSetOwnerId", Corvid::Network::RpcTarget::Others,
                Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(3)}}));
        });
    NetworkBehaviorAdapter::RuntimeType = serverRole;
    // Waiting for the refusal to be counted shows that the call did reach the room. Without it, an
    // unchanged owner id could just mean that the call was still on its way.
    ASSERT_TRUE(StepUntil(
        [&]
        {
            return harness->RoomPlugin()->RefusalCount(
                       Corvid::Network::Server::RoomRefusal::ServerCallFromClient) == 1;
        }));
    Settle();
    EXPECT_EQ(gear->OwnerId(), 9);
}

// Builds the same door on two peers, so that a test can compare the server's mover with the one
// that follows it.
class MoverLockstepTest : public GearRoomTest
{
protected:
    LockstepDoor* Door(NetworkPeer& peer)
    {
        return peer.Run(
            [&]
            {
                Engine::SceneObject* object = Engine::SceneObject::Create("Door");
                object->SetActive(false);
                object->AddComponent<CorvidNetworkView>()->SetViewID(6);
                auto* mover = object->AddComponent<MoveBehaviour>();
                // Looping lets the test watch the index wrap from the last waypoint back to the
                // first.
                mover->isLoop = true;
                mover->startDelay = 0.1f;
                // Index 0 leads up to y = 1 and index 1 back down to y = 0, each a linear move of
                // 0.4 s with a stay of 0.2 s, so the height alone tells which segment a door is
                // on.
                mover->wayPointList = {Point({0, 1, 0}, 0.2f, 0.4f), Point({0, 0, 0}, 0.2f, 0.4f)};
                LockstepDoor* door = object->AddComponent<LockstepDoor>();
                object->SetActive(true);
                return door;
            });
    }
    static TransformStruct Point(Engine::Vector3 target, float stay, float duration)
    {
        TransformStruct point;
        point.targetV3 = target;
        point.ease = Engine::Ease::Linear;
        point.stayTime = stay;
        point.moveDuration = duration;
        return point;
    }
    static float Y(LockstepDoor* door) { return door->GetTransform()->Position().y; }
};

TEST_F(MoverLockstepTest, TheClientMovesOnOnlyWhenTheServersSegmentCallArrives)
{
    // The server's door is created and stepped before the client's exists, so each mover is
    // initialised in the role of its own peer.
    LockstepDoor* onServer = Door(*server);
    Step();
    LockstepDoor* onClient = Door(*client);
    Step(client); // the client's copy starts in its own role
    std::vector<int32_t> serverEnds, clientEnds;
    onServer->Mover()->onEndMove.Add([&](int32_t index) { serverEnds.push_back(index); });
    onClient->Mover()->onEndMove.Add([&](int32_t index) { clientEnds.push_back(index); });
    ASSERT_TRUE(onServer->Mover()->isOnServer);
    ASSERT_FALSE(onClient->Mover()->isOnServer);

    // While the server's calls are held back, the client waits at the end of its segment.
    client->state.isMessageQueueRunning = false;
    // A height below 0.9 after one finished segment means that the server has left y = 1 and is on
    // its way down, so its call for segment 0 has been sent and is waiting at the client.
    ASSERT_TRUE(StepUntil([&] { return serverEnds.size() == 1 && Y(onServer) < 0.9f; }));
    Steps(5);
    // The client finishes segment 0 by itself and reports that end, but its index stays 0 and it
    // stands still at y = 1.
    EXPECT_THAT(clientEnds, ElementsAre(0));
    EXPECT_NEAR(Y(onClient), 1.0f, 1e-4f);
    EXPECT_EQ(onClient->Mover()->Index(), 0);
    EXPECT_FALSE(onClient->Mover()->isMoving);
    client->state.isMessageQueueRunning = true;
    // With the queue running again the held call for index 0 is delivered, and that alone moves
    // the client on to index 1.
    ASSERT_TRUE(StepUntil([&] { return onClient->Mover()->Index() == 1; }));

    // A repeated index changes nothing.
    server->Run([&] { onServer->SendFinished(0); });
    Settle();
    EXPECT_EQ(onClient->Mover()->Index(), 1);
    ASSERT_TRUE(StepUntil([&] { return clientEnds.size() == 2; }));
    EXPECT_NEAR(Y(onClient), 0.0f, 1e-4f);

    // Six ends on the server cover three rounds of the two waypoints, so the comparison below
    // includes the wrap from index 1 to 0.
    ASSERT_TRUE(StepUntil([&] { return serverEnds.size() >= 6; }));
    ASSERT_TRUE(StepUntil([&] { return clientEnds.size() >= 5; }));
    // The lists may differ in length because the client trails the server, so only the entries
    // both have are compared.
    for (size_t i = 0; i < clientEnds.size() && i < serverEnds.size(); ++i)
        EXPECT_EQ(clientEnds[i], serverEnds[i]) << i;
}

TEST_F(GearRoomTest, APrePlacedObjectAppearsOnAClientWhereTheServerHasIt)
{
    // The pose is set before SetTransformOnce is added and the gate is activated, so the component
    // starts with its peer's final values. View id 7 ties the two gates together.
    auto make = [](Engine::Vector3 position, Engine::Vector3 scale)
    {
        Engine::SceneObject* gate = Engine::SceneObject::Create("Gate");
        gate->SetActive(false);
        gate->GetTransform()->SetPosition(position);
        gate->AddComponent<CorvidNetworkView>()->SetViewID(7);
        Engine::SceneObject* physics = Engine::SceneObject::Create("PY_root");
        physics->GetTransform()->SetParent(gate->GetTransform(), false);
        physics->GetTransform()->SetLocalScale(scale);
        gate->AddComponent<SetTransformOnce>();
        gate->SetActive(true);
        return gate;
    };
    // The client's gate gets a different position and scale from the server's, so the values
    // checked at the end can only have come over the network.
    Engine::SceneObject* onClient = client->Run([&] { return make({0, 0, 0}, {1, 1, 1}); });
    // The server has no gate yet, so no pose can have arrived by this step.
    Step(client);
    EXPECT_FALSE(onClient->ActiveSelf()) << "hidden until the server's pose arrives";
    Engine::SceneObject* onServer = server->Run([&] { return make({3, 1, 0}, {2, 2, 2}); });
    ASSERT_TRUE(StepUntil([&] { return onClient->ActiveSelf(); }));
    EXPECT_EQ(onClient->GetTransform()->Position(), Engine::Vector3(3, 1, 0));
    EXPECT_EQ(onClient->GetTransform()->Find("PY_root")->LocalScale(), Engine::Vector3(2, 2, 2));
    EXPECT_EQ(onServer->GetComponent<SetTransformOnce>(), nullptr) << "a dedicated server removes it";
}

TEST_F(GearRoomTest, NetworkedSubGearIsSpawnedUnderTheFactoryAndClearedWithTheLevel)
{
    GearFactory* factory = GearFactory::Instance();
    Engine::SceneObject* bomb = server->Run(
        [&]
        {
            // The spawn data is an argument array holding the number 3; a bare value is refused
            // further down.
            return factory->Generate(
                "Bomb", {1, 0, 0}, Engine::Quaternion::Identity(),
                Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(3)}}));
        });
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->GetTransform()->GetParent(), factory->GetTransform());
    EXPECT_EQ(factory->SubGearCount(), 1u);
    // The id given at spawn is the link to the client's copy, which appears only after the spawn
    // message has been handled there.
    const int32_t viewId = bomb->GetComponent<CorvidNetworkView>()->ViewID();
    ASSERT_TRUE(StepUntil([&] { return client->View(viewId) != nullptr; }));
    const Corvid::Network::Value& data = client->View(viewId)->InstantiationData();
    EXPECT_FALSE(data.IsNull()) << "the spawned object reads its data";

    EXPECT_EQ(server->Run([&] { return factory->Generate("Missing", {}, Engine::Quaternion::Identity()); }),
              nullptr);
    EXPECT_EQ(server->Run(
                  [&] {
                      return factory->Generate("Bomb", {}, Engine::Quaternion::Identity(),
                                               Corvid::Network::Value(3));
                  }),
              nullptr)
        << "data that is no argument array would reach no client";
    EXPECT_EQ(factory->SubGearCount(), 1u) << "a failed spawn lists nothing";

    // The Ref lets the test see the server's own object go, which the raw pointer could not show.
    const Engine::Ref<Engine::SceneObject> spawned = bomb;
    // On the server clearing the pool destroys the networked sub-gear on both peers, while on a
    // client it leaves the effect instances alive.
    server->Run([&] { factory->ClearPool(); });
    EXPECT_EQ(factory->SubGearCount(), 0u);
    ASSERT_TRUE(StepUntil([&] { return client->View(viewId) == nullptr; }));
    Step();
    EXPECT_FALSE(spawned) << "and on the server";
}

} // namespace
} // namespace Wobbly::Testing
