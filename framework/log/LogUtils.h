#pragma once
// Time-stamped lines to the engine log: "[08/14/2024 08:14:02.7]->message" (local time, invariant
// culture, milliseconds without leading zeros). A text format with arguments is formatted; a format
// without arguments, or a non-text first argument, is written as its own text.
#include "engine/math/Color.h"
#include "engine/services/Log.h"
#include "framework/text/StringFormat.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeinfo>

namespace FrameWork
{

struct LocalDateTime
{
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    static LocalDateTime Now();
};

class LogUtils
{
public:
    template <typename F, typename... A> static void Log(const F& format, const A&... args)
    {
        Plain(Engine::LogKind::Log, MessageOf(format, args...));
    }
    template <typename F, typename... A>
    static void Log(const F& format, Engine::Color color, const A&... args)
    {
        Coloured(color, MessageOf(format, args...));
    }
    template <typename F, typename... A> static void Warning(const F& format, const A&... args)
    {
        Plain(Engine::LogKind::Warning, MessageOf(format, args...));
    }
    template <typename F, typename... A> static void Error(const F& format, const A&... args)
    {
        Plain(Engine::LogKind::Error, MessageOf(format, args...));
    }

    static void Assert(bool) {}
    // A false condition writes "[..]->assert failed! <text>" as an error. pauseOnFail asks for a
    // debugging break, which a headless process has no debugger for; it is accepted and ignored.
    static void Assert(bool condition, std::string_view assertString, bool pauseOnFail = false);

    static void LogException(const std::exception& e);
    // "[..]->Exception: <message>" as an exception entry; the format is always applied (also to an
    // empty list).
    template <typename... A> static void LogException(std::string_view format, const A&... args)
    {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(std::string_view())};
        WriteException(StringFormat::Format(format, std::span<const FormatArg>(list, sizeof...(A))));
    }

    // "[..]->TypeName : {json}" with the type's short name and its JSON form (to_json of T).
    template <typename T> static void LogObject(const T& data)
    {
        WriteObject(ShortTypeName(typeid(T)), nlohmann::json(data).dump());
    }

    static void StartWatch();
    // Stops the watch and writes the format applied to the elapsed whole milliseconds, no time stamp.
    static void StopWatch(std::string_view format);

    static std::string Prefix(const LocalDateTime& time);
    // "[{0}.{1}]->{2}" of the current time.
    static std::string Line(std::string_view message);
    // Eight upper-case hex digits, red green blue alpha, each channel clamped and rounded.
    static std::string ColorHex(Engine::Color color);
    static std::string ShortTypeName(const std::type_info& type);

    // The time of the stamps: the local clock unless SetClock fixed it.
    static LocalDateTime Now();
    // Where the time stamps come from; tests fix it. An empty function restores the real clock.
    static void SetClock(std::function<LocalDateTime()> clock);

private:
    template <typename F, typename... A> static std::string MessageOf(const F& format, const A&... args)
    {
        if constexpr (std::is_convertible_v<const F&, std::string_view>)
        {
            const std::string_view text = format;
            if constexpr (sizeof...(A) == 0)
                return std::string(text);
            else
                return FrameWork::Format(text, args...);
        }
        else
        {
            return StringFormat::ToString(FormatArg(format));
        }
    }

    static void Plain(Engine::LogKind kind, std::string_view message);
    static void Coloured(Engine::Color color, std::string_view message);
    static void WriteException(std::string_view message);
    static void WriteObject(std::string_view typeName, std::string_view json);
};

} // namespace FrameWork
