#include "match/Main.h"

#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/tween/Tweens.h"
#include "match/logs/BattleLogger.h"
#include "net/objects/facade/CorvidNetwork.h"

#include <charconv>
#include <filesystem>

namespace Wobbly
{
namespace
{
void SetPort(const std::string& key, const std::string& text, uint16_t& port)
{
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 65535)
    {
        Engine::Log::Error(key + " " + text + ": not a port number (0 to 65535); keeping " +
                           std::to_string(port));
        return;
    }
    port = static_cast<uint16_t>(value);
}
} // namespace

Main::Main(Watchdog::Actions watchdogActions) : _watchdog(std::move(watchdogActions)) {}

void Main::ScanArguments(const std::vector<std::string>& args, AppConfig& config)
{
    for (size_t i = 0; i + 1 < args.size(); ++i)
    {
        const std::string& key = args[i];
        const std::string& value = args[i + 1];
        if (key == "-serverjson")
            ReadServerJson(value, config);
        if (key == "-PORT" || key == "-Port")
            SetPort(key, value, config.Config().port);
        if (key == "-log" || key == "-LogPath")
            config.Config().battleLogConfig.logPath = value;
        if (key == "-QueryPort")
            SetPort(key, value, config.Config().query_port);
    }
}

std::string Main::DefaultServerJson()
{
    return Engine::Application::StreamingAssetsPath() + "/config/server.json";
}

void Main::ReadServerJson(const std::string& path, AppConfig& config)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
    {
        Engine::Log::Warning(path + ": no configuration file there; the configuration stays as it is");
        return;
    }
    std::string error;
    if (!config.ReadConfig(path, error))
        Engine::Log::Error(error + "; the configuration stays as it is");
    else
        Engine::Log::Info("configuration read from " + path);
}

void Main::Start(AppConfig& config, const std::vector<std::string>& args)
{
    if (!Engine::Tweens::IsInitialised())
        Engine::Tweens::Init(false, true, Engine::TweenLogBehaviour::ErrorsOnly);
    Corvid::Network::CorvidNetwork::SetEnableNetworkMonitor(false);
    config.SetPlatform(RuntimeType::server);
    ReadServerJson(DefaultServerJson(), config);
    ScanArguments(args, config);

    BattleLogger& logger = BattleLogger::Instance();
    logger.Initialize();
    if (logger.CanWriteFile())
        Engine::Log::Info("process log: " + config.Config().battleLogConfig.logPath + "/" +
                          logger.CurrentLogName() + ".log");
    else
        Engine::Log::Error("process log: cannot write into " + config.Config().battleLogConfig.logPath);

    _watchdog.Arm(config.maxServerRunningTime);
}

} // namespace Wobbly
