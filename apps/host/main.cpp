// The host: the tutorial level played by one process that is both the battle's authority and its only
// player (TutorialHost.h), driven by the pilot's touches (TutorialPilot.h). Frames advance by a fixed step
// of 1/60 s of game time and run one after another without waiting, so a run goes faster than real time;
// --seconds bounds the game time (default 900). It ends with 0 after game over (once the finish report
// had its time to reach the gateway), 1 at the time limit, 2 for bad options, 3 when a part did not start.
//
//   host [--user 1001] [--progress N] [--gateway wss://HOST:PORT/gate] [--seconds N] [--pictures DIR]
//
// --progress N stands in for the lobby's saved progress (rooms 0 to 4) and writes each save; without it
// the host has no hot-fix domain and the tutorial neither resumes nor saves. --gateway sends the finish
// report there (key CORVID_GATEWAY_KEY, authorities CORVID_BACKEND_CA_FILE). SIGINT or SIGTERM stops it.
#include "apps/common/BattleComponents.h"
#include "apps/host/TutorialHost.h"
#include "engine/loop/Runtime.h"
#include "engine/picture/PictureWriter.h"
#include "engine/services/Application.h"
#include "engine/time/Time.h"
#include "framework/audio/AudioManager.h"
#include "framework/config/AppConfig.h"
#include "framework/time/FrameClockDriver.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "ui/hud/ScreenTree.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace
{

std::atomic<bool> stopRequested{false};

void OnStop(int)
{
    stopRequested = true;
}

constexpr int kExitTimeLimit = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStartFailed = 3;
constexpr float kFrameStep = 1.0f / 60.0f;
constexpr int kDefaultSeconds = 900;
// The gateway link gets this long (real time) to open before the battle starts without it.
constexpr auto kGatewayWait = std::chrono::seconds(20);

template <class T> bool Number(const std::string& text, T& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

struct Options
{
    Wobbly::TutorialHost::Options host;
    int seconds = kDefaultSeconds;
};

bool Parse(int argc, char** argv, Options& options)
{
    if ((argc - 1) % 2 != 0)
        return false;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        int32_t progress = 0;
        if (name == "--user" && Number(value, options.host.user) && options.host.user != 0)
            continue;
        if (name == "--progress" && Number(value, progress))
        {
            options.host.progress = progress;
            continue;
        }
        if (name == "--gateway" && !value.empty())
        {
            options.host.gateway = value;
            continue;
        }
        if (name == "--seconds" && Number(value, options.seconds) && options.seconds > 0)
            continue;
        if (name == "--pictures" && !value.empty())
        {
            options.host.pictures = value;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, options))
    {
        std::fprintf(stderr, "usage: host [--user ID] [--progress N] [--gateway wss://HOST:PORT/gate] "
                             "[--seconds N] [--pictures DIR]\n");
        return kExitUsage;
    }
    Engine::Application::SetCommandLineArgs(argc, argv);
    std::signal(SIGTERM, OnStop);
    std::signal(SIGINT, OnStop);

    if (Wobbly::AppConfig::Instance() == nullptr)
        Wobbly::AppConfig::SetInstance(std::make_unique<Wobbly::AppConfig>());
    FrameWork::FrameClockDriver::Attach();
    Wobbly::RegisterBattleComponents();
    Wobbly::LoadBattleTables();
    Corvid::Network::CorvidNetwork::StaticReset();
    Wobbly::AllowPhoneCalls(Corvid::Network::CorvidNetwork::Authority());

    if (!options.host.pictures.empty())
    {
        std::error_code made;
        std::filesystem::create_directories(options.host.pictures, made);
        options.host.picture = [](const std::string& path)
        {
            Engine::PictureWriter writer;
            // Beside the picture, the widget tree it shows.
            return writer.WritePng(path, Engine::Color(0.35f, 0.55f, 0.35f, 1.0f)) &&
                   Wobbly::ScreenTree::Write(Wobbly::ScreenTree::PathFor(path));
        };
    }
    int exitCode = 0;
    {
        Wobbly::TutorialHost host(options.host);
        if (!host.Start())
            return kExitStartFailed;
        Engine::Runtime& runtime = Engine::Runtime::Get();
        const auto gatewayDeadline = std::chrono::steady_clock::now() + kGatewayWait;
        while (!stopRequested)
        {
            const double now = Engine::Time::TimeSinceStartAsDouble();
            host.Frame(now);
            runtime.Frame(kFrameStep);
            if (host.Over())
                break;
            if (Engine::Application::IsQuitRequested() && !host.GameOverSeen())
            {
                std::printf("host: the application quit before game over\n");
                exitCode =
                    Engine::Application::ExitCode() != 0 ? Engine::Application::ExitCode() : kExitTimeLimit;
                break;
            }
            if (now > options.seconds)
            {
                std::printf("host %llu: time limit\n", static_cast<unsigned long long>(options.host.user));
                exitCode = kExitTimeLimit;
                break;
            }
            // After game over the report goes out over the gateway's link, in real time.
            if (host.GameOverSeen())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The gateway's connection runs in real time: frames wait for it only until it is up.
            if (!host.GatewayReady())
            {
                if (std::chrono::steady_clock::now() > gatewayDeadline)
                {
                    std::printf("host %llu: the gateway did not open\n",
                                static_cast<unsigned long long>(options.host.user));
                    exitCode = kExitStartFailed;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        host.Report();
        host.Stop();
        for (int i = 0; i < 10; ++i)
            runtime.Frame(kFrameStep);
        // Sounds still playing go back to their pool before the process ends.
        Wobbly::AudioManager::Reset();
    }
    std::fflush(stdout);
    if (!options.host.pictures.empty())
        Engine::PictureWriter::ReleaseSharedCaches();
    return exitCode;
}
