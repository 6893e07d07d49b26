/*
 * Holds the settings, version and sound settings that the application start needs, in one static
 * state. LoadAppSettings fills the settings asynchronously and LoadVersionConfig reads the version
 * synchronously. InitCrashReport uses whatever is present at that moment, so both loads should
 * have finished before it runs if the agents are to get their settings and version.
 */
#include "framework/startup/AppEntry.h"

#include "framework/config/startup/ResDefine.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/sdk/CrashReportManager.h"

namespace FrameWork
{

namespace
{
struct EntryState
{
    std::shared_ptr<const Framework::AppSettings> settings;
    std::optional<Framework::VersionConfig> version;
    std::unique_ptr<Wobbly::SoundSettings> sound;
    // Counts loads so that a load of an earlier start cannot finish a later one.
    int loads = 0;
};

EntryState& State()
{
    static EntryState state;
    return state;
}

// Shared by the waiting routine and the load callback, so it stays alive whichever of them ends
// first.
struct SettingsLoad
{
    bool done = false;
};

bool SettingsArrived(const std::shared_ptr<SettingsLoad>& load)
{
    return load->done;
}
} // namespace

std::shared_ptr<const Framework::AppSettings> AppEntry::AppSettings()
{
    return State().settings;
}

void AppEntry::SetAppSettings(std::shared_ptr<const Framework::AppSettings> settings)
{
    State().settings = std::move(settings);
}

const std::optional<Framework::VersionConfig>& AppEntry::VersionConfig()
{
    return State().version;
}

// Made on first use; the reference is valid until Reset, after which the next call makes a new
// object.
Wobbly::SoundSettings& AppEntry::SoundSettings()
{
    if (!State().sound)
        State().sound = std::make_unique<Wobbly::SoundSettings>();
    return *State().sound;
}

Engine::Routine AppEntry::LoadAppSettings()
{
    auto load = std::make_shared<SettingsLoad>();
    const int number = ++State().loads;
    ResourceLoader::LoadAsync<Framework::AppSettings>(
        Framework::ResDefine::AppSettingsFileName,
        [load, number](std::shared_ptr<const Framework::AppSettings> settings)
        {
            // If start 2 begins while load 1 is pending, load 1 compares 1 with 2 and leaves the
            // settings alone. A null result also keeps the previous settings.
            if (number == State().loads && settings)
                State().settings = std::move(settings);
            // Set even for an outdated or failed load, since its routine would otherwise wait
            // forever.
            load->done = true;
        });
    co_await Engine::WaitUntil(&SettingsArrived, load);
}

bool AppEntry::LoadVersionConfig(std::string* error)
{
    std::string problem;
    auto version = ResourceLoader::LoadJsonFromStreamingAssetsSync<Framework::VersionConfig>(
        Framework::ResDefine::VersionConfigPath, &problem);
    if (!version)
    {
        // When the loader gives no reason, the text becomes the path followed by ": missing". The
        // previously stored version is kept on failure.
        if (error)
            *error = problem.empty() ? std::string(Framework::ResDefine::VersionConfigPath) + ": missing" : problem;
        return false;
    }
    State().version = std::move(*version);
    return true;
}

void AppEntry::InitCrashReport()
{
    // This copy of the shared pointer keeps the settings alive while Init reads the list inside
    // them.
    const auto settings = State().settings;
    const std::string version = State().version ? State().version->FullVersion() : std::string();
    // Null settings make Init log and succeed without agents.
    Framework::CrashReport::CrashReportManager::Inst().Init(settings ? &settings->Sdk.CrashReportSdks : nullptr,
                                                          version);
}

void AppEntry::Reset()
{
    State().settings.reset();
    State().version.reset();
    State().sound.reset();
}

} // namespace FrameWork
