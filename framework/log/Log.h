#pragma once
// The levelled logger: Log::Info("text"), Log::Warn("{0} of {1}", a, b). All levels go through one
// ILogger, a DefaultLogger for the life of the process.
#include "framework/log/ILogger.h"
#include "framework/text/StringFormat.h"

#include <string_view>

namespace Framework
{

class Log
{
public:
    static void Debug(std::string_view message) { Logger().Log(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Logger().Log(LogLevel::Info, message); }
    static void Warn(std::string_view message) { Logger().Log(LogLevel::Warn, message); }
    static void Error(std::string_view message) { Logger().Log(LogLevel::Error, message); }
    static void Fatal(std::string_view message) { Logger().Log(LogLevel::Fatal, message); }

    template <typename A0, typename... A>
    static void Debug(std::string_view format, const A0& a0, const A&... args)
    {
        Write(LogLevel::Debug, format, a0, args...);
    }
    template <typename A0, typename... A>
    static void Info(std::string_view format, const A0& a0, const A&... args)
    {
        Write(LogLevel::Info, format, a0, args...);
    }
    template <typename A0, typename... A>
    static void Warn(std::string_view format, const A0& a0, const A&... args)
    {
        Write(LogLevel::Warn, format, a0, args...);
    }
    template <typename A0, typename... A>
    static void Error(std::string_view format, const A0& a0, const A&... args)
    {
        Write(LogLevel::Error, format, a0, args...);
    }
    template <typename A0, typename... A>
    static void Fatal(std::string_view format, const A0& a0, const A&... args)
    {
        Write(LogLevel::Fatal, format, a0, args...);
    }

    // The global switch: off drops every entry that LogUtils and this logger would write.
    static bool Enabled();
    static void SetEnabled(bool enabled);

    static void StartWatch();
    // Stops the watch and writes the format applied to the elapsed whole milliseconds at Debug level.
    static void StopWatch(std::string_view format);

    static ILogger& Logger();

private:
    template <typename... A> static void Write(LogLevel level, std::string_view format, const A&... args)
    {
        const FrameWork::FormatArg list[] = {FrameWork::FormatArg(args)...};
        Logger().Log(level, format, std::span<const FrameWork::FormatArg>(list, sizeof...(A)));
    }
};

} // namespace Framework
