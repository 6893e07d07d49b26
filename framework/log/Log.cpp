#include "framework/log/Log.h"

#include "framework/log/DefaultLogger.h"
#include "framework/log/LogSwitch.h"

#include <chrono>

namespace Framework
{
namespace
{
// The switch sits in front of the engine log, so the default logger checks it too.
class SwitchedLogger : public DefaultLogger
{
public:
    void Log(LogLevel level, std::string_view message) override
    {
        if (LogSwitch::Enabled())
            DefaultLogger::Log(level, message);
    }
    void Log(LogLevel level, std::string_view format, std::span<const FrameWork::FormatArg> args) override
    {
        if (LogSwitch::Enabled())
            DefaultLogger::Log(level, format, args);
    }
};

std::chrono::steady_clock::time_point& WatchStart()
{
    static std::chrono::steady_clock::time_point start;
    return start;
}
} // namespace

ILogger& Log::Logger()
{
    static SwitchedLogger logger;
    return logger;
}

bool Log::Enabled()
{
    return LogSwitch::Enabled();
}
void Log::SetEnabled(bool enabled)
{
    LogSwitch::SetEnabled(enabled);
}

void Log::StartWatch()
{
    WatchStart() = std::chrono::steady_clock::now();
}

void Log::StopWatch(std::string_view format)
{
    const auto elapsed = std::chrono::steady_clock::now() - WatchStart();
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    const FrameWork::FormatArg args[] = {ms};
    Logger().Log(LogLevel::Debug, format, args);
}

} // namespace Framework
