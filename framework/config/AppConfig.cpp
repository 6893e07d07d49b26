#include "framework/config/AppConfig.h"

#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "framework/loading/ResourceLoader.h"

namespace Wobbly
{
namespace
{
std::unique_ptr<AppConfig>& Held()
{
    static std::unique_ptr<AppConfig> held;
    return held;
}
} // namespace

AppConfig* AppConfig::Instance()
{
    auto& held = Held();
    if (held)
        return held.get();
    const std::string address = FrameWork::ResourceLoader::Resolve(kAssetAddress);
    const auto text = FrameWork::ResourceLoader::Load<std::string>(kAssetAddress);
    const std::string file = FrameWork::ResourceLoader::Store().ContentFolder() + "/" + address;
    if (!text)
    {
        Engine::Log::Error(file + ": the application configuration is missing");
        return nullptr;
    }
    std::string error;
    const auto doc = FrameWork::JsonReader::Parse(*text, file, error);
    auto config = std::make_unique<AppConfig>();
    if (!doc || !config->Read(*doc, file, error))
    {
        Engine::Log::Error(error);
        return nullptr;
    }
    held = std::move(config);
    return held.get();
}

void AppConfig::SetInstance(std::unique_ptr<AppConfig> config)
{
    Held() = std::move(config);
}

void AppConfig::Fields(FrameWork::JsonReader& r)
{
    r.Field("_platform", _platform);
    r.Field("DeployEnv", DeployEnv);
    r.Field("EnableLog", EnableLog);
    r.Field("_appConfig", _appConfig);
    r.Field("_characterId", _characterId);
    r.Field("maxServerRunningTime", maxServerRunningTime);
}

bool AppConfig::Read(const nlohmann::json& document, const std::string& file, std::string& error)
{
    AppConfig fresh;
    if (!FrameWork::JsonReader::ReadRecord(document, file, fresh, error))
        return false;
    fresh._appConfig.ApplyEnvironment();
    _platform = fresh._platform;
    DeployEnv = fresh.DeployEnv;
    EnableLog = fresh.EnableLog;
    _appConfig = std::move(fresh._appConfig);
    _characterId = fresh._characterId;
    maxServerRunningTime = fresh.maxServerRunningTime;
    return true;
}

bool AppConfig::ReadConfig(const std::string& path, std::string& error)
{
    const auto text = FrameWork::ResourceLoader::LoadTextFromFileSync(path);
    if (!text)
    {
        error = path + ": the configuration file does not exist or is empty";
        return false;
    }
    const auto doc = FrameWork::JsonReader::Parse(*text, path, error);
    if (!doc)
        return false;
    AppConfigModel fresh;
    if (!FrameWork::JsonReader::ReadRecord(*doc, path, fresh, error))
        return false;
    fresh.ApplyEnvironment();
    _appConfig = std::move(fresh);
    return true;
}

CharacterInEditor AppConfig::CharacterId() const
{
    if (_characterId == CharacterInEditor::Random)
        return static_cast<CharacterInEditor>(Engine::Random::Range(1, 6));
    return _characterId;
}

const std::string& AppConfig::AppId()
{
    static const std::string id = "482915067318204756";
    return id;
}

} // namespace Wobbly
