#pragma once
// Process-level facts and requests: quitting, the platform, the data folders, the command line.
// The frame loop sets the playing and quitting flags and installs the quit handler.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine
{

// The engine's running-platform numbers; code that reports a platform name maps these.
enum class RuntimePlatform : int32_t
{
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
};

class Application
{
public:
    // Asks the process to quit: sets the flag and calls the quit handler (each call does).
    static void Quit(int exitCode = 0);
    static bool IsQuitRequested();
    static int ExitCode();
    // The loop installs this to run the quit hooks and stop.
    static void SetQuitHandler(std::function<void()> handler);

    static bool IsPlaying();
    static void SetPlaying(bool playing);
    // True from the start of the quit hooks until the process ends.
    static bool IsQuitting();
    static void SetQuitting(bool quitting);

    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    // The platform's name, for example "LinuxPlayer".
    static const char* PlatformName();

    // Read-only content shipped with the build. Default: $CORVID_CONTENT_DIR, else
    // $CORVID_SOURCE_DIR/content, else "content" under the working folder.
    static std::string StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    // Writable per-installation data. Default: $CORVID_DATA_DIR, else $HOME/.local/share/corvid,
    // else "data" under the working folder.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // Where settings files such as the preference store live: PersistentDataPath()/settings unless set.
    static std::string SettingsPath();
    static void SetSettingsPath(std::string path);

    // The application's identifier (a reverse domain name); empty until set. Stored preferences of the
    // interface are keyed by it.
    static std::string Identifier();
    static void SetIdentifier(std::string identifier);

    // The program path first, as the operating system gave them.
    static const std::vector<std::string>& CommandLineArgs();
    static void SetCommandLineArgs(int argc, const char* const* argv);
    static void SetCommandLineArgs(std::vector<std::string> args);

    static int ProcessId();

    // Back to the start state (flags clear, folders and platform at their defaults); for tests.
    static void Reset();
};

} // namespace Engine
