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
    // Not delivered, said once on the main thread.
    void PostLobbyGoalGameFinish(const Profiles& winners, const Profiles& losers,
                                 std::function<void(bool delivered)> done) override;
    void PostLobbyGoalGameQuit(const std::vector<PlayerEliminationInfo>& quitList, uint64_t quitUid) override;
    // No conference is opened; `done` still runs, later on the main thread.
    void
    DoInitBattleLevelConference(std::function<void(std::shared_ptr<const BattleLevelInitRsp>)> done) override;
    void DoFinishBattleLevelConference(const BattleLevelInitRsp* reply) override;

private:
    const AppConfig& _appConfig;
};

} // namespace Wobbly
