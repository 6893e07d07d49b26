// The floors, fans, gates, obstacle and button between a server peer and client peers of the in-process
// harness: what every peer ends with, and what a hostile phone's calls change (nothing).
#include "gear/core/AirBlow.h"
#include "gear/core/AirBlowBehaviour.h"
#include "gear/core/BreakableObstacle.h"
#include "gear/core/BrokenDoor.h"
#include "gear/core/BrokenFloor.h"
#include "gear/core/BrokenFloorSeveral.h"
#include "gear/core/BrokenFloorUseAnim.h"
#include "gear/core/FanButton.h"
#include "gear/core/FanSwitch.h"
#include "gear/core/FloorTestSupport.h"
#include "gear/core/ForceArea.h"
#include "gear/core/Gate_TwoWay.h"
#include "gear/core/GearRoomTestSupport.h"
#include "gear/core/InitiationDoorOpen.h"
#include "gear/core/SimpleButton.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/room/server/room/RoomRefusal.h"
#include "net/room/transport/TransportTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::AuthorityRefusal;
using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::NetworkBehaviorAdapter;
using Corvid::Network::ObjectArray;
using Corvid::Network::RpcTarget;
using Corvid::Network::Value;
using Corvid::Network::Testing::NetworkPeer;
using Corvid::Network::Testing::NetworkPeerHarness;

// Puts a server and its phones in one process, each with its own copy of the scenes. Tests act on
// the server's copy inside the server peer and then step the room until the phones' copies follow.
class FloorRoomTest : public GearRoomFixture
{
protected:
    void Start(RuntimeType role, int clients)
    {
        // The component types have to be registered before a scene is loaded, because the scene
        // files name them.
        RegisterFloorTestComponents();
        StartRoom(clients, role);
    }

    // The scene on a peer, in the peer's role (the first on the server replaces the level, the others
    // join it), started in that role.
    Engine::Scene* Load(NetworkPeer& peer, std::string_view name)
    {
        // RuntimeType is one static shared by all peers in the process, so it is switched to this
        // peer's role for the load and put back to the server's role afterwards.
        NetworkBehaviorAdapter::RuntimeType = RoleOf(peer);
        Engine::Scene* scene = peer.Run(
            [&]
            {
                return loader.LoadScene(name, &peer == server ? Engine::LoadSceneMode::Single
                                                              : Engine::LoadSceneMode::Additive);
            });
        // This frame has to run before the role is restored, since the new components start in it
        // and read the role then.
        peer.Run([] { Engine::Runtime::Get().Frame(0.02f); });
        NetworkBehaviorAdapter::RuntimeType = serverRole;
        return scene;
    }
    // A component on the object at `path` under the scene's roots.
    template <class T> static T* In(Engine::Scene* scene, std::string_view path)
    {
        // "Storey6/Tile00" splits into root "Storey6" and child path "Tile00". Without a slash,
        // find gives npos and substr keeps the whole name as the root.
        const size_t slash = path.find('/');
        const std::string_view root = path.substr(0, slash);
        for (Engine::SceneObject* object : scene->GetRootObjects())
        {
            if (object->GetName() != root)
                continue;
            Engine::Transform* at = object->GetTransform();
            if (slash != std::string_view::npos)
                at = at->Find(path.substr(slash + 1));
            // The first root with the right name decides: if the child path is not found under it,
            // the result is null and later roots of the same name are not tried.
            return at != nullptr ? at->GetSceneObject()->GetComponent<T>() : nullptr;
        }
        return nullptr;
    }

    // A bot of the server peer.
    Engine::SceneObject* Bot(const std::string& name)
    {
        return server->Run(
            [&]
            {
                Engine::SceneObject* bot = Engine::SceneObject::Create(name);
                bot->SetTag("Player");
                bot->SetLayer(8);
                // The bot stands away from the gear at (100, 0, 100); tests hand its collider to
                // TriggerEnter and TriggerExit themselves instead of moving it into a volume.
                bot->GetTransform()->SetPosition({100, 0, 100});
                auto* body = bot->AddComponent<Engine::Rigidbody>();
                // Kinematic and without gravity, the body stays where it was put while the room
                // steps.
                body->SetIsKinematic(true);
                body->SetUseGravity(false);
                bot->AddComponent<Engine::CapsuleCollider>();
                // Ids come from the server actor's own range, so they do not meet another actor's:
                // the first bot gets ActorNumber x MAX_VIEW_IDS + 1, the second + 2.
                bot->AddComponent<CorvidNetworkView>()->SetViewID(
                    server->ActorNumber() * CorvidNetwork::MAX_VIEW_IDS + nextBot++);
                bot->AddComponent<Player_AI>();
                bot->AddComponent<Mover>();
                bot->AddComponent<CharacterKeyboardInput>();
                bot->AddComponent<AdvancedWalkerController>();
                return bot;
            });
    }

    // Declared ahead of the loader, which is constructed from it; members are initialised in
    // declaration order.
    Engine::AssetStore store{ContentRoot() + "/gear_test"};
    Engine::SceneLoader loader{store};
    int32_t nextBot = 1;
};

// Runs one press and release of the fan button under either server role and compares each listed
// copy with the server's final depth, force and level.
class FanButtonRoomTest : public FloorRoomTest
{
protected:
    void HoldAndRelease(RuntimeType role)
    {
        // A dedicated server gets one phone to compare with. A host gets none, and its own copy is
        // checked in the phone's place.
        Start(role, role == RuntimeType::server ? 1 : 0);
        Engine::Scene* level = Load(*server, "floors_fans");
        auto* onServer = In<FanButton>(level, "FanButton");
        std::vector<FanButton*> copies;
        for (NetworkPeer* phone : phones)
            copies.push_back(In<FanButton>(Load(*phone, "floors_fans"), "FanButton"));
        // On a host the server's button joins the list, so the loops below are never empty; on a
        // dedicated server just the phone's copy is checked.
        if (role == RuntimeType::host)
            copies.push_back(onServer);
        Engine::SceneObject* bot = Bot("Bot");
        Seconds(0.1f);
        onServer->TriggerEnter(*bot->GetComponent<Engine::Collider>());
        // Both conditions are needed: the index tells which level was reached, and the stopped
        // coroutine tells that the press has finished, so the depth can be compared.
        ASSERT_TRUE(
            StepUntil([&] { return onServer->index == 2 && !onServer->waitToTriggerCo.IsRunning(); }));
        Settle();
        for (FanButton* copy : copies)
        {
            // Each copy is measured from its own starting height but with the server's distance: a
            // start of 1.0 and a distance of 0.4 would have to give 0.6.
            EXPECT_NEAR(copy->GetTransform()->Position().y, copy->originalPos.y - onServer->currentDistance,
                        1e-5f);
            EXPECT_FLOAT_EQ(copy->forceArea->force, 6.0f);
            // preIndex is expected one above the server's index: 2 gives 3 here, and -1 gives 0
            // after the release.
            EXPECT_EQ(copy->preIndex, 3);
        }
        onServer->TriggerExit(*bot->GetComponent<Engine::Collider>());
        // After the exit the index has to return to -1 and the reset coroutine has to end before
        // the resting depth is read.
        ASSERT_TRUE(StepUntil([&] { return onServer->index == -1 && !onServer->waitToResetCo.IsRunning(); }));
        Settle();
        for (FanButton* copy : copies)
        {
            EXPECT_NEAR(copy->GetTransform()->Position().y, copy->originalPos.y - onServer->currentDistance,
                        1e-5f)
                << "every peer ends at the server's depth";
            EXPECT_FLOAT_EQ(copy->forceArea->force, 0.0f);
            EXPECT_EQ(copy->preIndex, 0);
        }
    }
};

TEST_F(FanButtonRoomTest, TheFinalDepthAndLevelAgreeOnEveryClientOfADedicatedServer)
{
    HoldAndRelease(RuntimeType::server);
}

TEST_F(FanButtonRoomTest, TheFinalDepthAndLevelAgreeOnAHost)
{
    HoldAndRelease(RuntimeType::host);
}

// Hits the obstacle twice in a row on the server, then checks that the copies on all three peers
// outlast the animation and afterwards disappear.
TEST_F(FloorRoomTest, ABrokenObstacleIsGoneOnEveryPeerAniTimeAfterTheFirstHit)
{
    Start(RuntimeType::server, 2);
    // The server's level goes in first, so index 0 is the server and 1 and 2 are the phones, here
    // and in copies.
    std::vector<Engine::Scene*> levels{Load(*server, "floors_obstacle")};
    for (NetworkPeer* phone : phones)
        levels.push_back(Load(*phone, "floors_obstacle"));
    // Refs rather than raw pointers, because the objects are destroyed during the test and a Ref
    // can still be tested after that.
    std::vector<Engine::Ref<Engine::SceneObject>> copies;
    for (Engine::Scene* level : levels)
    {
        auto* model = In<Engine::Animator>(level, "Obstacle/Model");
        // The controller must be set before aniTime is read below, as the parameter comes from it.
        // Its first state, "idle", is the one the model starts in.
        model->SetController(StatesController({"idle", "break"}, {{"aniTime", 1.5f}}));
        auto* obstacle = In<BreakableObstacle>(level, "Obstacle");
        obstacle->ani = model;
        obstacle->delayDestroyTime = model->GetFloat("aniTime");
        copies.emplace_back(obstacle->GetSceneObject());
    }
    auto* onServer = copies[0]->GetComponent<BreakableObstacle>();
    server->Run([&] { onServer->BeAttack(nullptr); });
    server->Run([&] { onServer->BeAttack(nullptr); });
    // Counted in frames of game time from the hit, however long the calls take to land.
    int frames = 0;
    // Just the first phone is watched for the "break" state; the lambda counts one frame for each
    // time the condition is tried.
    ASSERT_TRUE(StepUntil(
        [&]
        {
            ++frames;
            return copies[1]->GetComponent<BreakableObstacle>()->ani->GetCurrentStateName(0) == "break";
        }));
    // If the break took 60 frames or more to arrive, the check at frame 65 would say little about
    // the delay, so the test stops here.
    ASSERT_LT(frames, 60) << "the break reached the phones well before the removal";
    // Steps on to frame 65. With steps of 0.02 s that is 1.3 s, still short of the 1.5 s of
    // aniTime, which would be 75 frames.
    for (; frames < 65; ++frames)
        Step();
    for (const auto& copy : copies)
        EXPECT_TRUE(copy) << "still there before aniTime";
    ASSERT_TRUE(StepUntil([&] { return !copies[0] && !copies[1] && !copies[2]; })) << "gone on every peer";
    // View 61 is the obstacle's, and it must be unregistered on the phones as well as its object
    // being gone.
    for (NetworkPeer* phone : phones)
        EXPECT_EQ(phone->View(61), nullptr);
}

// Lets two bots enter the trigger with no frame between them and expects a single push, then
// resets both copies.
TEST_F(FloorRoomTest, TwoCharactersOnTheButtonInOneFrameSinkItOnceOnEveryPeer)
{
    Start(RuntimeType::server, 1);
    auto* onServer = In<SimpleButton>(Load(*server, "floors_button"), "Button");
    auto* copy = In<SimpleButton>(Load(*phones[0], "floors_button"), "Button");
    int pushes = 0;
    // Both peers' listeners raise the same counter, so the expected total of 1 means that onPush
    // fired on one peer only, although the button sinks on both.
    onServer->onPush.AddListener([&] { ++pushes; });
    copy->onPush.AddListener([&] { ++pushes; });
    Engine::SceneObject* a = Bot("A");
    Engine::SceneObject* b = Bot("B");
    Step();
    // Both enters happen in one Run, so the second arrives before any step could carry the first
    // one's call to the phone.
    server->Run(
        [&]
        {
            onServer->TriggerEnter(*a->GetComponent<Engine::Collider>());
            onServer->TriggerEnter(*b->GetComponent<Engine::Collider>());
        });
    ASSERT_TRUE(StepUntil([&] { return copy->hasPushed; }));
    Settle();
    EXPECT_EQ(pushes, 1);
    EXPECT_FLOAT_EQ(copy->GetTransform()->Position().y, 0.5f);
    EXPECT_FLOAT_EQ(onServer->GetTransform()->Position().y, 0.5f) << "the dedicated server's own copy too";
    // ResetGear is called on each copy directly, with no room step after it, so each must return
    // from 0.5 to 1.0 by itself.
    for (SimpleButton* each : {onServer, copy})
        each->ResetGear();
    EXPECT_FLOAT_EQ(copy->GetTransform()->Position().y, 1.0f);
    EXPECT_FLOAT_EQ(onServer->GetTransform()->Position().y, 1.0f);
}

// Takes a snapshot of the gear on three peers, has one phone send the server's own calls, and
// expects the room to refuse them all and the snapshots to stay equal.
TEST_F(FloorRoomTest, AHostilePhonesGearCallsChangeNothingOnAnyPeer)
{
    Start(RuntimeType::server, 2);
    NetworkPeer& other = *phones[0];
    NetworkPeer& hostile = *phones[1];
    // The order matters: snapshot reads the levels by position, so levels[2] has to be
    // "floors_fans" and levels[6] "floors_button".
    const char* scenes[] = {"floors_field", "floors_ice",      "floors_fans",  "floors_airstream",
                            "floors_gates", "floors_obstacle", "floors_button"};
    // What each peer shows of the gear, to compare before and after.
    struct Peer
    {
        NetworkPeer* peer;
        std::vector<Engine::Scene*> levels;
    };
    std::vector<Peer> everyone{{server, {}}, {&other, {}}, {&hostile, {}}};
    for (Peer& p : everyone)
        for (const char* name : scenes)
        {
            Engine::Scene* level = nullptr;
            // Only the server's first scene goes through Load, which would replace the level each
            // time. The others are added, so all seven stay loaded together. Comparing the
            // pointers works because name is taken from this same array.
            if (p.peer == server && name == scenes[0])
                level = Load(*server, name);
            else
            {
                // The same role switch as in Load, around the additive load and its first frame.
                NetworkBehaviorAdapter::RuntimeType = RoleOf(*p.peer);
                level = p.peer->Run([&] { return loader.LoadScene(name, Engine::LoadSceneMode::Additive); });
                p.peer->Run([] { Engine::Runtime::Get().Frame(0.02f); });
                NetworkBehaviorAdapter::RuntimeType = serverRole;
            }
            ASSERT_NE(level, nullptr) << name;
            p.levels.push_back(level);
        }
    // Gives the freshly started gear time to come to rest, so that later differences are not its
    // own start-up movement.
    Seconds(0.2f);
    // Flattens the visible state into floats, with flags as 1 or 0, so that two snapshots can be
    // compared with a plain ==. The comparison is exact, without a tolerance.
    auto snapshot = [&](const Peer& p)
    {
        std::vector<float> state;
        auto* tile = In<BrokenFloorSeveral>(p.levels[0], "Storey6/Tile00");
        state.push_back(tile->Visible() ? 1.0f : 0.0f);
        state.push_back(tile->PR_root->GetComponent<Engine::MeshRenderer>()->GetMaterial()->GetColor().r);
        state.push_back(
            In<BrokenFloorUseAnim>(p.levels[0], "Storey6/Tile10")->GetSceneObject()->ActiveSelf());
        state.push_back(In<BrokenFloor>(p.levels[1], "IceLeft")->PY_root->ActiveSelf());
        state.push_back(In<BrokenFloor>(p.levels[1], "IceLeft")->BF ? 1.0f : 0.0f);
        auto* button = In<FanButton>(p.levels[2], "FanButton");
        state.push_back(button->GetTransform()->Position().y);
        state.push_back(button->forceArea->force);
        state.push_back(In<FanSwitch>(p.levels[2], "FanSwitch")->GetTransform()->LocalEulerAngles().z);
        state.push_back(In<AirBlowBehaviour>(p.levels[3], "AirStream")->isOpen);
        state.push_back(In<Gate_TwoWay>(p.levels[4], "Gate")->curAngleX);
        state.push_back(In<InitiationDoorOpen>(p.levels[4], "StartGate")->GetTransform()->Position().y);
        state.push_back(In<InitiationDoorOpen>(p.levels[4], "StartGate")->Sliding());
        // Stored as presence, because a break that got through would remove the obstacle and leave
        // nothing to read.
        state.push_back(In<BreakableObstacle>(p.levels[5], "Obstacle") != nullptr);
        state.push_back(In<SimpleButton>(p.levels[6], "Button")->GetTransform()->Position().y);
        return state;
    };
    std::vector<std::vector<float>> before;
    for (const Peer& p : everyone)
        before.push_back(snapshot(p));

    // One forged call: the view it is sent through, the method name and the arguments.
    struct Call
    {
        int32_t view;
        const char* method;
        Value arguments;
    };
    const Value none;
    // Wraps a single value in an ObjectArray, the form in which a call's argument list travels.
    auto one = [](Value v) { return Value(ObjectArray{{std::move(v)}}); };
    const Call calls[] = {
        {32, "RpcSetButton", one(Value(0.4f))},
        {32, "RpcSetForce", Value(ObjectArray{{Value(6.0f), Value(3)}})},
        {31, "RpcRotate", one(Value(1))},
        {41, "RpcSyncAirBlow", one(Value(false))},
        {61, "RPCBreak", none},
        {53, "RpcOpenDoor", one(Value(53))},
        {52, "RpcDoorOpen", none},
        {11, "RpcChangeColorClient", one(Value(1))},
        {11, "RpcSetActiveClient", one(Value(false))},
        {12, "RpcAnimationPlay", none},
        {21, "RpcSetActive", none},
        {21, "RpcGenerateIceBoom", none},
        {21, "RpcDestoryBrokenFloor", none},
        {21, "RpcReGenerateFloor", none},
        {71, "RpcSetButton", one(Value(false))},
    };
    Corvid::Network::Server::ForwardManager* plugin = harness->RoomPlugin();
    ASSERT_NE(plugin, nullptr);
    // The count before the calls serves as a baseline, so refusals from the set-up do not disturb
    // the sum.
    const auto relayed = plugin->RefusalCount(Corvid::Network::Server::RoomRefusal::ServerCallFromClient);
    // The calls are made in the client role, which the shared static would otherwise give as the
    // server's.
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    for (const Call& call : calls)
    {
        hostile.Run(
            [&]
            {
                CorvidNetworkView* view = hostile.View(call.view);
                ASSERT_NE(view, nullptr) << call.method;
                // Each call is sent to two targets, so every row of the table must add two
                // refusals.
                view->RPC(call.method, RpcTarget::Others, call.arguments);
                view->RPC(call.method, RpcTarget::MasterClient, call.arguments);
            });
    }
    NetworkBehaviorAdapter::RuntimeType = serverRole;
    // With the 15 rows above this is the baseline plus 30; a baseline of 0 gives 30.
    const auto expected = relayed + 2 * std::size(calls);
    ASSERT_TRUE(StepUntil(
        [&] {
            return plugin->RefusalCount(Corvid::Network::Server::RoomRefusal::ServerCallFromClient) ==
                   expected;
        }))
        << "every call refused and counted by the room";
    // Leaves time for a call that had slipped through to land before the snapshots are compared.
    Settle();
    Seconds(0.1f);
    for (size_t i = 0; i < everyone.size(); ++i)
        EXPECT_EQ(snapshot(everyone[i]), before[i]) << "peer " << i;
    // A zero here shows that the room stopped the calls: had one been passed on, the receiving
    // peer would have had to refuse it itself.
    EXPECT_EQ(server->Authority().Count(AuthorityRefusal::ServerCallNotFromServer) +
                  other.Authority().Count(AuthorityRefusal::ServerCallNotFromServer),
              0u)
        << "none reached a receiver";
}

} // namespace
} // namespace Wobbly::Testing
