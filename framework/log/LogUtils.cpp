#include "framework/log/LogUtils.h"

#include "framework/log/LogSwitch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cxxabi.h>
#include <memory>
#include <mutex>

namespace FrameWork
{
namespace
{
struct ClockState
{
    std::mutex lock;
    std::function<LocalDateTime()> clock;
};

ClockState& Clock()
{
    static ClockState state;
    return state;
}

LocalDateTime CurrentTime()
{
    ClockState& s = Clock();
    {
        std::lock_guard lock(s.lock);
        if (s.clock)
            return s.clock();
    }
    return LocalDateTime::Now();
}

std::chrono::steady_clock::time_point& WatchStart()
{
    static std::chrono::steady_clock::time_point start;
    return start;
}

// "MM/dd/yyyy HH:mm:ss", the invariant culture's general date and long time.
std::string DateTimeText(const LocalDateTime& t)
{
    return Format("{0:D2}/{1:D2}/{2:D4} {3:D2}:{4:D2}:{5:D2}", t.month, t.day, t.year, t.hour, t.minute,
                  t.second);
}
} // namespace

LocalDateTime LocalDateTime::Now()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.millisecond = static_cast<int>(ms < 0 ? ms + 1000 : ms);
    return t;
}

LocalDateTime LogUtils::Now()
{
    return CurrentTime();
}

void LogUtils::SetClock(std::function<LocalDateTime()> clock)
{
    ClockState& s = Clock();
    std::lock_guard lock(s.lock);
    s.clock = std::move(clock);
}

std::string LogUtils::Prefix(const LocalDateTime& time)
{
    return Format("[{0}.{1}]->", DateTimeText(time), time.millisecond);
}

std::string LogUtils::Line(std::string_view message)
{
    const LocalDateTime t = CurrentTime();
    return Format("[{0}.{1}]->{2}", DateTimeText(t), t.millisecond, message);
}

std::string LogUtils::ColorHex(Engine::Color color)
{
    auto channel = [](float v)
    {
        const float c = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
        return static_cast<int>(std::nearbyint(c * 255.0f));
    };
    return Format("{0:X2}{1:X2}{2:X2}{3:X2}", channel(color.r), channel(color.g), channel(color.b),
                  channel(color.a));
}

std::string LogUtils::ShortTypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop the namespaces (and enclosing classes) of the outermost name, keeping template arguments.
    int depth = 0;
    size_t cut = 0;
    for (size_t i = 0; i < name.size(); ++i)
    {
        const char c = name[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':')
            cut = i + 2;
    }
    return name.substr(cut);
}

void LogUtils::Plain(Engine::LogKind kind, std::string_view message)
{
    if (!Framework::LogSwitch::Enabled())
        return;
    Engine::Log::Write(kind, Line(message));
}

void LogUtils::Coloured(Engine::Color color, std::string_view message)
{
    if (!Framework::LogSwitch::Enabled())
        return;
    const LocalDateTime t = CurrentTime();
    Engine::Log::Write(Engine::LogKind::Log, Format("<color=#{0}>[{1}.{2}]->{3}</color>", ColorHex(color),
                                                    DateTimeText(t), t.millisecond, message));
}

void LogUtils::Assert(bool condition, std::string_view assertString, bool pauseOnFail)
{
    (void)pauseOnFail;
    if (condition || !Framework::LogSwitch::Enabled())
        return;
    const LocalDateTime t = CurrentTime();
    Engine::Log::Write(Engine::LogKind::Error,
                       Format("[{0}.{1}]->assert failed! {2}", DateTimeText(t), t.millisecond, assertString));
}

void LogUtils::LogException(const std::exception& e)
{
    if (!Framework::LogSwitch::Enabled())
        return;
    Engine::Log::Exception(e.what());
}

void LogUtils::WriteException(std::string_view message)
{
    if (!Framework::LogSwitch::Enabled())
        return;
    const LocalDateTime t = CurrentTime();
    Engine::Log::Exception(Format("[{0}.{1}]->Exception: {2}", DateTimeText(t), t.millisecond, message));
}

void LogUtils::WriteObject(std::string_view typeName, std::string_view json)
{
    if (!Framework::LogSwitch::Enabled())
        return;
    const LocalDateTime t = CurrentTime();
    Engine::Log::Write(Engine::LogKind::Log,
                       Format("[{0}.{1}]->{2} : {3}", DateTimeText(t), t.millisecond, typeName, json));
}

void LogUtils::StartWatch()
{
    WatchStart() = std::chrono::steady_clock::now();
}

void LogUtils::StopWatch(std::string_view format)
{
    const auto elapsed = std::chrono::steady_clock::now() - WatchStart();
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    if (!Framework::LogSwitch::Enabled())
        return;
    Engine::Log::Write(Engine::LogKind::Log, Format(format, ms));
}

} // namespace FrameWork
