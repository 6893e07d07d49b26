#pragma once
// Turns exceptions and failed assertions logged on the main thread into alert posts, once per
// distinct stack trace (an entry without one is told apart by its message). No post when the server
// id is 0 or no alert endpoint is set. Configured credentials never travel in a title or message: any
// occurrence of them is masked before the post.
#include "engine/services/Log.h"
#include "framework/config/AppConfigModel.h"
#include "match/IAlertSender.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Wobbly
{

class AlertService
{
public:
    // What the title says about the running match, asked at each post.
    struct MatchFacts
    {
        GameMode gameMode = GameMode::Relax;
        std::string sceneName;
        // "{VersionName}.{VersionCode}".
        std::string version;
        std::string logName;
    };

    AlertService(const AppConfigModel& config, IAlertSender& sender, std::function<MatchFacts()> facts);
    ~AlertService();
    AlertService(const AlertService&) = delete;
    AlertService& operator=(const AlertService&) = delete;

    // Registers with the engine's main-thread log callback.
    void Register();
    void Unregister();

    // One logged entry.
    void OnLog(std::string_view message, std::string_view stackTrace, Engine::LogKind type);

    // "BattleServer [{type}]:{server_id},{profile_id},{machine_ip}:{port},{mode},{scene},{version} {log}"
    std::string Title(Engine::LogKind type, const MatchFacts& facts) const;

private:
    std::string Masked(std::string text) const;

    uint32_t _serverId;
    uint32_t _profileId;
    std::string _machineIp;
    uint16_t _port;
    std::string _alertUrl;
    std::string _alertAppId;
    std::vector<std::string> _secrets;
    IAlertSender& _sender;
    std::function<MatchFacts()> _facts;
    std::unordered_set<std::string> _postedException;
    int _listener = 0;
};

} // namespace Wobbly
