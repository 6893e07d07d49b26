// The dedicated battle server's composition over the embedded game server, with the first race level and
// bots only, from the waiting phase to the quit after game over, in simulated time.
#include "apps/common/BattleComponents.h"
#include "apps/common/BattleObject.h"
#include "apps/common/BattleServices.h"
#include "engine/loop/EngineTest.h"
#include "engine/services/Application.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Random.h"
#include "framework/config/AppConfig.h"
#include "gear/modes/Goal.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/MatchTestSupport.h"
#include "match/PlayerInfoGen.h"
#include "match/logs/BattleLogger.h"
#include "modes/race/CorvidGameFlowManager_Goal.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/transport/TransportTestSupport.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace Wobbly
{
namespace
{

class BattleServerRaceTest : public Engine::EngineTest
{
protected:
    static constexpr uint16_t kPlaces = 6;
    static constexpr uint16_t kWinners = 3;
    static constexpr float kFrame = 1.0f / 60.0f;
    // Waiting (a bot a second), the scene's load, the intro and a race well inside the level's clock.
    static constexpr int kFrameLimit = 60 * 300;

    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::Application::Reset();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        Corvid::Network::NetworkHandler::ResetProcessState();
        PlayerInfoGen::Reset();
        Engine::Random::SetSeed(11);
        AppConfig::SetInstance(std::make_unique<AppConfig>());
        AppConfig::Instance()->SetPlatform(RuntimeType::server);
        AppConfigModel& model = AppConfig::Instance()->Config();
        model.battleLogConfig.logPath = folder.Str() + "/log";
        model.port = Corvid::Network::Testing::FreeUdpPort();
        model.query_port = 0;
        model.isIndependent = true;
        model.gameMode = GameMode::Relax;
        model.relaxConfig.useFixLevel = true;
        model.relaxConfig.fixLevel = 1;
        model.relaxConfig.relaxLevels = {RelaxLevel(1, "level_1_art", kPlaces, kWinners, false)};
        model.relaxConfig.autoAddAI = true;
        model.relaxConfig.aiNum = kPlaces;
        Engine::Runtime::Get().SetTargetFrameRate(0);
        RegisterBattleComponents();
        LoadBattleTables();
        Corvid::Network::CorvidNetwork::StaticReset();
        AllowPhoneCalls(Corvid::Network::CorvidNetwork::Authority());
        services = std::make_unique<BattleServices>();
        battle = CreateBattleObject();
    }
    void TearDown() override
    {
        if (Corvid::Network::NetworkHandler* driver = Corvid::Network::NetworkHandler::Instance())
            driver->Destroy("test end");
        Engine::Runtime::Reset();
        services.reset();
        BattleLogger::Instance().Shutdown();
        Corvid::Network::NetworkBehaviorAdapter::ClearServerPlayer();
        Engine::MainThreadQueue::Main().Clear();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        Corvid::Network::NetworkHandler::ResetProcessState();
        AppConfig::SetInstance(nullptr);
        Engine::Application::Reset();
        EngineTest::TearDown();
    }

    static CorvidGameFlowManager_Goal* Race()
    {
        return dynamic_cast<CorvidGameFlowManager_Goal*>(CorvidGameFlowManager::instance);
    }
    static std::vector<uint64_t> Uids(const std::vector<std::shared_ptr<PlayerBasicInfo>>& profiles)
    {
        std::vector<uint64_t> uids;
        for (const auto& profile : profiles)
            uids.push_back(profile ? profile->UID : 0);
        return uids;
    }
    std::string ProcessLog() const
    {
        std::ifstream in(AppConfig::Instance()->Config().battleLogConfig.logPath + "/" +
                         BattleLogger::Instance().CurrentLogName() + ".log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Testing::ScratchFolder folder{"battle_server_race"};
    std::unique_ptr<BattleServices> services;
    BattleObject battle;
};

TEST_F(BattleServerRaceTest, BotsFillThePlacesRaceToTheGoalAndTheServerQuitsAfterGameOver)
{
    Testing::LogRecorder info(Engine::LogKind::Log);
    bool started = false;
    int32_t playingAtStart = 0;
    int32_t botsAtStart = 0;
    int32_t humansAtStart = -1;
    bool levelOver = false;
    std::vector<uint64_t> arrivals;
    for (int frame = 0; frame < kFrameLimit && !Engine::Application::IsQuitRequested(); ++frame)
    {
        Engine::Runtime::Get().Frame(kFrame);
        // The room join goes through the embedded game server's thread.
        if (!Corvid::Network::CorvidNetwork::InRoom())
            std::this_thread::yield();
        if (!started && !battle.controller->IsWaiting())
        {
            started = true;
            playingAtStart = battle.roster->TotalPlaying();
            botsAtStart = battle.roster->AiCount();
            humansAtStart = battle.roster->UserCount();
        }
        CorvidGameFlowManager_Goal* race = Race();
        if (!levelOver && race != nullptr && race->State() == GameState::Over)
        {
            levelOver = true;
            for (const Engine::Ref<PlayerBase>& arrived : race->goal->goalPlayers)
                arrivals.push_back(arrived.Get() != nullptr ? arrived->PlayerWrap()->UID() : 0);
        }
    }

    ASSERT_TRUE(started) << "the waiting phase never ended";
    EXPECT_EQ(playingAtStart, kPlaces);
    EXPECT_EQ(botsAtStart, kPlaces) << "bots take every place";
    EXPECT_EQ(humansAtStart, 0);

    ASSERT_TRUE(levelOver);
    const GameModeController& mode = battle.controller->ModeController();
    EXPECT_EQ(mode.SceneId, 1);
    ASSERT_EQ(mode.WinnersInfo.size(), kWinners) << "the bots reached the goal before the clock ran out";
    ASSERT_GE(arrivals.size(), mode.WinnersInfo.size());
    EXPECT_EQ(Uids(mode.WinnersInfo), std::vector<uint64_t>(arrivals.begin(), arrivals.begin() + kWinners))
        << "the winners are the first arrivals, in order";
    EXPECT_EQ(mode.WinnersInfo.size() + mode.LosersInfo.size(), kPlaces);

    EXPECT_TRUE(battle.controller->IsGameOver());
    EXPECT_TRUE(battle.controller->IsReportSettled());
    EXPECT_TRUE(Engine::Application::IsQuitRequested()) << "the server quits after game over";
    const std::vector<std::string> lines = info.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "GameFlowController: quitting after game over"),
              lines.end());

    // The result table, as the process log holds it: a header, then one line per participant by rank.
    BattleLogger::Instance().Shutdown();
    const std::string log = ProcessLog();
    const size_t header = log.find("level result: scene 1 level_1_art\n");
    ASSERT_NE(header, std::string::npos) << log;
    std::istringstream rows(log.substr(log.find('\n', header) + 1));
    std::string row;
    for (int32_t rank = 1; rank <= kPlaces; ++rank)
    {
        ASSERT_TRUE(std::getline(rows, row));
        std::istringstream columns(row);
        int32_t shownRank = 0;
        std::string name, kind, finish, grade;
        columns >> shownRank >> name >> kind >> finish >> grade;
        EXPECT_EQ(row.rfind("  ", 0), 0u) << row;
        EXPECT_EQ(shownRank, rank) << row;
        EXPECT_EQ(kind, "bot") << row;
        EXPECT_FALSE(grade.empty()) << row;
        const std::shared_ptr<PlayerBasicInfo>& profile =
            rank <= kWinners ? mode.WinnersInfo[rank - 1] : mode.LosersInfo[rank - kWinners - 1];
        EXPECT_EQ(name, profile->Name()) << row;
        if (rank <= kWinners)
        {
            EXPECT_NE(finish, "-") << "a winner shows its arrival time: " << row;
        }
    }
}

} // namespace
} // namespace Wobbly
