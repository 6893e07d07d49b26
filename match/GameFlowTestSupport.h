#pragma once
// Test support of the battle controller and the level state machine: a bot provider that makes bots in
// the roster at once, human characters with a chosen player number, a level flow that plays a few
// seconds and settles by roster order, a recorder of the match's remote calls, and a battle fixture
// that builds the battle's persistent object in a chosen role over a folder of test level scenes.
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/loop/EngineTest.h"
#include "engine/services/Application.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/time/Time.h"
#include "framework/config/AppConfig.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/loading/SceneLoaderManager.h"
#include "match/CorvidGameFlowManager.h"
#include "match/CorvidLobbyUserAuthenticator.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/GamePrepareController.h"
#include "match/IAIProvider.h"
#include "match/MatchCalls.h"
#include "match/MatchTestSupport.h"
#include "match/NetworkStart.h"
#include "match/PlayerInfoGen.h"
#include "match/QueryService.h"
#include "match/logs/BattleLogger.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/transport/TransportTestSupport.h"
#include "player/character/Player.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Wobbly::Testing
{

// A bot's character under its bot number (the bot class of the characters has no body yet).
class TestBot : public PlayerBase
{
public:
    int32_t GetPlayerNr() const override { return nr; }
    CharacterKind Kind() const override { return CharacterKind::Bot; }
    int32_t nr = 0;
};

// Bots made in the roster at once (no template, no start point), like the bot provider only once a level
// flow exists unless `requireLevel` is off; a despawn destroys the earliest bot not already leaving, at
// once or (`deferredDespawn`) at the end of the frame as the spawner's does.
class InstantBots : public IAIProvider
{
public:
    InstantBots() { IAIProvider::SetCurrent(this); }
    ~InstantBots() override
    {
        if (IAIProvider::Current() == this)
            IAIProvider::SetCurrent(nullptr);
    }

    void SpawnAI() override
    {
        GameFlowController* controller = GameFlowController::Instance();
        PlayerManager* roster = PlayerManager::Instance();
        if (controller == nullptr || roster == nullptr || !controller->CanAddNewPlayer() ||
            (requireLevel && CorvidGameFlowManager::instance == nullptr))
            return;
        Engine::SceneObject* object = Engine::SceneObject::Create("Bot");
        object->SetTag("Player");
        auto* bot = object->AddComponent<TestBot>();
        auto profile = std::make_shared<PlayerBasicInfo>(PlayerInfoGen::GenPlayerInfo(true));
        bot->nr = static_cast<int32_t>(static_cast<uint32_t>(profile->UID));
        bot->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        roster->OnScenePlayerStart(*bot);
        ++spawned;
        spawnFrames.push_back(Engine::Time::FrameCount());
    }
    bool DeSpawnOneAI() override
    {
        PlayerManager* roster = PlayerManager::Instance();
        if (roster == nullptr)
            return false;
        PlayerBase* bot = nullptr;
        for (const PlayerManager::Entry& entry : roster->CachedPlayerDict())
        {
            PlayerBase* character = entry.wrapper->IsAI() ? entry.wrapper->InnerPlayer() : nullptr;
            if (character != nullptr && !character->GetSceneObject()->IsDestroyRequested())
            {
                bot = character;
                break;
            }
        }
        if (bot == nullptr)
            return false;
        // The spawner's bot leaves the roster only when its object goes at the end of the frame.
        if (deferredDespawn)
            Engine::Object::Destroy(bot->GetSceneObject());
        else
            Engine::Object::DestroyImmediate(bot->GetSceneObject());
        ++despawned;
        return true;
    }
    void SetAvailableAIInfo(std::deque<std::shared_ptr<PlayerBasicInfo>>) override {}
    void SetNpcState(PlayerBase&, NpcState state, bool) override { states.push_back(state); }
    void Accelerate(PlayerBase&) override { ++accelerated; }

    bool requireLevel = true;
    bool deferredDespawn = false;
    int spawned = 0;
    int despawned = 0;
    std::vector<int32_t> spawnFrames;
    int accelerated = 0;
    std::vector<NpcState> states;
};

// A human participant's character under a chosen player number (its actor number).
class TestHuman : public Player
{
public:
    void OnCreated() override { PlayerBase::OnCreated(); }
    void OnDestroyed() override { PlayerBase::OnDestroyed(); }
    int32_t GetPlayerNr() const override { return nr; }

    // Makes one, with a fresh profile, and starts it in the roster.
    static TestHuman* Join(int32_t actorNr)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Human");
        object->SetTag("Player");
        object->SetActive(false);
        auto* human = object->AddComponent<TestHuman>();
        human->nr = actorNr;
        object->SetActive(true);
        auto profile = std::make_shared<PlayerBasicInfo>(PlayerInfoGen::GenPlayerInfo(false));
        human->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        PlayerManager::Instance()->OnScenePlayerStart(*human);
        return human;
    }

    int32_t nr = 0;
};

// A level that plays `gameDuration` seconds; the first `winners` playing characters (roster order; -1
// for the match's WinnerNum) win, the others lose.
class TimedGameFlow : public CorvidGameFlowManager
{
public:
    static constexpr const char* TypeName = "TimedGameFlow";

    TimedGameFlow()
    {
        FlowType = GameFlowType::Goal;
        normalGameDuration = 1000.0f;
    }
    static void Register() { Engine::ComponentRegistry::Register<TimedGameFlow>(TypeName); }

    void SetPlayerGroup(GameMode) override { ++playerGroupCalls; }
    void SettlementPlayers() override
    {
        if (settlementFails)
            throw std::runtime_error("settlement fault");
        GameModeController* mode = ModeController();
        PlayerManager* roster = PlayerManager::Instance();
        if (mode == nullptr || roster == nullptr)
            return;
        const int32_t count = winners >= 0 ? winners : mode->WinnerNum;
        int32_t index = 0;
        for (PlayerBase* character : roster->PlayingPlayerList())
        {
            (index++ < count ? mode->WinnersInfo : mode->LosersInfo)
                .push_back(character->PlayerWrap()->BasicInfo());
        }
    }
    void Deinit() override {}
    void Fields(Engine::FieldVisitor& f)
    {
        CorvidGameFlowManager::Fields(f);
        f.Field("winners", winners);
        f.Field("settlementFails", settlementFails);
    }

    int32_t winners = -1;
    bool settlementFails = false;
    int playerGroupCalls = 0;
};

// The match's remote calls as they are sent, with the frame of each.
class CallRecorder
{
public:
    struct Call
    {
        MatchCalls::Sent sent;
        int32_t frame = 0;
    };

    CallRecorder()
    {
        MatchCalls::SetTap(
            [this](const MatchCalls::Sent& sent) {
                calls.push_back({sent, Engine::Time::FrameCount()});
            });
    }
    ~CallRecorder() { MatchCalls::SetTap(nullptr); }

    int Count(std::string_view method) const
    {
        int n = 0;
        for (const Call& call : calls)
            n += call.sent.method == method ? 1 : 0;
        return n;
    }
    std::vector<const Call*> Of(std::string_view method) const
    {
        std::vector<const Call*> found;
        for (const Call& call : calls)
            if (call.sent.method == method)
                found.push_back(&call);
        return found;
    }
    // The frame of the nth call of that name; -1 when there is none.
    int32_t Frame(std::string_view method, size_t nth = 0) const
    {
        const std::vector<const Call*> found = Of(method);
        return nth < found.size() ? found[nth]->frame : -1;
    }
    // The nth argument of a call.
    template <class T> static T Argument(const Call& call, size_t index)
    {
        const auto* array = call.sent.arguments.Get<Corvid::Network::ObjectArray>();
        if (array == nullptr || index >= array->items.size() || array->items[index].Get<T>() == nullptr)
            return T{};
        return *array->items[index].Get<T>();
    }

    std::vector<Call> calls;
};

// The battle's persistent object in one role, with its level scenes written to a scratch folder.
class BattleFixture : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::Application::Reset();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        Corvid::Network::NetworkHandler::ResetProcessState();
        Corvid::Network::CorvidNetwork::StaticReset();
        PlayerInfoGen::Reset();
        Engine::Random::SetSeed(7);
        Engine::Application::SetStreamingAssetsPath(folder.Str());
        AppConfig::SetInstance(std::make_unique<AppConfig>());
        AppConfigModel& model = config();
        model.battleLogConfig.logPath = folder.Str() + "/log";
        model.port = Corvid::Network::Testing::FreeUdpPort();
        model.query_port = 0;
        model.isIndependent = true;
        model.finsh_waittime = 0;
        model.relaxConfig.useFixLevel = true;
        model.relaxConfig.fixLevel = 1;
        model.relaxConfig.relaxLevels = {RelaxLevel(1, "timed_level", 2, 1, false)};
        model.relaxConfig.autoAddAI = true;
        model.relaxConfig.aiNum = 2;
        Engine::Runtime::Get().SetTargetFrameRate(0);
        Engine::ComponentRegistry::Register<Corvid::Network::CorvidNetworkView>(
            Corvid::Network::CorvidNetworkView::TypeName);
        TimedGameFlow::Register();
        std::filesystem::create_directories(folder.Path() / "scenes");
        _store = std::make_unique<Engine::AssetStore>(folder.Str());
        _loader = std::make_unique<Engine::SceneLoader>(*_store);
        FrameWork::SceneLoaderManager::SetSceneLoader(_loader.get());
    }
    void TearDown() override
    {
        if (Corvid::Network::NetworkHandler* driver = Corvid::Network::NetworkHandler::Instance())
            driver->Destroy("test end");
        Engine::Runtime::Reset();
        FrameWork::SceneLoaderManager::SetSceneLoader(nullptr);
        // The network start opened the process's logger in this test's folder.
        BattleLogger::ResetInstance();
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        Corvid::Network::NetworkBehaviorAdapter::ClearServerPlayer();
        Engine::MainThreadQueue::Main().Clear();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        Corvid::Network::NetworkHandler::ResetProcessState();
        AppConfig::SetInstance(nullptr);
        // A battle that ended asked the process to quit.
        Engine::Application::Reset();
        EngineTest::TearDown();
    }

    static AppConfigModel& config() { return AppConfig::Instance()->Config(); }

    // A level scene whose one object carries a view of the scene's id and a timed level flow.
    void WriteLevel(const std::string& sceneName, const std::string& flowFields, int32_t viewId = 2)
    {
        std::ofstream(folder.Path() / "scenes" / (sceneName + ".json"))
            << R"({"objects": [{"name": "LevelFlow", "components": [)"
            << R"({"type": "CorvidNetworkView", "fields": {"viewIdField": )" << viewId << R"(}},)"
            << R"({"type": "TimedGameFlow", "fields": {)" << flowFields << R"(}}]}]})";
    }
    void WriteEmptyScene(const std::string& sceneName)
    {
        std::ofstream(folder.Path() / "scenes" / (sceneName + ".json")) << R"({"objects": []})";
    }

    // The battle's object in that role; the controller comes last, as the battle server adds it.
    GameFlowController* Battle(RuntimeType role, ILobbyService* lobby = nullptr)
    {
        AppConfig::Instance()->SetPlatform(role);
        Engine::SceneObject* object = Engine::SceneObject::Create("GameFlowController");
        manager = object->AddComponent<Corvid::Network::CorvidNetworkManager>();
        auto* authenticator = object->AddComponent<CorvidLobbyUserAuthenticator>();
        manager->authenticator = authenticator;
        roster = object->AddComponent<PlayerManager>();
        start = object->AddComponent<NetworkStart>();
        if (lobby != nullptr)
            start->SetLobbyService(lobby);
        object->AddComponent<Corvid::Network::CorvidNetworkView>();
        controller = object->AddComponent<GameFlowController>();
        return controller;
    }

    // Frames of `delta` seconds (with a short real pause for the network threads) until the condition
    // holds; false when it never did within `limit` frames.
    template <class F> bool FramesUntil(F condition, float delta = 0.25f, int limit = 2000)
    {
        for (int i = 0; i < limit && !condition(); ++i)
        {
            Frames(1, delta);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return condition();
    }
    void Run(float seconds, float delta = 0.25f)
    {
        const double end = Engine::Time::TimeSinceStartAsDouble() + seconds - 1e-6;
        FramesUntil([end] { return Engine::Time::TimeSinceStartAsDouble() >= end; }, delta);
    }

    CorvidGameFlowManager* Flow() const { return CorvidGameFlowManager::instance; }
    TimedGameFlow* Timed() const { return dynamic_cast<TimedGameFlow*>(CorvidGameFlowManager::instance); }

    ScratchFolder folder{"game_flow"};
    Corvid::Network::CorvidNetworkManager* manager = nullptr;
    PlayerManager* roster = nullptr;
    NetworkStart* start = nullptr;
    GameFlowController* controller = nullptr;
    InstantBots bots;

private:
    std::unique_ptr<Engine::AssetStore> _store;
    std::unique_ptr<Engine::SceneLoader> _loader;
};

} // namespace Wobbly::Testing
