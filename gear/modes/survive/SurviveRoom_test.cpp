// The survive stages between a battle server and a phone of the in-process harness: a stage far from
// the origin stands alike on both, and a hostile phone's server calls change nothing on any peer.
#include "engine/assets/AssetStore.h"
#include "gear/core/GearLevelRoomTestSupport.h"
#include "gear/modes/survive/Monster.h"
#include "gear/modes/survive/ObstacleSpawners.h"
#include "gear/modes/survive/SurviveTestSupport.h"
#include "net/room/server/room/RoomRefusal.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::RpcTarget;
using Corvid::Network::Value;
using Engine::Vector3;

// Both peers give their start stage this view id, which is how the two copies are matched.
constexpr int32_t kStartStage = 900;

// Runs server and phone in one process, so static state such as the runtime type and the asset
// store is shared between them and has to be switched by hand.
class SurviveRoomTest : public GearLevelRoomFixture<SurviveFlowDouble>
{
protected:
    // Each peer has a pool of its own and needs the same keys in it, or an object created by the
    // server could not be built on the phone.
    void RegisterTemplates(NetworkPeerHarness& target) override
    {
        for (const char* name : {"stage_obstacle", "door", "box", "lane", "group3", "carrier"})
        {
            const std::string key = SurviveKey(name);
            auto loaded = templates.LoadTemplate(key);
            ASSERT_NE(loaded, nullptr) << key;
            target.RegisterTemplate(key, loaded);
        }
    }
    // Components and the asset store come first, as objects can be built from templates once the
    // room runs. The room starts in Ready; the tests move the state on themselves.
    void Start()
    {
        RegisterFloorTestComponents();
        RegisterSurviveComponents();
        FrameWork::ResourceLoader::SetAssetStore(&templates);
        StartLevelRoom(1, 3, GameState::Ready, false);
    }
    void TearDown() override
    {
        // `templates` is a member of this fixture, so the loader must let go of it before the
        // fixture is destroyed.
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        GearLevelRoomFixture::TearDown();
    }
    // The level's start stage on a peer, 78 units along the course.
    void StartStageOn(NetworkPeer& peer)
    {
        // The runtime type is shared by the whole process: it is set to the peer's role while that
        // peer's stage is built and put back to the server's role afterwards.
        NetworkBehaviorAdapter::RuntimeType = RoleOf(peer);
        peer.Run(
            [&]
            {
                Engine::SceneObject* object = Engine::SceneObject::Create("StartStage");
                // Inactive until the view id, the templates and the gate are in place, so the
                // stage does not start without them.
                object->SetActive(false);
                object->GetTransform()->SetPosition({0, 0, 78});
                object->AddComponent<CorvidNetworkView>()->SetViewID(kStartStage);
                auto* stage = object->AddComponent<Hotstage>();
                stage->stageLevelTemplates = {{SurviveKey("stage_obstacle"), 1.0f}};
                stage->endTriggerTemplate = SurviveKey("door");
                stage->propBoxTemplate = SurviveKey("box");
                templates.Instantiate(SurviveKey("gate"), object->GetTransform());
                object->SetActive(true);
            });
        NetworkBehaviorAdapter::RuntimeType = serverRole;
    }
    // A frame run by each peer in turn (one engine frame moves every peer's copies), then the messages.
    void Both(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame(client);
            Step();
        }
    }
    // Matches by the start of the name, so suffixes added to copies do not matter, and looks at
    // direct children only. Sorting by z and then x makes equal indices mean the same piece on
    // both peers, whatever the order of the children.
    static std::vector<Vector3> WorldPositions(const Hotstage& stage, std::string_view rootName)
    {
        std::vector<Vector3> positions;
        for (Engine::Transform* child : stage.GetTransform()->Children())
            if (child->GetSceneObject()->GetName().rfind(rootName, 0) == 0)
                positions.push_back(child->Position());
        std::sort(positions.begin(), positions.end(),
                  [](Vector3 a, Vector3 b) { return a.z != b.z ? a.z < b.z : a.x < b.x; });
        return positions;
    }
    // The first created stage on both peers, laid out.
    std::pair<Hotstage*, Hotstage*> FirstStage()
    {
        // Both start stages have to exist before the state changes to Counting, which sets off the
        // creation of the next stage.
        StartStageOn(*client);
        StartStageOn(*server);
        Both(2);
        flow->Play(GameState::Counting);
        Hotstage* onServer = nullptr;
        Hotstage* onPhone = nullptr;
        // The pointers are looked up again on each pass because the stage appears on the server
        // first. Its view id then leads to the phone's copy, and the wait ends when that copy has
        // its four blocks and four boxes. After a timeout either result may be null, so callers
        // assert both.
        EXPECT_TRUE(StepUntil(
            [&]
            {
                Frame(client);
                Hotstage* start = On<Hotstage>(server, kStartStage);
                onServer = start != nullptr ? start->NextStage() : nullptr;
                const CorvidNetworkView* view =
                    onServer != nullptr ? onServer->GetComponent<CorvidNetworkView>() : nullptr;
                onPhone = view != nullptr ? On<Hotstage>(client, view->ViewID()) : nullptr;
                return onPhone != nullptr && WorldPositions(*onPhone, "SurviveBlock_").size() == 4 &&
                       WorldPositions(*onPhone, "SurviveBox").size() == 4;
            }));
        Both(3);
        return {onServer, onPhone};
    }

    Engine::AssetStore templates{ContentRoot() + "/gear_test"};
};

// Compares the length of the difference, so the tolerance covers all three axes together.
bool Near(Vector3 a, Vector3 b)
{
    return (a - b).Magnitude() < 0.01f;
}

TEST_F(SurviveRoomTest, AStageFarFromTheOriginStandsAlikeOnTheServerAndThePhone)
{
    Start();
    const auto [onServer, onPhone] = FirstStage();
    ASSERT_NE(onServer, nullptr);
    ASSERT_NE(onPhone, nullptr);
    // The new stage lies 39 units beyond the start stage at 78.
    EXPECT_TRUE(Near(onServer->GetTransform()->Position(), {0, 0, 117}));
    EXPECT_TRUE(Near(onPhone->GetTransform()->Position(), {0, 0, 117}));
    for (const char* piece :
         {"SurviveBlock_", "SurviveBox", "SurviveFloorTile", "SurviveWallTile", "SurviveGate"})
    {
        // These two lists hide the fixture's `server` peer inside the loop.
        const std::vector<Vector3> server = WorldPositions(*onServer, piece);
        const std::vector<Vector3> phone = WorldPositions(*onPhone, piece);
        ASSERT_EQ(server.size(), phone.size()) << piece;
        EXPECT_FALSE(server.empty()) << piece;
        for (size_t i = 0; i < server.size(); ++i)
            EXPECT_TRUE(Near(server[i], phone[i])) << piece << " " << i;
    }
    // The list is sorted by z, so its first element is the nearest block; if that one lies beyond
    // the stage's own origin, they all do. Offsets mistaken for world positions would be far
    // smaller than 117.
    EXPECT_GT(WorldPositions(*onServer, "SurviveBlock_").front().z, 117.0f);
}

TEST_F(SurviveRoomTest, AHostilePhonesStageAndSpawnerCallsChangeNothing)
{
    Start();
    const auto [onServer, onPhone] = FirstStage();
    ASSERT_NE(onServer, nullptr);
    ASSERT_NE(onPhone, nullptr);
    const int32_t stageView = onServer->GetComponent<CorvidNetworkView>()->ViewID();
    Engine::Transform* box = nullptr;
    for (Engine::Transform* child : onServer->GetTransform()->Children())
        if (child->GetSceneObject()->GetName().rfind("SurviveBox", 0) == 0)
            box = child;
    ASSERT_NE(box, nullptr);
    const int32_t boxView = box->GetSceneObject()->GetComponent<CorvidNetworkView>()->ViewID();
    // A copy of the position, to compare with after the forged calls.
    const Vector3 boxAt = box->Position();

    // A spawner with a group and a carrier on the server.
    constexpr int32_t kSpawner = 950;
    ObstacleDevelop* spawner = SceneGear<ObstacleDevelop>(*server, kSpawner);
    // The phone's spawner has to be created under the client role; the server's was made just
    // before under its own.
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    SceneGear<ObstacleDevelop>(*client, kSpawner);
    NetworkBehaviorAdapter::RuntimeType = serverRole;
    int32_t groupView = 0;
    int32_t carrierView = 0;
    // Created inside the server's Run, so that group and carrier are the server's network objects.
    // The spawner is then given the group by hand, which leaves it with three blocks that a call
    // could take.
    server->Run(
        [&]
        {
            Engine::SceneObject* group = CorvidNetwork::Instantiate(SurviveKey("group3"), {0, -1000, 0},
                                                                    Engine::Quaternion::Identity());
            Engine::SceneObject* carrier =
                CorvidNetwork::Instantiate(SurviveKey("carrier"), {}, Engine::Quaternion::Identity());
            spawner->go = Engine::Ref<Engine::SceneObject>(group);
            spawner->childCount = 3;
            groupView = group->GetComponent<CorvidNetworkView>()->ViewID();
            carrierView = carrier->GetComponent<CorvidNetworkView>()->ViewID();
        });
    Both(3);

    // Both calls use live view ids: one would move the box to (50, 50, 50), the other would hand a
    // block of the group to the carrier. Unchanged state therefore cannot be put down to ids that
    // match nothing.
    const std::vector<ForgedCall> calls = {
        {stageView, "RpcSetPropPosition",
         Value(ObjectArray{{Value(boxView), Value(Corvid::Network::CorvidVector3{50, 50, 50}),
                            Value(Corvid::Network::CorvidQuaternion{0, 0, 0, 1})}})},
        {kSpawner, "RPCCreat", Value(ObjectArray{{Value(groupView), Value(carrierView), Value(3)}})},
    };
    ASSERT_NO_FATAL_FAILURE(ForgeRefused(client, calls, RpcTarget::Others));
    EXPECT_TRUE(Near(box->Position(), boxAt)) << "the server's box stays";
    // A block handed out would raise this count and take a child from the group; both are checked.
    EXPECT_EQ(spawner->currentCount, 0);
    EXPECT_EQ(spawner->go->GetTransform()->ChildCount(), 3) << "the server's group keeps its blocks";
    ExpectNoneReached({server}, "none reached it");
}

TEST_F(SurviveRoomTest, ThePhoneMovesTheMonsterAlongTheDirectionAndSpeedOfEachEntry)
{
    Start();
    constexpr int32_t kMonster = 960;
    Monster* onServer = SceneGear<Monster>(*server, kMonster);
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    Monster* onPhone = SceneGear<Monster>(*client, kMonster);
    NetworkBehaviorAdapter::RuntimeType = serverRole;
    for (Monster* monster : {onServer, onPhone})
    {
        // Without a delay both copies can start within the few steps below.
        monster->beforeStart = 0.0f;
        monster->checkPlayerPosition = false;
    }
    flow->Play(GameState::Gaming);
    Both(2);
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    // The phone's game start is raised by hand, inside its own Run and under the client role.
    client->Run([] { GameEventAdapter::OnClientGameStart.Invoke(); });
    NetworkBehaviorAdapter::RuntimeType = serverRole;
    ASSERT_TRUE(onServer->hasStarted);
    ASSERT_TRUE(onPhone->hasStarted);

    // A stage entry on the server: the next stage rises and the monster speeds up.
    Hotstage* entered = nullptr;
    Hotstage* next = nullptr;
    server->Run(
        [&]
        {
            entered = Engine::SceneObject::Create("Entered")->AddComponent<Hotstage>();
            next = Engine::SceneObject::Create("Next")->AddComponent<Hotstage>();
            // Disabled, so the two stages only supply data: the link from one to the other and the
            // direction.
            entered->SetEnabled(false);
            next->SetEnabled(false);
            // A unit vector, since 0.36 + 0.64 is 1, so the monster's speed is also the distance
            // it covers in a second.
            next->direction = Vector3(0, 0.6f, 0.8f);
            entered->nextStage = Engine::Ref<Hotstage>(next);
            // A single step of 2 takes the speed from 1 to the 3 expected below.
            onServer->accelerations = {2.0f};
            onServer->EnterStage(*entered);
        });
    // The direction is part of the condition because the two speeds are already equal before the
    // entry; speed alone could end the wait before the message has arrived.
    ASSERT_TRUE(StepUntil(
        [&] { return onPhone->speed == onServer->speed && Near(onPhone->Direction(), next->direction); }));
    EXPECT_FLOAT_EQ(onPhone->speed, 3.0f);
    // From there each peer moves it itself, the same way (the phone a message's delay behind).
    const Vector3 serverFrom = onServer->GetTransform()->Position();
    // Each peer is measured from its own starting point. The phone lags behind, so the distances
    // covered are comparable while the positions are not.
    const Vector3 phoneFrom = onPhone->GetTransform()->Position();
    // One engine frame moves every peer's copy.
    Steps(50);
    const Vector3 serverMoved = onServer->GetTransform()->Position() - serverFrom;
    const Vector3 phoneMoved = onPhone->GetTransform()->Position() - phoneFrom;
    // The 50 steps make one second, so the expected movement is (0, 1.8, 2.4).
    EXPECT_TRUE(Near(serverMoved, next->direction * 3.0f)) << "1 s at speed 3";
    EXPECT_TRUE(Near(phoneMoved, serverMoved));
    // The rise of 1.8 can come only from the new direction, whose y is 0.6.
    EXPECT_GT(onPhone->GetTransform()->Position().y, 1.0f) << "the phone follows the new direction itself";
}

} // namespace
} // namespace Wobbly::Testing
