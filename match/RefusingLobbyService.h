#pragma once
// The lobby service of a server built without the backend link: available by the configuration's
// rule, but every call is refused with one log line.
#include "framework/config/AppConfig.h"
#include "match/ILobbyService.h"

namespace Wobbly
{

class RefusingLobbyService : public ILobbyService
{
public:
    explicit RefusingLobbyService(const AppConfig& appConfig) : _appConfig(appConfig) {}

    bool IsAvailable() const override;
    void InitBattle(uint64_t battleId, int32_t aiAmount,
                    std::function<void(bool success, int64_t conferenceId)> callback) override;
    void UserJoin(const UserJoinRequest& request, std::function<void(UserJoinReply reply)> callback) override;
    void PostLobbyUserLeave(const PlayerBasicInfo& profile) override;

private:
    const AppConfig& _appConfig;
};

} // namespace Wobbly
