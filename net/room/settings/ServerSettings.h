#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Corvid::Network
{

struct ScenePrefix
{
    std::string sceneName;
    std::uint8_t prefix = 0;
};

// The networking settings: the master server, the punching switch and the level prefixes of the
// level scenes. Stored as JSON whose keys are the member names; absent keys keep the defaults.
class ServerSettings
{
public:
    static constexpr const char* ResourceName = "CorvidServerSettings";

    std::string masterServerAddress = "master.staging.corvid.internal";
    std::int32_t masterServerPort = 7001;
    std::vector<std::string> RpcList;
    std::vector<ScenePrefix> ScenePrefixMapping;
    bool EnablePunching = false;
    // The local ports a phone's link may bind when punching is on, in order; none: the built-in ones.
    std::vector<std::uint16_t> PunchPorts;
    std::string voiceAuthServerUrl = "https://voice-auth.staging.corvid.internal/";

    bool PunchingEnabled() const { return EnablePunching; }
    // The level prefix of a scene, 0 when the mapping has none.
    std::uint8_t PrefixOf(std::string_view sceneName) const;

    // Fails with std::runtime_error for text that is not such a record.
    static ServerSettings FromJson(std::string_view text);
    // Defaults when the file does not exist; a file that does not parse fails with an error that
    // names it.
    static ServerSettings Load(const std::filesystem::path& path);
    std::string ToJson() const;
};

} // namespace Corvid::Network
