#include "engine/services/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine
{
namespace
{
struct Entry
{
    int handle;
    bool anyThread;
    Log::Listener listener;
};

struct State
{
    std::mutex mutex;
    std::vector<Entry> entries;
    int nextHandle = 1;
    std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> echo{true};
};

State& GetState()
{
    static State state;
    return state;
}
} // namespace

const char* LogKindName(LogKind kind)
{
    switch (kind)
    {
    case LogKind::Error:
        return "Error";
    case LogKind::Assert:
        return "Assert";
    case LogKind::Warning:
        return "Warning";
    case LogKind::Log:
        return "Log";
    case LogKind::Exception:
        return "Exception";
    }
    return "Log";
}

void Log::Write(LogKind kind, std::string_view message, std::string_view stackTrace)
{
    State& s = GetState();
    if (s.echo.load(std::memory_order_relaxed))
    {
        std::fprintf(stderr, "[%s] %.*s\n", LogKindName(kind), static_cast<int>(message.size()),
                     message.data());
    }
    const bool onMain = std::this_thread::get_id() == s.mainThread;
    // Copy under the lock so that a listener may add or remove listeners.
    std::vector<Log::Listener> targets;
    {
        std::lock_guard lock(s.mutex);
        for (const Entry& e : s.entries)
        {
            if (e.anyThread || onMain)
                targets.push_back(e.listener);
        }
    }
    for (auto& t : targets)
        t(message, stackTrace, kind);
}

static int AddListener(Log::Listener listener, bool anyThread)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    const int handle = s.nextHandle++;
    s.entries.push_back({handle, anyThread, std::move(listener)});
    return handle;
}

int Log::AddMainThreadListener(Listener listener)
{
    return AddListener(std::move(listener), false);
}
int Log::AddAnyThreadListener(Listener listener)
{
    return AddListener(std::move(listener), true);
}

void Log::RemoveListener(int handle)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.entries, [handle](const Entry& e) { return e.handle == handle; });
}

void Log::ClearListeners()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
}

void Log::SetEchoToStderr(bool echo)
{
    GetState().echo.store(echo);
}

} // namespace Engine
