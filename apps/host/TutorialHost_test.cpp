// The host in process on the tutorial's last room, against the fake gateway: the battle's client
// disposes its objects a few game seconds after game over, and a finish report answered only after that
// still ends the host's wait.
#include "apps/common/BattleComponents.h"
#include "apps/host/GatewayLink.h"
#include "apps/host/TutorialHost.h"
#include "backend/gateway/ChannelEntity.h"
#include "backend/gateway/GatewayTestSupport.h"
#include "backend/gateway/SDKConfig.h"
#include "backend/gateway/TransportManager.h"
#include "backend/gateway/TransportMsgDic.h"
#include "backend/gateway/WebSocketClient.h"
#include "backend/msgsdk/NetworkAdapter.h"
#include "engine/loop/EngineTest.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Random.h"
#include "framework/config/AppConfig.h"
#include "framework/time/FrameClockDriver.h"
#include "match/GameFlowController.h"
#include "match/logs/BattleLogger.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/client/NetworkHandler.h"
#include "tests/backend/FakeGateway.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetwork;
using Corvid::Network::NetworkHandler;
using Corvid::Testing::FakeGateway;

class TutorialHostRun : public Engine::EngineTest
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        EngineTest::SetUp();
        // The room's item boxes and the bots' profiles draw from the shared generator.
        Engine::Random::SetSeed(20);
        Engine::Application::Reset();
        CorvidNetwork::ResetProcessState();
        NetworkHandler::ResetProcessState();
        AppConfig::SetInstance(std::make_unique<AppConfig>());
        FrameWork::FrameClockDriver::Attach();
        RegisterBattleComponents();
        LoadBattleTables();
        CorvidNetwork::StaticReset();
        AllowPhoneCalls(CorvidNetwork::Authority());

        // The gateway client's process state: each test builds its own manager.
        Framework::NetworkAdapter::ResetForTests();
        HalberdTransport::TransportMsgDic::ResetForTests();
        HalberdTransport::ChannelEntity::ResetProcessStateForTests();
        HalberdTransport::TransportManager::ResetQuittingForTests();
        HalberdTransport::SDKConfig::Instance().ResetForTests();
        ASSERT_TRUE(HalberdTransport::ChannelEntity::SetEncrptKey(HalberdTransport::Testing::TestKey));
        gateway = std::make_unique<FakeGateway>(HalberdTransport::Testing::TestKey);
        std::string error;
        ASSERT_TRUE(gateway->Start(true, &error)) << error;
        HalberdTransport::WebSocketClient::SetCaFile(gateway->CaFile());
    }
    void TearDown() override
    {
        host.reset();
        if (NetworkHandler* driver = NetworkHandler::Instance())
            driver->Destroy("test end");
        Engine::Runtime::Reset();
        gateway.reset();
        BattleLogger::Instance().Shutdown();
        Corvid::Network::NetworkBehaviorAdapter::ClearServerPlayer();
        Engine::MainThreadQueue::Main().Clear();
        CorvidNetwork::ResetProcessState();
        NetworkHandler::ResetProcessState();
        Framework::NetworkAdapter::ResetForTests();
        HalberdTransport::TransportMsgDic::ResetForTests();
        HalberdTransport::TransportManager::ResetQuittingForTests();
        HalberdTransport::SDKConfig::Instance().ResetForTests();
        HalberdTransport::ChannelEntity::ResetKeyForTests();
        HalberdTransport::WebSocketClient::SetCaFile("");
        AppConfig::SetInstance(nullptr);
        Engine::Application::Reset();
        EngineTest::TearDown();
    }

    // Host frames as the host program runs them, a little real time apart (the gateway's link runs in
    // real time), until the predicate holds; false after `frames` frames.
    template <class P> bool RunUntil(P done, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            if (done())
                return true;
            host->Frame(Engine::Time::TimeSinceStartAsDouble());
            Engine::Runtime::Get().Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool Printed(const std::string& prefix) const
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }

    std::unique_ptr<FakeGateway> gateway;
    std::unique_ptr<TutorialHost> host;
    std::vector<std::string> lines;
};

TEST_F(TutorialHostRun, AFinishReportAnsweredAfterTheBattlesObjectsWentStillEndsTheWait)
{
    gateway->HoldAnswers(GatewayLink::kFinishRoute);
    TutorialHost::Options options;
    options.progress = 4;
    options.gateway = gateway->Url();
    host =
        std::make_unique<TutorialHost>(options, [this](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(host->Start());
    ASSERT_TRUE(RunUntil([this] { return host->GatewayReady(); }, 5000)) << "the gateway did not open";
    // Room 4 takes about 15 s of game time.
    ASSERT_TRUE(RunUntil([this] { return host->GameOverSeen(); }, 60 * 120));
    ASSERT_TRUE(RunUntil([this] { return gateway->Requests(GatewayLink::kFinishRoute).size() == 1; }, 2000));

    // The client's dispose after game over takes the battle's objects while the answer is held back.
    ASSERT_TRUE(RunUntil([this] { return host->Controller() == nullptr; },
                         static_cast<int>(GameFlowController::kClientDisposeDelay / kFrame) + 60));
    EXPECT_FALSE(host->Over());

    gateway->ReleaseAnswers();
    ASSERT_TRUE(RunUntil([this] { return host->Over(); }, 2000)) << "the wait for the answer never ended";
    EXPECT_TRUE(Printed("host 1001: gateway answered the finish report: "));
    EXPECT_FALSE(Printed("host 1001: gateway: no answer"));
    host->Stop();
}

} // namespace
} // namespace Wobbly
