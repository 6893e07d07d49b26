#pragma once
// The engine log: every line the system writes ends up here. Listeners on the main thread see lines
// written on the main thread; any-thread listeners see every line at once, from whichever thread wrote it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine
{

enum class LogKind : int32_t
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

const char* LogKindName(LogKind kind);

class Log
{
public:
    using Listener = std::function<void(std::string_view message, std::string_view stackTrace, LogKind kind)>;

    static void Write(LogKind kind, std::string_view message, std::string_view stackTrace = {});
    static void Info(std::string_view message) { Write(LogKind::Log, message); }
    static void Warning(std::string_view message) { Write(LogKind::Warning, message); }
    static void Error(std::string_view message) { Write(LogKind::Error, message); }
    static void Exception(std::string_view message, std::string_view stackTrace = {})
    {
        Write(LogKind::Exception, message, stackTrace);
    }

    // Returns a handle for RemoveListener.
    static int AddMainThreadListener(Listener listener);
    static int AddAnyThreadListener(Listener listener);
    static void RemoveListener(int handle);
    static void ClearListeners();

    // Lines also go to stderr unless switched off (tests switch it off to keep output short).
    static void SetEchoToStderr(bool echo);
};

} // namespace Engine
