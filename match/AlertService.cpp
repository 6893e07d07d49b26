#include "match/AlertService.h"

#include "engine/services/Log.h"
#include "framework/text/StringFormat.h"
#include "match/common/MatchEnums.h"

namespace Wobbly
{

AlertService::AlertService(const AppConfigModel& config, IAlertSender& sender,
                           std::function<MatchFacts()> facts)
    : _serverId(config.server_id), _profileId(config.profile_id), _machineIp(config.machine_ip),
      _port(config.port), _alertUrl(config.lobbyServiceConfig.Alert_Url),
      _alertAppId(config.lobbyServiceConfig.Alert_AppID), _sender(sender), _facts(std::move(facts))
{
    for (const std::string* secret :
         {&config.matchMakingConfig.ACCESS_KEY, &config.matchMakingConfig.SECRET_KEY,
          &config.lobbyServiceConfig.Alert_AppID})
    {
        if (!secret->empty())
            _secrets.push_back(*secret);
    }
}

AlertService::~AlertService()
{
    Unregister();
}

void AlertService::Register()
{
    if (_listener != 0)
        return;
    _listener = Engine::Log::AddMainThreadListener(
        [this](std::string_view message, std::string_view stackTrace, Engine::LogKind type)
        { OnLog(message, stackTrace, type); });
}

void AlertService::Unregister()
{
    if (_listener != 0)
        Engine::Log::RemoveListener(_listener);
    _listener = 0;
}

std::string AlertService::Title(Engine::LogKind type, const MatchFacts& facts) const
{
    const std::string address = FrameWork::Format("{0}:{1}", _machineIp, _port);
    return FrameWork::Format("BattleServer [{0}]:{1},{2},{3},{4},{5},{6} {7}", Engine::LogKindName(type),
                             _serverId, _profileId, address, GameModeName(facts.gameMode), facts.sceneName,
                             facts.version, facts.logName);
}

std::string AlertService::Masked(std::string text) const
{
    for (const std::string& secret : _secrets)
    {
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "***");
    }
    return text;
}

void AlertService::OnLog(std::string_view message, std::string_view stackTrace, Engine::LogKind type)
{
    if (type != Engine::LogKind::Exception && type != Engine::LogKind::Assert)
        return;
    if (_serverId == 0 || _alertUrl.empty())
        return;
    try
    {
        std::string key = stackTrace.empty() ? "message:" + std::string(message) : std::string(stackTrace);
        if (!_postedException.insert(std::move(key)).second)
            return;
        const MatchFacts facts = _facts ? _facts() : MatchFacts{};
        AlertForm form;
        form.url = _alertUrl;
        form.appId = _alertAppId;
        form.title = Masked(Title(type, facts));
        form.msg = Masked(std::string(message) + "\n" + std::string(stackTrace));
        _sender.SendPostForm(std::move(form));
    }
    catch (...)
    {
        // An alert must never take the logging caller down.
    }
}

} // namespace Wobbly
