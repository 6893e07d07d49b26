// The throwers and spawners between a battle server and phones of the in-process room harness: a
// hostile phone flooding the seesaw command with a huge speed, for its seesaw and a foreign one, gets
// at most one server-computed attack per attack time; every other call of this gear from a phone is
// refused, logged and counted, and changes nothing on any peer.
#include "gear/hazards/Bubbles.h"
#include "gear/hazards/Cannons.h"
#include "gear/hazards/Catapult.h"
#include "gear/hazards/HazardComponents.h"
#include "gear/hazards/Seesaw.h"
#include "gear/hazards/ThrowerTestSupport.h"
#include "gear/hazards/WallCreator.h"
#include "gear/hazards/WoodLogs.h"
#include "match/common/IGameFlowController.h"
#include "net/objects/facade/RpcAuthority.h"
#include "net/room/server/room/RoomRefusal.h"
#include "player/character/CharacterArgs.h"
#include "player/character/CharacterRoomTestSupport.h"
#include "player/walker/AdvancedWalkerController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::AuthorityRefusal;
using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::RpcTarget;
using Corvid::Network::Value;
using Corvid::Network::Testing::NetworkPeer;

// View ids of the scene gear. Each peer builds its own copy under the same id, which is how a call
// sent on one peer finds the matching gear on another.
constexpr int32_t kSeesaw = 3210;
constexpr int32_t kForeignSeesaw = 3211;
constexpr int32_t kCatapult = 3201;
constexpr int32_t kSpawner = 3220;
constexpr int32_t kWallCreator = 3230;
constexpr int32_t kPathCannon = 3241;
constexpr int32_t kButton = 3242;
constexpr int32_t kBubbles = 3250;

// Reports the match as waiting for the whole test and ignores player notifications.
class FlowStub : public IGameFlowController
{
public:
    bool IsWaiting() const override { return true; }
    void NotifyCurrentPlayers(int32_t, const PlayerWrapper&) override {}
};

// Runs the room with the relay filter off or on, as the parameter says. Off, the forged calls get
// past the relay and the peers have to refuse them; on, the relay itself is expected to refuse
// them.
class ThrowerRoomTest : public CharacterRoomTest, public ::testing::WithParamInterface<bool>
{
protected:
    bool RelayFilterOn() const override { return GetParam(); }
    void RegisterTemplates(Corvid::Network::Testing::NetworkPeerHarness& target) override
    {
        CharacterRoomTest::RegisterTemplates(target);
        // The component types are registered before the templates that use them are loaded.
        RegisterHazardComponents();
        auto shell = store.LoadTemplate("templates/throwers_path_shell.json");
        ASSERT_NE(shell, nullptr);
        // AllGear gives this name to the cannon and the log spawner, so a forged call cannot come
        // to nothing merely because a template is unknown.
        target.RegisterTemplate("PathShell", shell);
        auto bubble = store.LoadTemplate("templates/throwers_bubble.json");
        ASSERT_NE(bubble, nullptr);
        target.RegisterTemplate("Bubble", bubble);
    }
    void SetUp() override
    {
        CharacterRoomTest::SetUp();
        // These are raw pointers to members of the fixture, so TearDown clears them before the
        // base fixture and the members go.
        IGameFlowController::SetInstance(&flow);
        IWalkerLevel::SetCurrent(&level);
        ICharacterGear::SetCurrent(&relay);
    }
    void TearDown() override
    {
        ICharacterGear::SetCurrent(nullptr);
        IWalkerLevel::SetCurrent(nullptr);
        IGameFlowController::SetInstance(nullptr);
        CharacterRoomTest::TearDown();
    }

    // The same scene gear on a peer, with its view id.
    template <class G>
    G* SceneGear(NetworkPeer& peer, int32_t viewId, Engine::Vector3 at,
                 const std::function<void(G&)>& setUp = {})
    {
        // Everything is created inside the peer's own Run, so the object belongs to that peer's
        // world and not to whichever peer ran last.
        return peer.Run(
            [&]
            {
                Engine::SceneObject* object = Engine::SceneObject::Create("Gear");
                // The object stays inactive until its view id, its two child roots and the
                // caller's settings are in place, so the gear never becomes active half
                // configured.
                object->SetActive(false);
                object->GetTransform()->SetPosition(at);
                object->AddComponent<CorvidNetworkView>()->SetViewID(viewId);
                for (const char* rootName : {"PR_root", "PY_root"})
                    Engine::SceneObject::Create(rootName)->GetTransform()->SetParent(object->GetTransform(),
                                                                                     false);
                G* gear = object->AddComponent<G>();
                // The default argument is an empty std::function, and calling an empty one would
                // throw.
                if (setUp)
                    setUp(*gear);
                object->SetActive(true);
                return gear;
            });
    }
    // Builds the same gear on one peer and must be run for every peer that takes part. Only gear
    // read directly later is kept in the maps; the foreign seesaw, for one, is looked up by its
    // view id. The places lie far apart, with the foreign seesaw 100 units from the ridden one.
    void AllGear(NetworkPeer& peer)
    {
        seesaws[&peer] = SceneGear<SeesawGear>(peer, kSeesaw, {});
        SceneGear<SeesawGear>(peer, kForeignSeesaw, {100, 0, 0});
        catapults[&peer] = SceneGear<Catapult>(peer, kCatapult, {0, 0, 60});
        SceneGear<WoodLogSpawner>(peer, kSpawner, {0, 0, 80},
                                  [](WoodLogSpawner& s) { s.normalWoodLogTemplate = "PathShell"; });
        walls[&peer] = SceneGear<WallCreator>(peer, kWallCreator, {0, 0, -60});
        cannons[&peer] = SceneGear<_Cannon>(peer, kPathCannon, {60, 0, 0},
                                            [](_Cannon& c)
                                            {
                                                c.triggerMode = RotateBehaviour::TriggerMode::Trigger;
                                                c.bulletTemplate = "PathShell";
                                                auto* path = c.GetSceneObject()->AddComponent<SmoothPath>();
                                                path->m_Waypoints = {{{0, 1, 0}}, {{0, 1, 10}}};
                                                c.cannonPathArr = {path};
                                            });
        buttons[&peer] = SceneGear<CannonSwitch>(peer, kButton, {60, 0, 20});
        SceneGear<BubbleGenerator>(peer, kBubbles, {-60, 0, 0});
    }
    // Advances the server's engine by the given time and then lets the harness settle one round,
    // so messages get a chance to travel between frames.
    void ServerFrame(float seconds)
    {
        server->Run([seconds] { Engine::Runtime::Get().Frame(seconds); });
        harness->Settle(1);
    }
    // The flag picks the type counted: true for Bubble, false for CannonBulletDolly. Inactive
    // objects count too, so one that was spawned and then hidden is still noticed.
    size_t Count(NetworkPeer& peer, bool bubbles) const
    {
        return peer.Run(
            [bubbles]
            {
                return bubbles ? Engine::Object::FindObjectsOfType<Bubble>(true).size()
                               : Engine::Object::FindObjectsOfType<CannonBulletDolly>(true).size();
            });
    }

    Engine::AssetStore store{GearTestContentDir()};
    FlowStub flow;
    FakeLevel level;
    SeesawRelay relay;
    // Keyed by peer, because each peer holds a separate copy of the gear. A copy should be touched
    // only inside its own peer's Run.
    std::map<NetworkPeer*, SeesawGear*> seesaws;
    std::map<NetworkPeer*, Catapult*> catapults;
    std::map<NetworkPeer*, WallCreator*> walls;
    std::map<NetworkPeer*, _Cannon*> cannons;
    std::map<NetworkPeer*, CannonSwitch*> buttons;
};

// Works in two stages. First the phone floods the seesaw command for two seesaws while the
// server's frames advance, and the accepted attacks are sampled. Then it sends the gear's other
// calls directly, and the test waits on the refusal counters before it looks for side effects.
TEST_P(ThrowerRoomTest, AHostilePhoneGetsOneServerComputedSeesawAttackPerAttackTimeAndNothingElseAnywhere)
{
    NetworkPeer& hostile = JoinPhone("1001");
    NetworkPeer& victim = JoinPhone("1002");
    // The sending phone's character starts 2 units along x from the ridden seesaw at the origin,
    // while the other phone's character stands well away from the gear.
    const int32_t a = Spawn(hostile, {2.0f, 0.75f, 0.0f});
    const int32_t b = Spawn(victim, {30.0f, 0.75f, 40.0f});
    // CopyOn is used below on several peers, so the test waits until both characters exist on all
    // three.
    ASSERT_TRUE(PumpUntilCopies(a, {server, &hostile, &victim}));
    ASSERT_TRUE(PumpUntilCopies(b, {server, &hostile, &victim}));
    for (NetworkPeer* p : {server, &hostile, &victim})
        AllGear(*p);
    harness->Settle(10);

    // On the server the hostile phone's character rides the seesaw and attacks.
    server->Run(
        [&]
        {
            Player* rider = CopyOn(*server, a);
            // The trigger is entered by a direct call, so the rider is known to the server's
            // seesaw without waiting for physics to bring the two together.
            seesaws[server]->TriggerEnter(*rider->GetComponent<Engine::Collider>());
            rider->GetComponent<AdvancedWalkerController>()->isAttacking = true;
        });
    size_t most = 0;
    std::vector<double> acceptedAt;
    // What the server's own copy of the rider gives at each accepted attack (the phone's relayed
    // position may move that copy along the plank meanwhile).
    std::vector<std::pair<float, float>> speedAndOwn;
    // Number of accepted attacks already sampled. The inner loop catches up from here to the
    // seesaw's counter, so each acceptance is timed once.
    uint64_t seen = 0;
    constexpr uint64_t kCalls = 100;
    for (uint64_t call = 0; call < kCalls; ++call)
    {
        hostile.Run(
            [&]
            {
                Player* own = CopyOn(hostile, a);
                own->CmdAttackSeesaw(kSeesaw, 1e9f);
                own->CmdAttackSeesaw(kForeignSeesaw, 1e9f);
            });
        // A hundred frames of 0.01 seconds give the server about one second, so with one second
        // between attacks nearly all the calls have to be refused.
        ServerFrame(0.01f);
        server->Run(
            [&]
            {
                SeesawGear* seesaw = seesaws[server];
                most = std::max(most, seesaw->attackRotateSpeedList.size());
                for (; seen < seesaw->AcceptedAttacks(); ++seen)
                {
                    acceptedAt.push_back(Engine::Time::TimeSinceStartAsDouble());
                    // The expected speed comes from the server's copy of the rider: an offset of 2
                    // with an attackRotateSpeed of 30 would give -60, whatever the phone sent. It
                    // is worked out right after the frame, before the copy can move on.
                    const float own = -seesaw->RiderOffset(CopyOn(*server, a)->GetTransform()->Position()) *
                                      seesaw->attackRotateSpeed;
                    // The queue may already be empty when it is read. Such an attack gives no
                    // sample, which is why the test later requires at least one.
                    if (!seesaw->attackRotateSpeedList.empty())
                        speedAndOwn.emplace_back(seesaw->attackRotateSpeedList.back(), own);
                }
            });
    }
    // Every call is counted before the counts are read: on a loaded machine the last ones take more
    // passes to land than a fixed number of rounds gives them.
    harness->PumpUntil(
        [&]
        {
            return server->Run(
                [&]
                {
                    const SeesawGear* own = seesaws[server];
                    const SeesawGear* other =
                        CorvidNetwork::GetNetworkView(kForeignSeesaw)->GetComponent<SeesawGear>();
                    return own->AcceptedAttacks() + own->RefusedAttacks() >= kCalls &&
                           other->AcceptedAttacks() + other->RefusedAttacks() >= kCalls;
                });
        });
    harness->Settle(20);
    const uint64_t accepted = server->Run([&] { return seesaws[server]->AcceptedAttacks(); });
    EXPECT_GE(accepted, 1u);
    EXPECT_FALSE(speedAndOwn.empty());
    // Starts at the second acceptance, since a single one has no gap to measure. The small
    // allowance absorbs rounding in the clock.
    for (size_t i = 1; i < acceptedAt.size(); ++i)
        EXPECT_GE(acceptedAt[i] - acceptedAt[i - 1], 1.0 - 1e-6) << "one per attack time";
    EXPECT_LE(most, 1u);
    server->Run(
        [&]
        {
            // The phone asked for 1e9, so a match within 0.01 of the server's own figure cannot
            // come from the value it sent.
            for (const auto& [speed, own] : speedAndOwn)
                EXPECT_NEAR(speed, own, 0.01f) << "the server's own offset, never the phone's speed";
            // Of 100 calls 90 must be refused, which leaves room for the few accepted ones. The
            // foreign seesaw, which the character does not ride, must accept none.
            EXPECT_GE(seesaws[server]->RefusedAttacks(), 90u) << "the rest refused and counted";
            CorvidNetworkView* foreign = CorvidNetwork::GetNetworkView(kForeignSeesaw);
            EXPECT_EQ(foreign->GetComponent<SeesawGear>()->AcceptedAttacks(), 0u);
            EXPECT_GE(foreign->GetComponent<SeesawGear>()->RefusedAttacks(), 90u);
        });
    EXPECT_TRUE(log.Contains("Refused a seesaw attack"));

    // Every other call of this gear, straight from the hostile phone.
    const auto serverRefusals = [&]
    {
        return server->Authority().Count(AuthorityRefusal::ServerCallNotFromServer) +
               server->Authority().Count(AuthorityRefusal::CommandNotFromOwner);
    };
    const auto victimRefusals = [&]
    {
        return victim.Authority().Count(AuthorityRefusal::ServerCallNotFromServer) +
               victim.Authority().Count(AuthorityRefusal::CommandNotFromOwner);
    };
    Corvid::Network::Server::ForwardManager* plugin = harness->RoomPlugin();
    ASSERT_NE(plugin, nullptr);
    // Refusals may have been counted before this point, so the counters are read now and only
    // their growth is judged.
    const uint64_t relayBefore =
        plugin->RefusalCount(Corvid::Network::Server::RoomRefusal::ServerCallFromClient);
    const uint64_t serverBefore = serverRefusals();
    const uint64_t victimBefore = victimRefusals();
    // Each entry is a view id, a call name and its arguments. The entry for b aims at the other
    // phone's character; the rest aim at scene gear.
    const std::vector<std::tuple<int32_t, const char*, Value>> calls = {
        {kSeesaw, "AttackByChar", Args(1e9f)},
        {b, "RpcFlyPlayerBySeesawClient", Args(kSeesaw, 1e9f)},
        {kCatapult, "TargetRpcSavePlayerPositionTarget", Value()},
        {kCatapult, "RpcSetActiveSpoonClient", Value()},
        {kCatapult, "RpcPlayChargeSound", Value()},
        {kCatapult, "RpcEnableTriggerClient", Value()},
        {kSpawner, "ClientSetWood", Args(a)},
        {kSpawner, "RpcSpawnWoodLogClient", Args(true)},
        {kWallCreator, "RpcInitWall", Args(a, 0, 0)},
        {kPathCannon, "ClientPlayFire", Args(0)},
        {kButton, "RpcSetButton", Args(false)},
        {kBubbles, "RpcCreateBubbleClient", Args(Engine::Vector3{0, 5, 0})},
    };
    hostile.Run(
        [&]
        {
            // Sent through the view itself, so the gear's own methods on the phone have no chance
            // to hold a call back.
            for (const auto& [view, name, args] : calls)
                hostile.View(view)->RPC(name, RpcTarget::Others, args);
        });
    const uint64_t sent = calls.size();
    // With the filter on, the wait is on the relay's counter. There are twelve calls and the bound
    // is one fewer, so eleven refusals of this kind are enough.
    if (GetParam())
    {
        ASSERT_TRUE(harness->PumpUntil(
            [&]
            {
                return plugin->RefusalCount(Corvid::Network::Server::RoomRefusal::ServerCallFromClient) >=
                       relayBefore + sent - 1;
            }));
    }
    else
    {
        // With the filter off, the calls reach the peers: the server must refuse all twelve and
        // the other phone at least eleven.
        ASSERT_TRUE(harness->PumpUntil(
            [&] {
                return serverRefusals() >= serverBefore + sent && victimRefusals() >= victimBefore + sent - 1;
            }));
    }
    // The checks below expect nothing to have happened, so late messages first get time to land;
    // otherwise the test could pass too early.
    harness->Settle(30);
    for (NetworkPeer* p : {server, &victim})
    {
        SCOPED_TRACE(p == server ? "server" : "victim");
        EXPECT_EQ(Count(*p, true), 0u) << "no bubble";
        EXPECT_EQ(Count(*p, false), 0u) << "no shell";
        p->Run(
            [&]
            {
                // These are the states the gear was left in by AllGear, such as the button still
                // at (60, 0, 20), so a call that got through would show as a change.
                EXPECT_FALSE(catapults[p]->canBeTriggered);
                EXPECT_EQ(catapults[p]->offsetPos, Engine::Vector3::Zero());
                EXPECT_EQ(walls[p]->PathSetUps(), 0);
                EXPECT_EQ(buttons[p]->GetTransform()->Position(), Engine::Vector3(60, 0, 20));
                Player* victimCopy = CopyOn(*p, b);
                EXPECT_EQ(victimCopy->GetTransform()->GetParent(), nullptr) << "no log set under the spawner";
            });
    }
    // Asked of the other phone alone, because the server's seesaw did accept attacks in the first
    // stage and its queue proves nothing here.
    victim.Run([&] { EXPECT_TRUE(seesaws[&victim]->attackRotateSpeedList.empty()); });
}

// Bool() supplies false and true, so the whole test runs once without the relay filter and once
// with it.
INSTANTIATE_TEST_SUITE_P(RelayFilter, ThrowerRoomTest, ::testing::Bool());

} // namespace
} // namespace Wobbly::Testing
