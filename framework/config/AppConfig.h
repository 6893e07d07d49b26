#pragma once
// The application-configuration asset every process reads at start ("AppConfig/app_config"): the role
// of the process, the backend environment, the logging switch, the server lifetime and the battle-server
// record, which a battle server may replace from its "-serverjson" file.
#include "framework/config/AppConfigModel.h"

#include <memory>
#include <string>

namespace Framework
{

enum class EDeployEnv : int32_t
{
    staging = 0,
    preview = 1,
    production_cn = 2,
};

} // namespace Framework

namespace Wobbly
{

enum class RuntimeType : int32_t
{
    server = 0,
    client = 1,
    host = 2,
};

enum class CharacterInEditor : uint32_t
{
    Dinosaur = 1,
    Cloud = 2,
    Fish = 3,
    Duck = 4,
    Star = 5,
    Random = 6,
};

class AppConfig
{
public:
    static constexpr const char* kAssetAddress = "AppConfig/app_config";

    // Loads the asset on first use and keeps it; null (error logged) when it is missing or malformed, and
    // the next call tries again.
    static AppConfig* Instance();
    // Replaces the held asset (for tests and tools); null forgets it.
    static void SetInstance(std::unique_ptr<AppConfig> config);

    // Reads an asset document; false with the reason (naming `file`) in `error`.
    bool Read(const nlohmann::json& document, const std::string& file, std::string& error);

    // Replaces the battle-server record from a JSON file. A file that does not exist, does not parse or
    // holds a value of the wrong type is an error naming the file (and line); the record then stays.
    bool ReadConfig(const std::string& path, std::string& error);

    RuntimeType Platform() const { return _platform; }
    void SetPlatform(RuntimeType platform) { _platform = platform; }
    const AppConfigModel& Config() const { return _appConfig; }
    AppConfigModel& Config() { return _appConfig; }
    // Random (6) answers a fresh draw from 1 to 5 at every read.
    CharacterInEditor CharacterId() const;
    void SetCharacterId(CharacterInEditor id) { _characterId = id; }
    // maxServerRunningTime, with 0 or less counting as 30.
    float ServerLifetimeMinutes() const { return maxServerRunningTime > 0.0f ? maxServerRunningTime : 30.0f; }
    static const std::string& AppId();

    Framework::EDeployEnv DeployEnv = Framework::EDeployEnv::staging;
    bool EnableLog = true;
    bool IsTestOnly = false;
    float maxServerRunningTime = 30.0f;
    bool IsNewUserGuide = false;

    void Fields(FrameWork::JsonReader& r);

private:
    RuntimeType _platform = RuntimeType::host;
    AppConfigModel _appConfig;
    CharacterInEditor _characterId = CharacterInEditor::Dinosaur;
};

} // namespace Wobbly
