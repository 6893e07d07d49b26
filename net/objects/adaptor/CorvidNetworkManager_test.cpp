#include "net/objects/adaptor/CorvidNetworkManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/loop/EngineTest.h"
#include "engine/scene/Transform.h"
#include "engine/services/MainThreadQueue.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Room.h"
#include "net/room/server/host/ReliableUdpListener.h"
#include "net/room/transport/TransportTestSupport.h"

namespace Corvid::Network
{
namespace
{

// Records its start-up hooks in order.
class HookProbe : public NetworkBehaviorAdapter
{
public:
    std::vector<std::string> hooks;
    void OnStartInit() override { hooks.push_back("Init"); }
    void OnStartServer() override { hooks.push_back("Server"); }
    void OnStartClient() override { hooks.push_back("Client"); }
    void OnStartLocalPlayer() override { hooks.push_back("LocalPlayer"); }
    void OnPlayerEnterRoomServer(Player* player) override
    {
        hooks.push_back("Enter " + std::to_string(player ? player->ActorNumber() : 0));
    }
    CORVID_RPC_CLASS(HookProbe, NetworkBehaviorAdapter)
};

bool EveryObjectIsACharacter(const Engine::SceneObject&)
{
    return true;
}

class StartPointsTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        manager = Engine::SceneObject::Create("Manager")->AddComponent<CorvidNetworkManager>();
        manager->playerSpawnMethod = PlayerSpawnMethod::RoundRobin;
        Engine::SceneObject* level = Engine::SceneObject::Create("Points");
        for (const char* name : {"A", "B", "C"})
        {
            Engine::SceneObject* point = Engine::SceneObject::Create(name);
            point->GetTransform()->SetParent(level->GetTransform());
            points.push_back(point->GetTransform());
        }
        // Registered out of order: the list follows the hierarchy.
        for (int i : {2, 0, 1})
        {
            manager->RegisterStartPosition(points[static_cast<std::size_t>(i)]);
        }
    }
    std::vector<std::string> Draw(int count)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
        {
            Engine::Transform* point = manager->GetStartPosition();
            names.push_back(point ? point->GetName() : "null");
        }
        return names;
    }

    CorvidNetworkManager* manager = nullptr;
    std::vector<Engine::Transform*> points;
};

TEST_F(StartPointsTest, RoundRobinSkipsDestroyedPointsAndNeverWrapsPastTheEnd)
{
    EXPECT_EQ(Draw(4), (std::vector<std::string>{"A", "B", "C", "A"}));
    manager->startPositionIndex = 0;
    Engine::Object::DestroyImmediate(points[1]->GetSceneObject());
    EXPECT_EQ(Draw(4), (std::vector<std::string>{"A", "C", "A", "C"}));
}

TEST_F(StartPointsTest, ADestroyedLastPointGivesNullOnceThenTheFirstAgain)
{
    Engine::Object::DestroyImmediate(points[2]->GetSceneObject());
    EXPECT_EQ(Draw(4), (std::vector<std::string>{"A", "B", "null", "A"}));
}

TEST_F(StartPointsTest, RegisteringResetsTheRoundRobinAndIndexPastTheEndIsNull)
{
    EXPECT_EQ(Draw(2), (std::vector<std::string>{"A", "B"}));
    Engine::SceneObject* d = Engine::SceneObject::Create("D");
    d->GetTransform()->SetParent(points[0]->GetParent());
    manager->RegisterStartPosition(d->GetTransform());
    EXPECT_EQ(manager->startPositionIndex, 0);
    EXPECT_EQ(Draw(1), (std::vector<std::string>{"A"}));
    EXPECT_EQ(manager->GetStartPosition(3)->GetName(), "D");
    EXPECT_EQ(manager->GetStartPosition(4), nullptr);
    manager->UnRegisterStartPosition(d->GetTransform());
    manager->ResetStartPoint();
    EXPECT_EQ(manager->GetStartPosition(), nullptr);
    EXPECT_EQ(manager->GetStartPosition(0), nullptr);
}

// The battle server's own road: the process's facade and driver, the embedded game server.
class ManagerRoomTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CorvidNetwork::ResetProcessState();
        NetworkHandler::ResetProcessState();
        CorvidNetwork::StaticReset();
        port = Testing::FreeUdpPort();
        Engine::SceneObject* object = Engine::SceneObject::Create("Battle");
        object->AddComponent<CorvidNetworkView>();
        manager = object->AddComponent<CorvidNetworkManager>();
        manager->Init();
        manager->Port = port;
    }
    void TearDown() override
    {
        NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::server;
        NetworkBehaviorAdapter::HasPlayerComponent = nullptr;
        NetworkBehaviorAdapter::ClearServerPlayer();
        CorvidNetworkManager::SessionUserId = nullptr;
        Wobbly::AppConfig::SetInstance(nullptr);
        if (NetworkHandler* driver = NetworkHandler::Instance())
        {
            driver->Destroy("test end");
        }
        Engine::MainThreadQueue::Main().Clear();
        CorvidNetwork::ResetProcessState();
        NetworkHandler::ResetProcessState();
        EngineTest::TearDown();
    }
    template <class F> bool FramesUntil(F condition)
    {
        for (int i = 0; i < 2000 && !condition(); ++i)
        {
            Frames(1, 0.02f);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return condition();
    }

    // A connect in flight would hold the next start (or the end of the test) until it times out.
    static bool ConnectFinished()
    {
        return CorvidNetwork::NetworkClientState() != ClientState::ConnectingToHostGameServer &&
               CorvidNetwork::NetworkClientState() != ClientState::PeerCreated;
    }

    std::uint16_t port = 0;
    CorvidNetworkManager* manager = nullptr;
};

TEST_F(ManagerRoomTest, ServerEntersTheBattleRoomAndItsSceneObjectsStartAtTheJoin)
{
    NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::server;
    auto* probe = Engine::SceneObject::Create("Gear")->AddComponent<HookProbe>();
    Frames(1);
    EXPECT_EQ(probe->hooks, (std::vector<std::string>{"Init"})) << "no server participant yet";
    EXPECT_EQ(CorvidNetworkManager::singleton(), manager);

    Utilities::Hashtable properties;
    properties.Set(Value("SceneId"), Value(std::int32_t{3}));
    manager->StartServer(properties);
    ASSERT_TRUE(FramesUntil([] { return CorvidNetwork::InRoom(); }));
    Room* room = CorvidNetwork::CurrentRoom();
    EXPECT_EQ(room->Name(), "WobblyRoom");
    EXPECT_EQ(room->MaxPlayers(), 60);
    EXPECT_NE(room->CustomProperties()[Value("SceneId")].Get<std::int32_t>(), nullptr);
    EXPECT_EQ(CorvidNetwork::LocalPlayer()->UserId().value_or(""), "server0");
    EXPECT_EQ(manager->Mode(), "server");
    ASSERT_TRUE(FramesUntil([&] { return probe->hooks.size() == 2; }));
    EXPECT_EQ(probe->hooks, (std::vector<std::string>{"Init", "Server"}));
    ASSERT_NE(NetworkBehaviorAdapter::ServerPlayer(), nullptr);
    EXPECT_EQ(NetworkBehaviorAdapter::ServerPlayer()->ActorNumber(), CorvidNetwork::LocalActorNumber());

    // An object made inside the room starts before its first frame.
    auto* late = Engine::SceneObject::Create("LateGear")->AddComponent<HookProbe>();
    Frames(1);
    EXPECT_EQ(late->hooks, (std::vector<std::string>{"Init", "Server"}));

    Engine::Ref<CorvidNetworkManager> held(manager);
    manager->StopNetwork("server");
    EXPECT_EQ(NetworkBehaviorAdapter::ServerPlayer(), nullptr) << "cleared, and no room property names it";
    ASSERT_TRUE(FramesUntil([&] { return held.Get() == nullptr; }));
    EXPECT_EQ(NetworkHandler::Instance()->EmbeddedGameServer(), nullptr);
    EXPECT_FALSE(CorvidNetwork::InRoom());
    EXPECT_EQ(CorvidNetworkManager::singleton(), nullptr);
}

TEST_F(ManagerRoomTest, AHostRunsServerClientAndLocalPlayerHooksAndEntersItself)
{
    NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::host;
    NetworkBehaviorAdapter::HasPlayerComponent = &EveryObjectIsACharacter;
    auto* scene = Engine::SceneObject::Create("Gear")->AddComponent<HookProbe>();
    manager->StartHost(Utilities::Hashtable());
    ASSERT_TRUE(FramesUntil([] { return CorvidNetwork::InRoom(); }));
    ASSERT_TRUE(FramesUntil([&] { return scene->Started(); }));
    const std::string self = "Enter " + std::to_string(CorvidNetwork::LocalActorNumber());
    EXPECT_EQ(scene->hooks, (std::vector<std::string>{"Init", "Server", "Client", self}));
    EXPECT_EQ(CorvidNetwork::LocalPlayer()->UserId().value_or(""), "host0");

    Engine::SceneObject* character = Engine::SceneObject::Create("Character");
    auto* view = character->AddComponent<CorvidNetworkView>();
    view->SetIsMine(true);
    auto* own = character->AddComponent<HookProbe>();
    Frames(1);
    EXPECT_EQ(own->hooks, (std::vector<std::string>{"Init", "Server", "Client", "LocalPlayer"}));
    EXPECT_TRUE(own->isLocalPlayer());
}

TEST_F(ManagerRoomTest, ClientIdsComeFromTheSessionOrALocalDraw)
{
    // A game server listens on the configured port, so that the connects end quickly.
    auto appConfig = std::make_unique<Wobbly::AppConfig>();
    appConfig->Config().machine_ip = "127.0.0.1";
    appConfig->Config().port = port;
    Wobbly::AppConfig::SetInstance(std::move(appConfig));
    NetworkHandler::Instance()->StartEmbeddedGameServer(port);
    NetworkHandler::Instance()->ExposeEmbeddedServer();
    manager->StartClient();
    const std::string drawn = CorvidNetwork::NetworkingClient()->enterRoomParamsCache.UserId();
    ASSERT_GT(drawn.size(), 5u);
    EXPECT_EQ(drawn.substr(0, 5), "local");
    EXPECT_EQ(drawn.find_first_not_of("0123456789", 5), std::string::npos) << drawn;
    EXPECT_EQ(CorvidNetwork::NetworkingClient()->enterRoomParamsCache.RoomName(), "WobblyRoom");
    ASSERT_TRUE(FramesUntil(ConnectFinished));

    CorvidNetworkManager::SessionUserId = [] { return std::optional<std::string>("1234567"); };
    manager->StartNetwork("client", std::nullopt);
    EXPECT_EQ(CorvidNetwork::NetworkingClient()->enterRoomParamsCache.UserId(), "1234567");
    ASSERT_TRUE(FramesUntil(ConnectFinished));
    manager->StartNetwork("observer", std::nullopt);
    EXPECT_EQ(CorvidNetwork::NetworkingClient()->enterRoomParamsCache.UserId(), "unsupported_id");
    ASSERT_TRUE(FramesUntil(ConnectFinished));
}

} // namespace
} // namespace Corvid::Network
