// The dedicated battle server: role, configuration, process log and watchdog; the tables loaded at
// application load; then the battle's persistent object, whose battle controller takes the match, starts
// the network (query responder, alert posts, the embedded game server, the battle room through the
// in-memory client, and only then the game port to phones), waits for players and runs the battle; and
// the engine loop at 60 frames per second until a quit (game over, watchdog, empty room, a stop of the
// network start, SIGINT or SIGTERM). Quitting closes the link and the game server, the query port and
// the process log.
#include "match/Main.h"
#include "apps/common/BattleComponents.h"
#include "apps/common/BattleConfiguration.h"
#include "apps/common/BattleObject.h"
#include "apps/common/BattleServices.h"
#include "apps/common/DevelopmentTools.h"
#include "backend/http/HttpClient.h"
#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "framework/config/AppConfig.h"
#include "framework/time/FrameClockDriver.h"
#include "match/GameFlowController.h"
#include "match/GamePrepareController.h"
#include "match/LobbyService.h"
#include "match/MatchMaking.h"
#include "match/NetworkStart.h"
#include "match/QueryService.h"
#include "match/ScriptedLobbyService.h"
#include "match/logs/BattleLogger.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "net/room/server/host/ReliableUdpListener.h"

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace
{
using Corvid::Network::CorvidNetwork;
using Corvid::Network::NetworkHandler;

volatile std::sig_atomic_t stopSignal = 0;

// The longest a backend report takes: 3 tries of 10 s with two 1-s pauses, and some slack.
constexpr double kBackendPostsBound = 35.0;

void OnStopSignal(int signal)
{
    stopSignal = signal;
}

void InstallStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool GamePortOpen()
{
    NetworkHandler* driver = NetworkHandler::Instance();
    Corvid::Network::Server::EmbeddedGameServer* server = driver ? driver->EmbeddedGameServer() : nullptr;
    return server != nullptr && server->EnetListener() != nullptr && server->EnetListener()->IsRunning();
}

// Test-only: the multi-process tests shorten the empty-room stop (1800 one-second checks).
void ApplyTestEmptyRoomChecks(Wobbly::NetworkStart& start)
{
    const char* text = std::getenv("CORVID_TEST_EMPTY_ROOM_CHECKS");
    Wobbly::GamePrepareController* prepare = start.prepareController();
    if (text == nullptr || prepare == nullptr)
        return;
    int checks = 0;
    const std::string value(text);
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), checks);
    if (ec != std::errc() || end != value.data() + value.size() || checks < 0)
        return;
    prepare->uselessWaitingLimit = checks;
    Engine::Log::Warning("battle server: empty-room stop after " + value +
                         " checks (CORVID_TEST_EMPTY_ROOM_CHECKS, tests only)");
}

// Test-only: a backend that answers user joins from a file of user records.
std::unique_ptr<Wobbly::ScriptedLobbyService> TestLobby()
{
    const char* path = std::getenv("CORVID_TEST_LOBBY_USERS");
    if (path == nullptr)
        return nullptr;
    std::string error;
    std::unique_ptr<Wobbly::ScriptedLobbyService> lobby = Wobbly::ScriptedLobbyService::FromFile(path, error);
    if (lobby)
        Engine::Log::Warning(std::string("battle server: backend answers from ") + path +
                             " (CORVID_TEST_LOBBY_USERS, tests only)");
    else
        Engine::Log::Error("battle server: CORVID_TEST_LOBBY_USERS: " + error);
    return lobby;
}

// What the operator sees of the room: the game port closed while the room is created, open once the
// server's own join is answered, and the number of players.
class RoomReport
{
public:
    explicit RoomReport(uint16_t port) : _port(std::to_string(port)) {}
    void Frame()
    {
        const bool inRoom = CorvidNetwork::InRoom();
        if (!_reportedClosed && !inRoom && !GamePortOpen())
        {
            _reportedClosed = true;
            Engine::Log::Info("battle server: game port " + _port +
                              " closed while the battle room is created");
        }
        if (!_reportedOpen && inRoom && GamePortOpen())
        {
            _reportedOpen = true;
            Engine::Log::Info("battle server: room " + CorvidNetwork::CurrentRoom()->Name() +
                              " joined as actor " + std::to_string(CorvidNetwork::LocalActorNumber()) +
                              "; game port " + _port + " open to phones");
        }
        const int users = Wobbly::GamePrepareController::UserCount();
        if (inRoom && users != _users)
        {
            _users = users;
            Engine::Log::Info("battle server: " + std::to_string(users) + " player(s) in the room");
        }
    }

private:
    std::string _port;
    bool _reportedClosed = false;
    bool _reportedOpen = false;
    int _users = 0;
};
} // namespace

int main(int argc, char** argv)
{
    Engine::Application::SetCommandLineArgs(argc, argv);
    InstallStopSignals();

    Wobbly::AppConfig* appConfig = Wobbly::AppConfig::Instance();
    if (appConfig == nullptr)
    {
        Engine::Log::Warning("battle server: no application configuration asset; using the defaults");
        Wobbly::AppConfig::SetInstance(std::make_unique<Wobbly::AppConfig>());
        appConfig = Wobbly::AppConfig::Instance();
    }

    Wobbly::Main entry;
    entry.Start(*appConfig, Engine::Application::CommandLineArgs());
    const Wobbly::AppConfigModel& config = appConfig->Config();

    Engine::Runtime& runtime = Engine::Runtime::Get();
    FrameWork::FrameClockDriver::Attach();
    // What scenes and templates carry, and the tables read at application load.
    Wobbly::RegisterBattleComponents();
    Wobbly::LoadBattleTables();
    // A battle that could never be played ends here, with its cause.
    if (const std::optional<std::string> problem = Wobbly::BattleConfigurationProblem(config))
    {
        Engine::Log::Error("battle server: configuration: " + *problem + "; the battle cannot start");
        entry.GetWatchdog().Disarm();
        Wobbly::BattleLogger::Instance().Shutdown();
        return 1;
    }
    if (const std::optional<std::string> shortfall = Wobbly::BotFillShortfall(config))
        Engine::Log::Warning("battle server: " + *shortfall);

    // The services the battle's parts ask for, the tick engine, then the battle's persistent object. Its
    // controller, added last, sets up the network start at creation and runs the match set-up, the
    // network start and the waiting phase from its start routine.
    CorvidNetwork::StaticReset();
    Wobbly::AllowPhoneCalls(CorvidNetwork::Authority());
    auto services = std::make_unique<Wobbly::BattleServices>();
    const std::unique_ptr<Wobbly::ScriptedLobbyService> testLobby = TestLobby();
    // With the backend in use the battle takes its bots, its players' profiles and its reports from the
    // backend battle API; an independent battle keeps the service that refuses every call.
    std::unique_ptr<Wobbly::LobbyService> backendLobby;
    Wobbly::ILobbyService* lobby = testLobby.get();
    if (lobby == nullptr && !config.isIndependent)
    {
        backendLobby = std::make_unique<Wobbly::LobbyService>(*appConfig);
        lobby = backendLobby.get();
    }
    const Wobbly::BattleObject battle = Wobbly::CreateBattleObject(lobby);
    // With matchmaking on, the battle takes its match and its backfill from the cloud matchmaker.
    if (config.matchMakingConfig.enableMatchMaking && battle.controller != nullptr)
    {
        Wobbly::MatchMaking* matchMaking = Wobbly::MatchMaking::Instance();
        matchMaking->Configure(config,
                               []() -> Wobbly::GameModeController*
                               {
                                   Wobbly::GameFlowController* controller =
                                       Wobbly::GameFlowController::Instance();
                                   return controller != nullptr ? &controller->ModeController() : nullptr;
                               });
        battle.controller->SetMatchMaking(matchMaking);
    }
    // Development builds only: the debug manager's tools, after the controller.
    Wobbly::StartDevelopmentTools(appConfig->Platform());
    Wobbly::NetworkStart* start = battle.start;
    ApplyTestEmptyRoomChecks(*start);

    RoomReport report(config.port);
    runtime.AddFrameCallback(-2000,
                             [&report]
                             {
                                 report.Frame();
                                 if (stopSignal != 0 && !Engine::Application::IsQuitRequested())
                                 {
                                     Engine::Log::Info("battle server: signal " + std::to_string(stopSignal) +
                                                       ", stopping");
                                     Engine::Application::Quit(0);
                                 }
                             });

    const uint16_t queryPort = start->queryService() != nullptr ? start->queryService()->Port() : 0;
    Engine::Log::Info("battle server " CORVID_VERSION " running: game port " + std::to_string(config.port) +
                      ", query port " + std::to_string(queryPort) + ", process log in " +
                      config.battleLogConfig.logPath);
    runtime.Run();

    // Reports still being posted (leaves, the result) end within their own tries before the process goes.
    if (!FrameworkHotfix::HttpClient::FinishCallsInFlight(kBackendPostsBound))
        Engine::Log::Error("battle server: backend posts still unanswered after " +
                           std::to_string(static_cast<int>(kBackendPostsBound)) +
                           " s; quitting without them");

    // The network driver's quit hook has closed the link and stopped the game server.
    if (NetworkHandler::IsDestroyed() && !GamePortOpen())
        Engine::Log::Info("battle server: link closed, game server stopped");
    Engine::Object::DestroyImmediate(battle.object);
    services.reset();
    entry.GetWatchdog().Disarm();
    Engine::Log::Info("battle server stopped");
    Wobbly::BattleLogger::Instance().Shutdown();
    return Engine::Application::ExitCode();
}
