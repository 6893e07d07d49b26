#include "match/NetworkStart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/loop/EngineTest.h"
#include "engine/services/Application.h"
#include "engine/services/MainThreadQueue.h"
#include "match/GamePrepareController.h"
#include "match/ILobbyService.h"
#include "match/MatchTestSupport.h"
#include "match/QueryService.h"
#include "match/logs/Aclogger.h"
#include "match/logs/BattleLogger.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "net/room/transport/TransportTestSupport.h"

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkManager;
using Corvid::Network::NetworkBehaviorAdapter;
using Corvid::Network::NetworkHandler;

class CountingLobby : public ILobbyService
{
public:
    bool IsAvailable() const override { return true; }
    void InitBattle(uint64_t, int32_t, std::function<void(bool, int64_t)> callback) override
    {
        ++calls;
        callback(accept, 0);
    }
    void UserJoin(const UserJoinRequest&, std::function<void(UserJoinReply)>) override {}
    void PostLobbyUserLeave(const PlayerBasicInfo&) override {}
    int calls = 0;
    bool accept = false;
};

class NetworkStartTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CorvidNetwork::ResetProcessState();
        NetworkHandler::ResetProcessState();
        CorvidNetwork::StaticReset();
        Engine::Application::SetStreamingAssetsPath(folder.Str());
        AppConfig::SetInstance(std::make_unique<AppConfig>());
        AppConfigModel& config = AppConfig::Instance()->Config();
        config.battleLogConfig.logPath = folder.Str() + "/log";
        config.machine_ip = "10.1.2.3";
        config.port = Corvid::Network::Testing::FreeUdpPort();
        config.query_port = 0;
        config.isIndependent = true;
        config.finsh_waittime = 0;
        Engine::Runtime::Get().SetTargetFrameRate(0);
    }
    void TearDown() override
    {
        if (NetworkHandler* driver = NetworkHandler::Instance())
            driver->Destroy("test end");
        Engine::Runtime::Reset();
        BattleLogger::Instance().Shutdown();
        NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        NetworkBehaviorAdapter::ClearServerPlayer();
        Engine::MainThreadQueue::Main().Clear();
        CorvidNetwork::ResetProcessState();
        NetworkHandler::ResetProcessState();
        AppConfig::SetInstance(nullptr);
        EngineTest::TearDown();
    }
    NetworkStart* Battle(RuntimeType role)
    {
        AppConfig::Instance()->SetPlatform(role);
        Engine::SceneObject* object = Engine::SceneObject::Create("GameFlowController");
        manager = object->AddComponent<CorvidNetworkManager>();
        NetworkStart* start = object->AddComponent<NetworkStart>();
        return start;
    }
    template <class F> bool FramesUntil(F condition, float delta = 0.02f)
    {
        for (int i = 0; i < 3000 && !condition(); ++i)
        {
            Frames(1, delta);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return condition();
    }

    Testing::ScratchFolder folder{"network_start"};
    CorvidNetworkManager* manager = nullptr;
};

TEST_F(NetworkStartTest, ADedicatedServerLimitsItsFrameRateAnswersQueriesPostsAlertsAndHasAVersion)
{
    NetworkStart* start = Battle(RuntimeType::server);
    start->Init();
    EXPECT_EQ(CorvidNetworkManager::singleton(), manager);
    EXPECT_EQ(NetworkBehaviorAdapter::RuntimeType, RuntimeType::server);
    EXPECT_EQ(start->address, "10.1.2.3");
    EXPECT_EQ(start->port, AppConfig::Instance()->Config().port);
    EXPECT_EQ(Engine::Runtime::Get().TargetFrameRate(), 60);
    ASSERT_NE(start->alertService(), nullptr);
    ASSERT_NE(start->queryService(), nullptr);
    EXPECT_TRUE(start->queryService()->IsOpen());
    EXPECT_EQ(start->queryService()->Snapshot().Name, "Wobbly");
    EXPECT_NE(start->prepareController(), nullptr);
    ASSERT_NE(NetworkStart::VersionConfig(), nullptr);
    EXPECT_EQ(NetworkStart::VersionConfig()->FullVersion(), "0.0.1.0") << "no version.txt: the fallback";
    EXPECT_TRUE(BattleLogger::Instance().IsInitialized());
    ASSERT_NE(Aclogger::instance, nullptr);
    EXPECT_EQ(start->GetComponent<Aclogger>(), Aclogger::instance);
    EXPECT_EQ(Aclogger::instance->Folder(), folder.Str() + "/log/urt_log");
}

TEST_F(NetworkStartTest, AHostHasNoQueryAlertsOrVersionButWaits)
{
    NetworkStart* start = Battle(RuntimeType::host);
    start->Init();
    EXPECT_EQ(NetworkBehaviorAdapter::RuntimeType, RuntimeType::host);
    EXPECT_EQ(Engine::Runtime::Get().TargetFrameRate(), 0);
    EXPECT_EQ(start->alertService(), nullptr);
    EXPECT_EQ(start->queryService(), nullptr);
    EXPECT_EQ(NetworkStart::VersionConfig(), nullptr);
    EXPECT_NE(start->prepareController(), nullptr);
    EXPECT_EQ(Aclogger::instance, nullptr);
}

TEST_F(NetworkStartTest, AClientSetsOnlyItsRoleAndAddress)
{
    NetworkStart* start = Battle(RuntimeType::client);
    start->Init();
    EXPECT_EQ(NetworkBehaviorAdapter::RuntimeType, RuntimeType::client);
    EXPECT_EQ(start->address, "10.1.2.3");
    EXPECT_EQ(Engine::Runtime::Get().TargetFrameRate(), 0);
    EXPECT_EQ(start->alertService(), nullptr);
    EXPECT_EQ(start->queryService(), nullptr);
    EXPECT_EQ(start->prepareController(), nullptr);
    EXPECT_EQ(NetworkStart::VersionConfig(), nullptr);
    EXPECT_EQ(Aclogger::instance, nullptr);
}

TEST_F(NetworkStartTest, AnIndependentServerSkipsTheBackendStartsItsRoomOnceAndStopsOnAnEmptyRoom)
{
    AppConfig::Instance()->Config().isIndependent = true;
    NetworkStart* start = Battle(RuntimeType::server);
    start->Init();
    // The process's own lobby service decides by the configuration: not available.
    start->StartRoutine(start->StartNetwork());
    start->StartRoutine(start->StartNetwork());
    ASSERT_TRUE(FramesUntil([] { return CorvidNetwork::InRoom(); }));
    EXPECT_EQ(manager->Mode(), "server");
    EXPECT_EQ(CorvidNetwork::LocalPlayer()->UserId().value_or(""), "server0");
    ASSERT_NE(NetworkHandler::Instance()->EmbeddedGameServer(), nullptr);
    EXPECT_TRUE(start->prepareController()->IsWaiting());

    start->prepareController()->uselessWaitingLimit = 2;
    // One check a second of game time: more than two empty checks stop the server.
    ASSERT_TRUE(FramesUntil([] { return Engine::Application::IsQuitRequested(); }, 0.1f));
    EXPECT_FALSE(CorvidNetwork::CurrentRoom()->IsOpen());
    EXPECT_TRUE(start->IsStopping());
}

TEST_F(NetworkStartTest, ABackendThatRefusesBattleInitStopsTheServerWithTheCause)
{
    AppConfig::Instance()->Config().isIndependent = false;
    CountingLobby lobby;
    NetworkStart* start = Battle(RuntimeType::server);
    start->SetLobbyService(&lobby);
    start->Init();
    Testing::LogRecorder lines(Engine::LogKind::Log);
    start->StartRoutine(start->StartNetwork());
    EXPECT_EQ(lobby.calls, 1);
    ASSERT_TRUE(FramesUntil([] { return Engine::Application::IsQuitRequested(); }));
    EXPECT_FALSE(CorvidNetwork::InRoom());
    bool said = false;
    for (const std::string& line : lines.Lines())
        said = said || line.find("InitServerFromLobby, can't connet lobby server") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(NetworkStartTest, TheFirstLobbyServiceRefusesWhenTheServerIsNotIndependent)
{
    AppConfig::Instance()->Config().isIndependent = false;
    NetworkStart* start = Battle(RuntimeType::server);
    start->Init();
    Testing::LogRecorder errors(Engine::LogKind::Error);
    start->StartRoutine(start->StartNetwork());
    ASSERT_TRUE(FramesUntil([] { return Engine::Application::IsQuitRequested(); }));
    ASSERT_FALSE(errors.Lines().empty());
    EXPECT_NE(errors.Lines()[0].find("lobby service: this server has no backend link"), std::string::npos);
}

} // namespace
} // namespace Wobbly
