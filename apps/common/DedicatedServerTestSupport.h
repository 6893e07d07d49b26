#pragma once
// The dedicated battle server composed as the battle server composes itself, over the embedded game
// server, for the in-process server tests: one relax race level filled with bots, run in simulated frames.
#include "apps/common/BattleComponents.h"
#include "apps/common/BattleObject.h"
#include "apps/common/BattleServices.h"
#include "engine/loop/EngineTest.h"
#include "engine/services/Application.h"
#include "engine/services/MainThreadQueue.h"
#include "match/GameFlowController.h"
#include "match/MatchTestSupport.h"
#include "match/PlayerInfoGen.h"
#include "match/logs/BattleLogger.h"
#include "modes/race/CorvidGameFlowManager_Goal.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/transport/TransportTestSupport.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace Wobbly::Testing
{

class DedicatedServerFixture : public Engine::EngineTest
{
public:
    static constexpr float kFrame = 1.0f / 60.0f;

protected:
    explicit DedicatedServerFixture(const std::string& folderName) : folder(folderName) {}

    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::Application::Reset();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        Corvid::Network::NetworkHandler::ResetProcessState();
        PlayerInfoGen::Reset();
        Engine::Runtime::Get().SetTargetFrameRate(0);
        RegisterBattleComponents();
        LoadBattleTables();
    }
    void TearDown() override
    {
        if (Corvid::Network::NetworkHandler* driver = Corvid::Network::NetworkHandler::Instance())
            driver->Destroy("test end");
        Engine::Runtime::Reset();
        services.reset();
        BattleLogger::Instance().Shutdown();
        // The battle opened the process's logger in this test's folder; the next test opens its own.
        BattleLogger::ResetInstance();
        Corvid::Network::NetworkBehaviorAdapter::ClearServerPlayer();
        Engine::MainThreadQueue::Main().Clear();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        Corvid::Network::NetworkHandler::ResetProcessState();
        AppConfig::SetInstance(nullptr);
        Engine::Application::Reset();
        EngineTest::TearDown();
    }

    // The server on that race level with that many places, winners and bots, as the battle server starts it.
    void StartServer(uint16_t sceneId, const std::string& sceneName, uint16_t places, uint16_t winners,
                     uint16_t bots)
    {
        AppConfig::SetInstance(std::make_unique<AppConfig>());
        AppConfig::Instance()->SetPlatform(RuntimeType::server);
        AppConfigModel& model = AppConfig::Instance()->Config();
        model.battleLogConfig.logPath = folder.Str() + "/log";
        model.port = Corvid::Network::Testing::FreeUdpPort();
        model.query_port = 0;
        model.isIndependent = true;
        model.gameMode = GameMode::Relax;
        model.relaxConfig.useFixLevel = true;
        model.relaxConfig.fixLevel = sceneId;
        model.relaxConfig.relaxLevels = {RelaxLevel(sceneId, sceneName, places, winners, false)};
        model.relaxConfig.autoAddAI = true;
        model.relaxConfig.aiNum = bots;
        Corvid::Network::CorvidNetwork::StaticReset();
        AllowPhoneCalls(Corvid::Network::CorvidNetwork::Authority());
        services = std::make_unique<BattleServices>();
        battle = CreateBattleObject();
    }
    // Frames until the server's own room join, which goes through the embedded game server's thread.
    static bool JoinRoom()
    {
        const auto joinLimit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!Corvid::Network::CorvidNetwork::InRoom() && std::chrono::steady_clock::now() < joinLimit)
        {
            Engine::Runtime::Get().Frame(kFrame);
            std::this_thread::yield();
        }
        return Corvid::Network::CorvidNetwork::InRoom();
    }

    static CorvidGameFlowManager_Goal* Race()
    {
        return dynamic_cast<CorvidGameFlowManager_Goal*>(CorvidGameFlowManager::instance);
    }

    ScratchFolder folder;
    std::unique_ptr<BattleServices> services;
    BattleObject battle;
};

} // namespace Wobbly::Testing
