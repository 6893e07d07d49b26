// The dedicated battle server: role, configuration, process log, watchdog, server query, alert posts,
// then the engine loop at 60 frames per second until a quit (watchdog, SIGINT or SIGTERM), and a clean
// stop that closes the query port and flushes the process log.
#include "match/Main.h"
#include "engine/loop/Runtime.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "framework/config/AppConfig.h"
#include "framework/time/FrameClockDriver.h"
#include "match/AlertService.h"
#include "match/CurlAlertSender.h"
#include "match/QueryService.h"
#include "match/logs/BattleLogger.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
volatile std::sig_atomic_t stopSignal = 0;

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

// Until the match definition publishes its own values: the level the configuration fixes for a
// relaxed battle, or an empty map.
Wobbly::QueryBody ConfiguredQueryBody(const Wobbly::AppConfigModel& config)
{
    Wobbly::QueryBody body;
    body.Name = "Wobbly";
    if (config.gameMode == Wobbly::GameMode::Relax && config.relaxConfig.useFixLevel)
    {
        for (const Wobbly::RelaxLevel& level : config.relaxConfig.relaxLevels)
        {
            if (level.levelId == config.relaxConfig.fixLevel)
            {
                body.Map = level.sceneName;
                body.MaxPlayers = level.playerNum;
                break;
            }
        }
    }
    return body;
}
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
    runtime.SetTargetFrameRate(60);
    FrameWork::FrameClockDriver::Attach();

    Wobbly::CurlAlertSender alertSender;
    Wobbly::AlertService alerts(config, alertSender,
                                [&config]
                                {
                                    Wobbly::AlertService::MatchFacts facts;
                                    facts.gameMode = config.gameMode;
                                    facts.version = "0.0.1.0";
                                    facts.logName = Wobbly::BattleLogger::Instance().CurrentLogName();
                                    return facts;
                                });
    alerts.Register();

    Wobbly::QueryService query;
    if (query.Start(config.query_port))
        query.Publish(ConfiguredQueryBody(config));

    // The network start goes here: the embedded game server, the battle room through the in-memory
    // client, and only then the game port to phones. The battle controller publishes its own query
    // values from then on.

    runtime.AddFrameCallback(-2000,
                             []
                             {
                                 if (stopSignal != 0 && !Engine::Application::IsQuitRequested())
                                 {
                                     Engine::Log::Info("battle server: signal " + std::to_string(stopSignal) +
                                                       ", stopping");
                                     Engine::Application::Quit(0);
                                 }
                             });

    Engine::Log::Info("battle server " CORVID_VERSION " running: game port " + std::to_string(config.port) +
                      ", query port " + std::to_string(query.Port()) + ", process log in " +
                      config.battleLogConfig.logPath);
    runtime.Run();

    query.Stop();
    alerts.Unregister();
    alertSender.Stop();
    entry.GetWatchdog().Disarm();
    Engine::Log::Info("battle server stopped");
    Wobbly::BattleLogger::Instance().Shutdown();
    return Engine::Application::ExitCode();
}
