#pragma once
// What the client read at start, kept for the rest of the process: the settings asset, the version
// record and the sound settings.
#include "engine/routine/Routine.h"
#include "framework/audio/SoundSettings.h"
#include "framework/config/startup/AppSettings.h"
#include "framework/config/startup/VersionConfig.h"

#include <memory>
#include <optional>
#include <string>

namespace FrameWork
{

class AppEntry
{
public:
    // Null until loaded.
    static std::shared_ptr<const Framework::AppSettings> AppSettings();
    static void SetAppSettings(std::shared_ptr<const Framework::AppSettings> settings);
    // None until read.
    static const std::optional<Framework::VersionConfig>& VersionConfig();
    static Wobbly::SoundSettings& SoundSettings();

    // Loads "app_settings" and finishes in the first frame in which it is set, or when the load has
    // failed (AppSettings then stays null, which the caller must check).
    static Engine::Routine LoadAppSettings();
    // Reads "version.bytes"; false with the reason (naming the file) when it is missing or does not decode.
    static bool LoadVersionConfig(std::string* error = nullptr);
    // Starts the crash-report agents of the settings with the full version.
    static void InitCrashReport();

    // Forgets everything; for tests.
    static void Reset();
};

} // namespace FrameWork
