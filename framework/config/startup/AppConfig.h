#pragma once
// The phone client's start-up configuration ("app_config.bytes", scrambled JSON).
#include "framework/config/AppConfig.h"
#include "framework/config/JsonReader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Framework
{

class AppConfig
{
public:
    std::string ChannelId;
    std::vector<std::string> VersionServerUrl;
    // "staging", "preview" or "production_cn".
    std::string DeployEnv;
    bool EnableLog = false;

    // The environment DeployEnv names; none for any other text.
    static std::optional<EDeployEnv> ParseDeployEnv(std::string_view name);

    void Fields(FrameWork::JsonReader& r)
    {
        r.Field("ChannelId", ChannelId);
        r.Field("VersionServerUrl", VersionServerUrl);
        r.Field("DeployEnv", DeployEnv);
        r.Field("EnableLog", EnableLog);
    }
};

inline std::optional<EDeployEnv> AppConfig::ParseDeployEnv(std::string_view name)
{
    if (name == "staging")
        return EDeployEnv::staging;
    if (name == "preview")
        return EDeployEnv::preview;
    if (name == "production_cn")
        return EDeployEnv::production_cn;
    return std::nullopt;
}

} // namespace Framework
