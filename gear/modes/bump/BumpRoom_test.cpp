// The bulls between a battle server and phones of the in-process harness: a dash seen by a phone
// through the bull's transform synchronisation in the state frames, and a hostile phone's warning call,
// which the room refuses and counts.
#include "gear/core/GearRoomTestSupport.h"
#include "gear/modes/bump/BumpTestSupport.h"
#include "net/objects/facade/CorvidTickNetwork.h"
#include "net/objects/sync/NetObject.h"
#include "net/objects/sync/TickTestDoubles.h"
#include "net/room/server/room/RoomRefusal.h"
#include "sync/generated/Pack_Bumpper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::AuthorityRefusal;
using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::RpcTarget;
using Corvid::Network::Value;

class BumpRoomTest : public GearRoomFixture
{
protected:
    // The components and the bull's packed sync type are registered before the room starts, so
    // they are ready when the first bull is made. Tests that need state frames call AttachTicks
    // afterwards.
    void Start(int phoneCount)
    {
        RegisterFloorTestComponents();
        RegisterBumpComponents();
        Corvid::Compression::Internal::Pack_Bumpper::Initialize();
        StartRoom(phoneCount);
        server->state.runtimeType = RuntimeType::server;
        for (NetworkPeer* phone : phones)
            phone->state.runtimeType = RuntimeType::client;
    }
    void TearDown() override
    {
        // The peers' tick networks hold raw pointers into the links and tick peers, so they are
        // detached before either list is cleared. The tick peers go before the links they were
        // built on.
        for (auto& peer : harness->peers)
            peer->state.TickNetwork().Detach();
        ticks.clear();
        links.clear();
        GearRoomFixture::TearDown();
    }
    // Every state frame a step sent reaches its peers within the step.
    void Land() override
    {
        // Without links, as in a test that uses calls alone, there is nothing to wait for.
        // Otherwise the room's messages are drained while the frames land.
        if (!links.empty() && !Corvid::Network::Testing::LockstepTickLink::LandInFlight(links, [&] { Drain(); }))
            ADD_FAILURE() << "a state frame never arrived";
    }
    // Ids in the server's own block make the server the owner of these objects on all peers.
    int32_t SceneView(int32_t k) const { return server->ActorNumber() * CorvidNetwork::MAX_VIEW_IDS + k; }

    // A bull in its gate on a peer: at `at`, dashing by `dash`; with a networked object on the peer's
    // tick engine when `tick` is given.
    Bumpper* MakeBull(NetworkPeer& peer, int32_t viewId, Engine::Vector3 at, Engine::Vector3 dash,
                      Corvid::Network::Testing::TickPeer* tick = nullptr)
    {
        // The bull is created under the role of its peer, and the global role goes back to the
        // server's once it is done.
        NetworkBehaviorAdapter::RuntimeType = RoleOf(peer);
        Bumpper* bull = peer.Run(
            [&]
            {
                Engine::SceneObject* gate = Engine::SceneObject::Create("Gate");
                Engine::SceneObject* object = Engine::SceneObject::Create(Bumpper::kBullName);
                // The bull is put together while inactive and switched on last, so that whatever
                // runs on activation finds the view id, the collider, the dash and the networked
                // object in place.
                object->SetActive(false);
                object->GetTransform()->SetParent(gate->GetTransform(), false);
                object->GetTransform()->SetPosition(at);
                Engine::SceneObject* model = Engine::SceneObject::Create("Model");
                model->GetTransform()->SetParent(object->GetTransform(), false);
                object->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
                object->AddComponent<CorvidNetworkView>()->SetViewID(viewId);
                object->AddComponent<Corvid::Network::SyncTransform>();
                Bumpper* created = object->AddComponent<Bumpper>();
                // The dash is an offset from the bull's place: a bull at z = 30 with a dash of -30
                // runs to z = 0.
                created->bumpperProperty.position = dash;
                if (tick != nullptr)
                    object->AddComponent<Corvid::Network::NetObject>(tick->master.get());
                object->SetActive(true);
                return created;
            });
        NetworkBehaviorAdapter::RuntimeType = serverRole;
        return bull;
    }
    // Each peer's tick engine on a link that lands its frames in lockstep.
    void AttachTicks()
    {
        for (auto& peer : harness->peers)
        {
            Corvid::Network::CorvidTickNetwork& network = peer->state.TickNetwork();
            // Links and tick peers are held by pointer because the networks keep their addresses;
            // they must not move when the vectors grow.
            links.push_back(std::make_unique<Corvid::Network::Testing::LockstepTickLink>(network));
            Corvid::Network::Testing::LockstepTickLink& link = *links.back();
            ticks.push_back(std::make_unique<Corvid::Network::Testing::TickPeer>(link));
            // The handlers are registered before the network is attached, so the first frame to
            // arrive already finds them.
            ticks.back()->master->RegisterMessageHandlers(link.engine);
            network.Attach(&link.inbound, ticks.back()->connections.get());
        }
    }

    std::vector<std::unique_ptr<Corvid::Network::Testing::LockstepTickLink>> links;
    std::vector<std::unique_ptr<Corvid::Network::Testing::TickPeer>> ticks;
};

TEST_F(BumpRoomTest, APhoneSeesTheDashAndThenTheBullHomeWithoutPassingBack)
{
    Start(1);
    AttachTicks();
    const Engine::Vector3 home(0, 0, 0);
    // A dash shorter than the synchroniser's teleport threshold: only the teleport flag makes the jump.
    Bumpper* onServer = MakeBull(*server, SceneView(1), home, {0, 0, 4}, ticks[0].get());
    Bumpper* onPhone = MakeBull(*client, SceneView(1), home, {0, 0, 4}, ticks[1].get());
    ASSERT_TRUE(onServer && onPhone);
    ASSERT_TRUE(server->View(SceneView(1))->IsMine());
    Steps(150); // the jitter buffers settle
    ASSERT_EQ(onPhone->PhysicsRoot()->GetTransform()->Position(), home);
    server->Run([&] { onServer->StartMove(1.0f); });
    float farthest = 0.0f;
    bool returned = false;
    int afterEnd = 0;
    for (int step = 0; step < 200 && !returned; ++step)
    {
        Step();
        const float z = onPhone->PhysicsRoot()->GetTransform()->Position().z;
        // The bull also stands at home before the dash, so the end counts only once the phone has
        // shown it more than 0.5 away.
        const bool ended = onServer->PhysicsRoot()->GetTransform()->Position() == home && farthest > 0.5f;
        afterEnd += ended ? 1 : 0;
        // The first clear step back after z = 3 must land at home directly. If the phone had
        // reached 3.9 and then showed 2.5, the check against 0 would fail, because that is a bull
        // sweeping back.
        if (farthest > 3.0f && z < farthest - 0.1f)
        {
            EXPECT_NEAR(z, 0.0f, 0.05f) << "the phone jumps home: it never shows the bull sweeping back";
            returned = true;
        }
        // Updated after the comparison, so each position is held against the farthest one of the
        // earlier steps.
        farthest = std::max(farthest, z);
    }
    EXPECT_TRUE(returned);
    EXPECT_GT(farthest, 3.7f) << "the phone saw the dash";
    // Shows that the server's bull was already home when the phone's copy jumped.
    EXPECT_GT(afterEnd, 0);
}

TEST_F(BumpRoomTest, AHostilePhonesWarningCallIsRefusedAndChangesNothing)
{
    Start(2);
    NetworkPeer* other = phones[0];
    NetworkPeer* hostile = phones[1];
    const std::vector<NetworkPeer*> everyone{server, other, hostile};
    std::vector<Bumpper*> atGateZero;
    for (NetworkPeer* peer : everyone)
    {
        // The two bulls face each other: the one at gate 6 dashes to where the one at gate 0
        // stands. A warning for gate 6 that got through would hide the bull at gate 0, which is
        // why that one is watched on each peer.
        Bumpper* zero = MakeBull(*peer, SceneView(10), {0, 0, 0}, {0, 0, 30});
        Bumpper* six = MakeBull(*peer, SceneView(16), {0, 0, 30}, {0, 0, -30});
        atGateZero.push_back(zero);
        BumpperGenerator* generator = SceneGear<BumpperGenerator>(*peer, SceneView(20));
        peer->Run(
            [&]
            {
                // The list has its full 24 places, but just gates 0 and 6 hold a bull, which is
                // enough for this call.
                generator->bumppersInScene.resize(24);
                generator->bumppersInScene[0] = Engine::Ref<Bumpper>(zero);
                generator->bumppersInScene[6] = Engine::Ref<Bumpper>(six);
            });
    }
    Steps(3);
    Corvid::Network::Server::ForwardManager* plugin = harness->RoomPlugin();
    ASSERT_NE(plugin, nullptr);
    const auto refusals = [plugin]
    { return plugin->RefusalCount(Corvid::Network::Server::RoomRefusal::ServerCallFromClient); };
    const auto before = refusals();
    // The calls are made under the phone's role, and the server's role is restored before the room
    // handles them.
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    hostile->Run(
        [&]
        {
            CorvidNetworkView* view = hostile->View(SceneView(20));
            ASSERT_NE(view, nullptr);
            const Value arguments(ObjectArray{{Value(6), Value(0.0f)}});
            // The same call goes out by two routes, to the other peers and to the master client.
            // Each must be refused, hence the expected rise of 2.
            view->RPC("RpcGenerateEffect", RpcTarget::Others, arguments);
            view->RPC("RpcGenerateEffect", RpcTarget::MasterClient, arguments);
        });
    NetworkBehaviorAdapter::RuntimeType = serverRole;
    ASSERT_TRUE(StepUntil([&] { return refusals() == before + 2; }))
        << "both refused and counted by the room";
    // Further steps give a call that slipped past the room time to arrive before the bulls are
    // checked.
    Settle();
    Steps(2);
    for (size_t i = 0; i < everyone.size(); ++i)
        EXPECT_TRUE(atGateZero[i]->bullModel->ActiveSelf()) << "peer " << i << ": no bull hidden";
    // The receivers have a refusal of their own for such calls. Its count of zero shows that the
    // room stopped them earlier and that this second check was not what kept the bulls visible.
    EXPECT_EQ(server->Authority().Count(AuthorityRefusal::ServerCallNotFromServer) +
                  other->Authority().Count(AuthorityRefusal::ServerCallNotFromServer),
              0u)
        << "none reached a receiver";
}

} // namespace
} // namespace Wobbly::Testing
