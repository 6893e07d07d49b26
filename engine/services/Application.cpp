#include "engine/services/Application.h"
#include "engine/services/Internet.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace Engine
{
namespace
{
struct State
{
    std::mutex mutex;
    bool quitRequested = false;
    int exitCode = 0;
    std::function<void()> quitHandler;
    bool playing = false;
    bool quitting = false;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string streamingAssetsPath;
    std::string persistentDataPath;
    std::string settingsPath;
    std::string identifier;
    std::vector<std::string> args;
};

State& GetState()
{
    static State state;
    return state;
}

std::string FromEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

std::string DefaultStreamingAssetsPath()
{
    if (std::string v = FromEnv("CORVID_CONTENT_DIR"); !v.empty())
        return v;
    if (std::string v = FromEnv("CORVID_SOURCE_DIR"); !v.empty())
        return v + "/content";
    return "content";
}

std::string DefaultPersistentDataPath()
{
    if (std::string v = FromEnv("CORVID_DATA_DIR"); !v.empty())
        return v;
    if (std::string v = FromEnv("HOME"); !v.empty())
        return v + "/.local/share/corvid";
    return "data";
}
} // namespace

void Application::Quit(int exitCode)
{
    std::function<void()> handler;
    {
        State& s = GetState();
        std::lock_guard lock(s.mutex);
        s.quitRequested = true;
        s.exitCode = exitCode;
        handler = s.quitHandler;
    }
    // Called outside the lock: the handler may read the application state.
    if (handler)
        handler();
}

bool Application::IsQuitRequested()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.quitRequested;
}

int Application::ExitCode()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.exitCode;
}

void Application::SetQuitHandler(std::function<void()> handler)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.quitHandler = std::move(handler);
}

bool Application::IsPlaying()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.playing;
}

void Application::SetPlaying(bool playing)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.playing = playing;
}

bool Application::IsQuitting()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.quitting;
}

void Application::SetQuitting(bool quitting)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.quitting = quitting;
}

RuntimePlatform Application::Platform()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.platform;
}

void Application::SetPlatform(RuntimePlatform platform)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.platform = platform;
}

const char* Application::PlatformName()
{
    switch (Platform())
    {
    case RuntimePlatform::OSXEditor:
        return "OSXEditor";
    case RuntimePlatform::OSXPlayer:
        return "OSXPlayer";
    case RuntimePlatform::WindowsPlayer:
        return "WindowsPlayer";
    case RuntimePlatform::WindowsEditor:
        return "WindowsEditor";
    case RuntimePlatform::IPhonePlayer:
        return "IPhonePlayer";
    case RuntimePlatform::Android:
        return "Android";
    case RuntimePlatform::LinuxPlayer:
        return "LinuxPlayer";
    case RuntimePlatform::LinuxEditor:
        return "LinuxEditor";
    }
    return "Unknown";
}

std::string Application::StreamingAssetsPath()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    if (s.streamingAssetsPath.empty())
        s.streamingAssetsPath = DefaultStreamingAssetsPath();
    return s.streamingAssetsPath;
}

void Application::SetStreamingAssetsPath(std::string path)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.streamingAssetsPath = std::move(path);
}

std::string Application::PersistentDataPath()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    if (s.persistentDataPath.empty())
        s.persistentDataPath = DefaultPersistentDataPath();
    return s.persistentDataPath;
}

void Application::SetPersistentDataPath(std::string path)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.persistentDataPath = std::move(path);
}

std::string Application::SettingsPath()
{
    {
        State& s = GetState();
        std::lock_guard lock(s.mutex);
        if (!s.settingsPath.empty())
            return s.settingsPath;
    }
    return PersistentDataPath() + "/settings";
}

void Application::SetSettingsPath(std::string path)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.settingsPath = std::move(path);
}

std::string Application::Identifier()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.identifier;
}

void Application::SetIdentifier(std::string identifier)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.identifier = std::move(identifier);
}

const std::vector<std::string>& Application::CommandLineArgs()
{
    // Set once at start-up on the main thread, read afterwards; a reference is safe to hand out.
    return GetState().args;
}

void Application::SetCommandLineArgs(int argc, const char* const* argv)
{
    std::vector<std::string> args;
    for (int i = 0; i < argc && argv != nullptr; ++i)
        args.emplace_back(argv[i] != nullptr ? argv[i] : "");
    SetCommandLineArgs(std::move(args));
}

void Application::SetCommandLineArgs(std::vector<std::string> args)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.args = std::move(args);
}

int Application::ProcessId()
{
    return static_cast<int>(::getpid());
}

void Application::Reset()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.quitRequested = false;
    s.exitCode = 0;
    s.quitHandler = nullptr;
    s.playing = false;
    s.quitting = false;
    s.platform = RuntimePlatform::LinuxPlayer;
    s.streamingAssetsPath.clear();
    s.persistentDataPath.clear();
    s.settingsPath.clear();
    s.identifier.clear();
    s.args.clear();
    Internet::Reset();
}

} // namespace Engine
