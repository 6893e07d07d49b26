// The movement-status gear between a battle server and phones of the in-process room harness: the
// cream's status reaches only the character's own phone, a hostile phone's status and effect calls
// change nothing anywhere, and ice blocks spawned by the server appear on the phones.
#include "engine/services/Random.h"
#include "gear/core/GearFactory.h"
#include "gear/hazards/CakeCream.h"
#include "gear/hazards/HazardComponents.h"
#include "gear/hazards/IceGear.h"
#include "match/common/IGameFlowController.h"
#include "net/objects/facade/RpcAuthority.h"
#include "net/room/server/room/RoomRefusal.h"
#include "player/character/CharacterRoomTestSupport.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/Mover.h"
#include "player/walker/WalkerTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::AuthorityRefusal;
using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
using Corvid::Network::Testing::NetworkPeer;

// Each peer creates its copy of a gear under the same id, which is how a call sent on one peer
// finds its counterpart on another. The ids must differ from one another within a peer.
constexpr int32_t kCreamView = 900;
constexpr int32_t kObstacleView = 901;
constexpr int32_t kMakerView = 902;

// The view and IceObject sit on the root, the Rigidbody on a child, so the body has to be searched
// for in the children. Gravity is off, so the block does not fall while its velocity is tested.
std::shared_ptr<const Engine::ObjectTemplate> IceBlockTemplate()
{
    const nlohmann::json document = {
        {"root",
         {{"id", 1},
          {"name", "IceBlock"},
          {"components",
           {{{"type", "CorvidNetworkView"}, {"id", 2}},
            {{"type", "IceObject"}, {"id", 3}, {"fields", {{"Z_axisSpeed", 1.0}}}}}},
          {"children",
           {{{"id", 4},
             {"name", "Body"},
             {"components", {{{"type", "Rigidbody"}, {"id", 5}, {"fields", {{"useGravity", false}}}}}}}}}}}};
    Engine::LoadErrors errors("IceBlock");
    return Engine::ObjectTemplate::Parse(document, "IceBlock", errors);
}

// Reports a match that stays in waiting and ignores the player counts it is told.
class FlowStub : public IGameFlowController
{
public:
    bool IsWaiting() const override { return true; }
    void NotifyCurrentPlayers(int32_t, const PlayerWrapper&) override {}
};

class StatusRoomTest : public CharacterRoomTest
{
protected:
    void RegisterTemplates(Corvid::Network::Testing::NetworkPeerHarness& target) override
    {
        CharacterRoomTest::RegisterTemplates(target);
        // The IceBlock template names IceObject, so the component types are registered ahead of
        // it.
        RegisterHazardComponents();
        target.RegisterTemplate("IceBlock", IceBlockTemplate());
    }
    void SetUp() override
    {
        CharacterRoomTest::SetUp();
        // Both globals point at members of this fixture, which stay owned by it.
        IGameFlowController::SetInstance(&flow);
        IWalkerLevel::SetCurrent(&level);
        // The ice maker picks its spawn points from the shared generator.
        Engine::Random::SetSeed(3);
    }
    void TearDown() override
    {
        // Cleared before the fixture's members are destroyed; otherwise the next test would start
        // with dangling globals.
        IWalkerLevel::SetCurrent(nullptr);
        IGameFlowController::SetInstance(nullptr);
        CharacterRoomTest::TearDown();
    }

    // The same scene gear on a peer, with its view id.
    template <class G>
    G* SceneGear(NetworkPeer& peer, int32_t viewId, const std::function<void(G&)>& setUp = {})
    {
        // Runs inside the peer, so the object is created in that peer's world. Called once per
        // peer with the same id, it builds the matching copies.
        return peer.Run(
            [&]
            {
                Engine::SceneObject* object = Engine::SceneObject::Create("Gear");
                // The object stays inactive while it gets its view id and fields, so the gear
                // wakes with its data in place. Activating it earlier would start it on default
                // values.
                object->SetActive(false);
                object->AddComponent<CorvidNetworkView>()->SetViewID(viewId);
                G* gear = object->AddComponent<G>();
                if (setUp)
                    setUp(*gear);
                object->SetActive(true);
                return gear;
            });
    }
    CakeCream* Cream(NetworkPeer& peer)
    {
        return SceneGear<CakeCream>(
            peer, kCreamView,
            [](CakeCream& c) {
                // The bands go by distance from the cream, which stands at the origin: Slow to 5,
                // Ice to 10. A character at z = 4 is therefore in the Slow band, and one at x = 30
                // is in none.
                c.disConfigList = {{PlayerConfigStatus::Slow, 5.0f}, {PlayerConfigStatus::Ice, 10.0f}};
            });
    }
    // Every peer's copy of a character gets movement tuning and stands still on the ground, so a status
    // lands two frame ends after it is asked for.
    void Tune(int32_t viewId, std::initializer_list<NetworkPeer*> peers)
    {
        for (NetworkPeer* p : peers)
            p->Run(
                [&]
                {
                    AdvancedWalkerController* walker = CopyOn(*p, viewId)->GetController();
                    walker->SetupPlayerConfigData(std::make_shared<PlayerConfigData>());
                    // With simulation off the walker does not move, so the grounded flag set by
                    // hand below holds.
                    walker->EnableSimulate(false);
                    walker->GetMover()->isGrounded = true;
                });
    }
    // One frame of the server's own loop, then every peer's messages.
    void ServerFrame()
    {
        // Only the server's loop is advanced by this frame of 0.02 s, so 50 calls make one second
        // of gear time.
        server->Run([] { Engine::Runtime::Get().Frame(0.02f); });
        harness->Settle(1);
    }
    // Reads the peer's own copy of the character, so the same id can give different answers on
    // different peers. The tests rely on that to see where a status arrived.
    static PlayerConfigStatus StatusOn(NetworkPeer& peer, int32_t viewId)
    {
        return CopyOn(peer, viewId)->GetController()->curActiveStatus;
    }

    FlowStub flow;
    FakeLevel level;
};

TEST_F(StatusRoomTest, TheCreamsStatusReachesOnlyTheCharactersOwnPhone)
{
    NetworkPeer& first = JoinPhone("1001");
    NetworkPeer& second = JoinPhone("1002");
    const int32_t a = Spawn(first, {0.0f, 0.75f, 4.0f});
    const int32_t b = Spawn(second, {30.0f, 0.75f, 0.0f});
    // Tune uses the copy on each peer without a null check, so the copies must exist everywhere
    // first.
    ASSERT_TRUE(PumpUntilCopies(a, {server, &first, &second}));
    ASSERT_TRUE(PumpUntilCopies(b, {server, &first, &second}));
    Tune(a, {server, &first, &second});
    Tune(b, {server, &first, &second});
    // Only the server's cream is initialised below; the phones' copies are there to receive its
    // calls.
    CakeCream* onServer = Cream(*server);
    Cream(first);
    Cream(second);
    harness->Settle(10);

    server->Run([&] { onServer->Init(); });
    // Waits at most 200 frames, or 4 s of server time, and stops as soon as the status lands; the
    // assertion after it catches a timeout.
    for (int frame = 0; frame < 200 && StatusOn(first, a) != PlayerConfigStatus::Slow; ++frame)
        ServerFrame();
    ASSERT_EQ(StatusOn(first, a), PlayerConfigStatus::Slow);
    // Another 0.4 s gives a status sent to the wrong peer time to appear, as the checks for Normal
    // would otherwise pass too early.
    for (int frame = 0; frame < 20; ++frame)
        ServerFrame();
    EXPECT_EQ(StatusOn(second, a), PlayerConfigStatus::Normal) << "another phone's copy";
    EXPECT_EQ(StatusOn(*server, a), PlayerConfigStatus::Normal) << "the server sends a human's status";
    EXPECT_EQ(StatusOn(second, b), PlayerConfigStatus::Normal) << "outside every band";
}

class HostilePhone : public StatusRoomTest, public ::testing::WithParamInterface<bool>
{
protected:
    // With the filter on, the room's relay refuses the calls; with it off they reach the peers,
    // which must refuse them on their own.
    bool RelayFilterOn() const override { return GetParam(); }
};

TEST_P(HostilePhone, StatusAndIceEffectCallsFromAPhoneChangeNothingOnAnyPeer)
{
    NetworkPeer& hostile = JoinPhone("1001");
    NetworkPeer& victim = JoinPhone("1002");
    // About 40 and 50 units from the cream, both characters are outside its bands of 5 and 10, so
    // a changed status could come only from the calls sent below.
    const int32_t a = Spawn(hostile, {0.0f, 0.75f, 40.0f});
    const int32_t b = Spawn(victim, {30.0f, 0.75f, 40.0f});
    ASSERT_TRUE(PumpUntilCopies(a, {server, &hostile, &victim}));
    ASSERT_TRUE(PumpUntilCopies(b, {server, &hostile, &victim}));
    Tune(b, {server, &hostile, &victim});
    std::map<NetworkPeer*, IceObstacle*> obstacles;
    for (NetworkPeer* p : {server, &hostile, &victim})
    {
        Cream(*p);
        // The effect name is filled in so that the null check at the end does not pass merely
        // because there was nothing to create.
        obstacles[p] = SceneGear<IceObstacle>(
            *p, kObstacleView,
            [](IceObstacle& o) { o.IceBrokenEffect = "gear_test/templates/status_ice_broken"; });
    }
    harness->Settle(10);
    const auto serverRefusals = [&]
    { return server->Authority().Count(AuthorityRefusal::ServerCallNotFromServer); };
    const auto victimRefusals = [&]
    { return victim.Authority().Count(AuthorityRefusal::ServerCallNotFromServer); };
    Corvid::Network::Server::ForwardManager* plugin = harness->RoomPlugin();
    ASSERT_NE(plugin, nullptr);
    // Counts taken after settling, so refusals from joining and spawning do not add to the ones
    // expected below.
    const uint64_t relayBefore =
        plugin->RefusalCount(Corvid::Network::Server::RoomRefusal::ServerCallFromClient);
    const uint64_t serverBefore = serverRefusals();
    const uint64_t victimBefore = victimRefusals();

    hostile.Run(
        [&]
        {
            Corvid::Network::Player* target = CorvidNetwork::CurrentRoom()->GetPlayer(victim.ActorNumber());
            CorvidNetworkView* cream = hostile.View(kCreamView);
            // The first status call goes to the other phone alone, the second to everyone; both
            // name that phone's character.
            cream->RPC("PlayerConfigChanged", target, Value(ObjectArray{{Value(b), Value(5)}}));
            cream->RPC("PlayerConfigChanged", Corvid::Network::RpcTarget::All,
                       Value(ObjectArray{{Value(b), Value(5)}}));
            CorvidNetworkView* obstacle = hostile.View(kObstacleView);
            obstacle->RPC("RpcGenerateEffectClient", Corvid::Network::RpcTarget::Others);
            obstacle->RPC("RpcDestoryEffectClient", Corvid::Network::RpcTarget::Others);
        });
    if (GetParam())
    {
        // Two status calls and two effect calls were sent, and the relay refuses each once, hence
        // 4.
        ASSERT_TRUE(harness->PumpUntil(
            [&]
            {
                return plugin->RefusalCount(Corvid::Network::Server::RoomRefusal::ServerCallFromClient) >=
                       relayBefore + 4;
            }));
    }
    else
    {
        // The victim receives all 4 calls. The server gets 3, because the first status call was
        // addressed to the victim only.
        ASSERT_TRUE(harness->PumpUntil(
            [&] { return victimRefusals() >= victimBefore + 4 && serverRefusals() >= serverBefore + 3; }));
    }
    // Refusals are counted by now; the extra rounds let a late change arrive before the state is
    // read.
    harness->Settle(30);
    // The sender is checked as well, since a call to All includes its own copy.
    for (NetworkPeer* p : {server, &hostile, &victim})
    {
        EXPECT_EQ(StatusOn(*p, b), PlayerConfigStatus::Normal);
        EXPECT_EQ(p->View(kObstacleView)->GetComponent<IceObstacle>()->effect.Get(), nullptr);
    }
    // Receivers name the refused call in their log (the relay refuses by the call's hash).
    if (!GetParam())
    {
        EXPECT_TRUE(log.Contains("PlayerConfigChanged"));
    }
}

// Runs the test twice, without the relay filter and with it.
INSTANTIATE_TEST_SUITE_P(RelayFilter, HostilePhone, ::testing::Bool());

TEST_F(StatusRoomTest, TheServersIceMakerSpawnsBlocksThatThePhonesSeeTravellingBack)
{
    NetworkPeer& phone = JoinPhone("1001");
    // The maker exists on the server alone, so a block on the phone can only have come over the
    // network.
    IceMaker* maker = SceneGear<IceMaker>(*server, kMakerView,
                                          [](IceMaker& m)
                                          {
                                              m.iceModel = {"IceBlock"};
                                              m.iceState = IceMaker::IceState::IceState_linear;
                                              m.timeOne = 0.1f;
                                              m.IceInitialVelocity = 4.0f;
                                          });
    server->Run(
        [&]
        {
            for (float x : {-2.0f, 0.0f, 2.0f})
            {
                Engine::SceneObject* point = Engine::SceneObject::Create("Spawn");
                point->GetTransform()->SetPosition({x, 1.0f, 10.0f});
                maker->generateIcePos.emplace_back(point->GetTransform());
            }
            // The maker is already active at this point, so the list it picks from is filled by
            // hand along with the source points.
            maker->posList = maker->generateIcePos;
        });
    // At most 100 frames, or 2 s, for the first block to be spawned.
    for (int frame = 0; frame < 100 && maker->iceObj.Get() == nullptr; ++frame)
        ServerFrame();
    ASSERT_NE(maker->iceObj.Get(), nullptr);
    // A networked object has the same view id on each peer, so finding this id on the phone proves
    // that its copy arrived.
    const int32_t viewId = maker->iceObj->GetComponent<CorvidNetworkView>()->ViewID();
    ASSERT_TRUE(harness->PumpUntil([&] { return phone.View(viewId) != nullptr; }));
    Engine::Rigidbody* body = maker->iceObj->GetComponentInChildren<Engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Five more frames show that the velocity lasts beyond the launch itself. The maker is not
    // rotated, so its back is negative z.
    for (int frame = 0; frame < 5; ++frame)
        ServerFrame();
    EXPECT_LT(body->Velocity().z, 0.0f) << "launched along the maker's back and kept there";
    EXPECT_EQ(GearFactory::Instance()->SubGearCount() >= 1u, true);
}

} // namespace
} // namespace Wobbly::Testing
