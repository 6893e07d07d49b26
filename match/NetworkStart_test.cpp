#include "match/NetworkStart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backend/http/HttpTransport.h"
#include "engine/loop/EngineTest.h"
#include "engine/services/Application.h"
#include "engine/services/MainThreadQueue.h"
#include "match/GameModeController.h"
#include "match/GamePrepareController.h"
#include "match/ILobbyService.h"
#include "match/LobbyService.h"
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
#include "tests/backend/TestBackend.h"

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
    void InitBattle(uint64_t battle, int32_t bots, std::function<void(bool, int64_t)> callback) override
    {
        ++calls;
        battleId = battle;
        aiAmount = bots;
        callback(accept, conferenceId);
    }
    void UserJoin(const UserJoinRequest&, std::function<void(UserJoinReply)>) override {}
    void PostLobbyUserLeave(const PlayerBasicInfo&) override {}
    void PostLobbyGoalGameFinish(const Profiles&, const Profiles&, std::function<void(bool)> done) override
    {
        done(true);
    }
    void PostLobbyGoalGameQuit(const std::vector<PlayerEliminationInfo>&, uint64_t) override {}
    void
    DoInitBattleLevelConference(std::function<void(std::shared_ptr<const BattleLevelInitRsp>)> done) override
    {
        done(nullptr);
    }
    void DoFinishBattleLevelConference(const BattleLevelInitRsp*) override {}
    int calls = 0;
    bool accept = false;
    int64_t conferenceId = 0;
    uint64_t battleId = 0;
    int32_t aiAmount = -1;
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

TEST_F(NetworkStartTest, TheBattleInitNamesTheMatchWhoseRoomPropertiesTheRoomThenCarries)
{
    AppConfigModel& config = AppConfig::Instance()->Config();
    config.isIndependent = false;
    config.server_id = 12;
    config.relaxConfig.useFixLevel = true;
    config.relaxConfig.fixLevel = 2;
    GameModeController match;
    ASSERT_TRUE(match.Init(true));
    CountingLobby lobby;
    lobby.accept = true;
    lobby.conferenceId = 987654321;
    NetworkStart* start = Battle(RuntimeType::server);
    start->SetLobbyService(&lobby);
    start->SetModeController(&match);
    start->Init();
    start->StartRoutine(start->StartNetwork());
    EXPECT_EQ(lobby.calls, 1);
    EXPECT_EQ(lobby.battleId, match.BattleId);
    EXPECT_EQ(lobby.aiAmount, match.PlayerNum);
    EXPECT_EQ(match.ConferenceId, 987654321u) << "the reply's conference id";

    // The room is created with the match's properties, each of its own type.
    ASSERT_TRUE(FramesUntil([] { return CorvidNetwork::InRoom(); }));
    using Corvid::Network::Value;
    const Corvid::Network::Utilities::Hashtable& room = CorvidNetwork::CurrentRoom()->CustomProperties();
    ASSERT_NE(room[Value("SceneId")].Get<uint16_t>(), nullptr);
    EXPECT_EQ(*room[Value("SceneId")].Get<uint16_t>(), 2);
    EXPECT_EQ(*room[Value("CurrentSceneName")].Get<std::string>(), "level_2_art");
    EXPECT_EQ(*room[Value("BattleId")].Get<uint64_t>(), match.BattleId);
    EXPECT_EQ(*room[Value("ConferenceId")].Get<uint64_t>(), 987654321u);
    EXPECT_EQ(*room[Value("ServerId")].Get<uint32_t>(), 12u);
    EXPECT_FALSE(*room[Value("IsIndependent")].Get<bool>());

    // A copy of the match on a peer reads the same values back.
    GameModeController copy;
    copy.UpdateRoomProperties(&room);
    EXPECT_EQ(copy.RefusedRoomProperties(), 0);
    EXPECT_EQ(copy.BattleId, match.BattleId);
    EXPECT_EQ(copy.GetLevelIds(), (std::vector<uint32_t>{2}));
}

TEST_F(NetworkStartTest, AServerThatIsNotIndependentTakesItsBotsFromTheBackendsBattleInit)
{
    Corvid::Testing::TestBackend backend;
    std::string error;
    ASSERT_TRUE(backend.Start(&error)) << error;
    FrameworkHotfix::HttpTransport::Instance().SetCaFile(backend.CaFile());
    AppConfigModel& config = AppConfig::Instance()->Config();
    config.isIndependent = false;
    config.lobbyServiceConfig.Battle_Init =
        backend.BaseUrl() + Corvid::Testing::TestBackend::BattlePrefix + "init";
    backend.scenario.conferenceId = 31;
    backend.scenario.bots.push_back(Corvid::Testing::TestBackend::User{501, "bot", 1, {}, 0});
    GameModeController match;
    match.BattleId = 77;
    match.PlayerNum = 1;
    NetworkStart* start = Battle(RuntimeType::server);
    LobbyService lobby(*AppConfig::Instance());
    start->SetLobbyService(&lobby);
    start->SetModeController(&match);
    start->Init();
    start->StartRoutine(start->StartNetwork());
    ASSERT_TRUE(FramesUntil([] { return CorvidNetwork::InRoom(); }));
    EXPECT_EQ(match.ConferenceId, 31u);
    ASSERT_EQ(backend.Count(std::string(Corvid::Testing::TestBackend::BattlePrefix) + "init"), 1u);
    backend.Stop();
}

TEST_F(NetworkStartTest, AServerWhoseBackendIsDownStopsWithTheCauseAfterFiveTries)
{
    // An earlier test's stop leaves the quit requested.
    Engine::Application::Reset();
    uint16_t closedPort = 0;
    {
        Corvid::Testing::TestBackend gone;
        ASSERT_TRUE(gone.Start());
        closedPort = gone.Port();
    }
    AppConfigModel& config = AppConfig::Instance()->Config();
    config.isIndependent = false;
    config.lobbyServiceConfig.Battle_Init =
        "https://127.0.0.1:" + std::to_string(closedPort) + "/halberd/outcombat/s/battle/init";
    NetworkStart* start = Battle(RuntimeType::server);
    LobbyService lobby(*AppConfig::Instance());
    start->SetLobbyService(&lobby);
    start->Init();
    Testing::LogRecorder lines(Engine::LogKind::Log);
    Testing::LogRecorder errors(Engine::LogKind::Error);
    start->StartRoutine(start->StartNetwork());
    ASSERT_TRUE(FramesUntil([] { return Engine::Application::IsQuitRequested(); }));
    EXPECT_FALSE(CorvidNetwork::InRoom());
    bool cause = false;
    for (const std::string& line : lines.Lines())
        cause = cause || line.find(NetworkStart::LobbyFailedCause) != std::string::npos;
    EXPECT_TRUE(cause);
    bool tries = false;
    for (const std::string& line : errors.Lines())
        tries = tries || line.find("got no answer after 5 tries") != std::string::npos;
    EXPECT_TRUE(tries);
}

} // namespace
} // namespace Wobbly
