#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/objects/adaptor/legacy/LegacyCorvidNetworkManager.h"
#include "net/objects/adaptor/legacy/LegacyNetworkBehaviorAdapter.h"
#include "net/objects/facade/FacadeTestSupport.h"
#include "net/room/model/Room.h"

namespace Corvid::Network::Testing
{
namespace
{

class Recorder final : public LegacyAdaptor::NetworkBehaviorAdapter
{
public:
    std::vector<std::string> calls;
    void OnStartInit() override { calls.push_back("Init"); }
    void OnStartServer() override { calls.push_back("Server"); }
    void OnStartClient() override { calls.push_back("Client"); }
    void OnStartLocalPlayer() override { calls.push_back("LocalPlayer"); }
    void OnStopServer() override { calls.push_back("StopServer"); }
    void OnStopClient() override { calls.push_back("StopClient"); }
};

class LegacyAdaptorTest : public OfflineFacadeTest
{
protected:
    void SetUp() override
    {
        OfflineFacadeTest::SetUp();
        LegacyAdaptor::NetworkBehaviorAdapter::ClearServerPlayer();
        CorvidNetwork::SetOfflineMode(true);
        log.Clear();
    }
    void TearDown() override
    {
        LegacyAdaptor::NetworkBehaviorAdapter::ClearServerPlayer();
        LegacyAdaptor::NetworkBehaviorAdapter::ServerMode = ServerMode::Client;
        LegacyAdaptor::CorvidNetworkManager::startPositions.clear();
        LegacyAdaptor::CorvidNetworkManager::startPositionIndex = 0;
        OfflineFacadeTest::TearDown();
    }

    static void EnterRoom(const std::string& name, bool withServerPlayer)
    {
        EnterRoomParams parameters;
        parameters.SetRoomName(name);
        if (withServerPlayer)
        {
            Utilities::Hashtable properties;
            properties.Set(Value(CorvidNetwork::ServerPlayerNrProperty), Value(std::int32_t{1}));
            parameters.RoomOptions.CustomRoomProperties = properties;
        }
        ASSERT_TRUE(CorvidNetwork::CreateRoom(parameters));
    }

    static const std::int32_t* PublishedServerPlayer()
    {
        return CorvidNetwork::CurrentRoom()
            ->CustomProperties()[Value(CorvidNetwork::ServerPlayerNrProperty)]
            .Get<std::int32_t>();
    }
};

TEST_F(LegacyAdaptorTest, ObjectsStartingInARoomRunTheHooksOfTheRole)
{
    struct Case
    {
        const char* name;
        ServerMode role;
        bool serverPlayerKnown;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"dedicated server", ServerMode::Server, true, {"Init", "Server"}},
        {"host", ServerMode::Host, true, {"Init", "Server", "Client", "LocalPlayer"}},
        {"client", ServerMode::Client, true, {"Init", "Client", "LocalPlayer"}},
        {"client before the server participant is known", ServerMode::Client, false, {"Init"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LegacyAdaptor::NetworkBehaviorAdapter::ServerMode = c.role;
        EnterRoom("room", c.serverPlayerKnown);
        Recorder* recorder = Engine::SceneObject::Create("Adaptor")->AddComponent<Recorder>();
        Frames(1);
        EXPECT_EQ(recorder->calls, c.calls);
        EXPECT_EQ(recorder->Started(), c.serverPlayerKnown);
        CorvidNetwork::LeaveRoom();
        Engine::Object::DestroyImmediate(recorder->GetSceneObject());
        Frames(1);
    }
}

TEST_F(LegacyAdaptorTest, HostJoinRunsServerClientLocalPlayerInOrderAndPublishesItself)
{
    LegacyAdaptor::NetworkBehaviorAdapter::ServerMode = ServerMode::Host;
    Recorder* recorder = Engine::SceneObject::Create("Adaptor")->AddComponent<Recorder>();
    Frames(1);
    recorder->calls.clear();
    EnterRoom("first", false);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Server", "Client", "LocalPlayer"}));
    ASSERT_NE(PublishedServerPlayer(), nullptr);
    EXPECT_EQ(*PublishedServerPlayer(), CorvidNetwork::LocalActorNumber());
    EXPECT_EQ(LegacyAdaptor::NetworkBehaviorAdapter::ServerPlayer(), CorvidNetwork::LocalPlayer());

    recorder->calls.clear();
    CorvidNetwork::LeaveRoom();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"StopServer", "StopClient"}));
    // In the next room, as a client, the first room's server participant is not taken over.
    LegacyAdaptor::NetworkBehaviorAdapter::ServerMode = ServerMode::Client;
    EnterRoom("second", false);
    EXPECT_EQ(LegacyAdaptor::NetworkBehaviorAdapter::ServerPlayer(), nullptr);
}

TEST_F(LegacyAdaptorTest, ManagerIsOneAndHandsOutStartPointsInSiblingOrder)
{
    using Manager = LegacyAdaptor::CorvidNetworkManager;
    Manager* manager = Engine::SceneObject::Create("Manager")->AddComponent<Manager>();
    EXPECT_EQ(Manager::singleton(), manager);
    Engine::SceneObject::Create("Second")->AddComponent<Manager>();
    EXPECT_EQ(Manager::singleton(), manager);
    ASSERT_EQ(log.Lines(Engine::LogKind::Error).size(), 1u);
    EXPECT_NE(log.Lines(Engine::LogKind::Error)[0].find("There is already CorvidNetworkManager living"),
              std::string::npos);

    Engine::SceneObject* points = Engine::SceneObject::Create("Points");
    std::vector<Engine::Transform*> point;
    for (const char* name : {"P0", "P1", "P2"})
    {
        Engine::SceneObject* p = Engine::SceneObject::Create(name);
        p->GetTransform()->SetParent(points->GetTransform());
        point.push_back(p->GetTransform());
    }
    // Registered out of order; handed out in sibling order.
    Manager::RegisterStartPosition(point[2]);
    Manager::RegisterStartPosition(point[0]);
    Manager::RegisterStartPosition(point[1]);
    manager->playerSpawnMethod = PlayerSpawnMethod::RoundRobin;
    std::vector<Engine::Transform*> order;
    for (int i = 0; i < 4; ++i)
    {
        order.push_back(manager->GetStartPosition());
    }
    EXPECT_EQ(order, (std::vector<Engine::Transform*>{point[0], point[1], point[2], point[0]}));
    Engine::Object::DestroyImmediate(point[1]->GetSceneObject());
    EXPECT_EQ(manager->GetStartPosition(), point[2]);
    EXPECT_EQ(manager->GetStartPosition(), point[0]);
    EXPECT_EQ(manager->GetStartPosition(), point[2]);

    Engine::Object::DestroyImmediate(manager->GetSceneObject());
    EXPECT_EQ(Manager::singleton(), nullptr);
}

} // namespace
} // namespace Corvid::Network::Testing
