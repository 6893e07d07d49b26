#include "net/room/settings/ServerSettings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Corvid::Network
{

namespace
{

template <class T> void ReadIfPresent(const nlohmann::json& json, const char* key, T& field)
{
    auto it = json.find(key);
    if (it != json.end() && !it->is_null())
    {
        field = it->get<T>();
    }
}

} // namespace

std::uint8_t ServerSettings::PrefixOf(std::string_view sceneName) const
{
    for (const auto& entry : ScenePrefixMapping)
    {
        if (entry.sceneName == sceneName)
        {
            return entry.prefix;
        }
    }
    return 0;
}

ServerSettings ServerSettings::FromJson(std::string_view text)
{
    ServerSettings settings;
    try
    {
        const nlohmann::json json = nlohmann::json::parse(text);
        if (!json.is_object())
        {
            throw std::runtime_error("the settings are not a JSON object");
        }
        ReadIfPresent(json, "masterServerAddress", settings.masterServerAddress);
        ReadIfPresent(json, "masterServerPort", settings.masterServerPort);
        ReadIfPresent(json, "RpcList", settings.RpcList);
        ReadIfPresent(json, "EnablePunching", settings.EnablePunching);
        ReadIfPresent(json, "PunchPorts", settings.PunchPorts);
        ReadIfPresent(json, "voiceAuthServerUrl", settings.voiceAuthServerUrl);
        auto mapping = json.find("ScenePrefixMapping");
        if (mapping != json.end() && mapping->is_array())
        {
            settings.ScenePrefixMapping.clear();
            for (const auto& entry : *mapping)
            {
                ScenePrefix prefix;
                ReadIfPresent(entry, "sceneName", prefix.sceneName);
                ReadIfPresent(entry, "prefix", prefix.prefix);
                settings.ScenePrefixMapping.push_back(std::move(prefix));
            }
        }
    }
    catch (const nlohmann::json::exception& e)
    {
        throw std::runtime_error(std::string("invalid networking settings: ") + e.what());
    }
    return settings;
}

ServerSettings ServerSettings::Load(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        return ServerSettings();
    }
    std::ostringstream text;
    text << file.rdbuf();
    try
    {
        return FromJson(text.str());
    }
    catch (const std::exception& e)
    {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

std::string ServerSettings::ToJson() const
{
    nlohmann::json json;
    json["masterServerAddress"] = masterServerAddress;
    json["masterServerPort"] = masterServerPort;
    json["RpcList"] = RpcList;
    json["EnablePunching"] = EnablePunching;
    json["PunchPorts"] = PunchPorts;
    json["voiceAuthServerUrl"] = voiceAuthServerUrl;
    json["ScenePrefixMapping"] = nlohmann::json::array();
    for (const auto& entry : ScenePrefixMapping)
    {
        json["ScenePrefixMapping"].push_back({{"sceneName", entry.sceneName}, {"prefix", entry.prefix}});
    }
    return json.dump();
}

} // namespace Corvid::Network
