#pragma once
// The battle server's client of the backend battle API: battle init, user join, leaves, the finish and
// quit reports and the level voice camps, posted as backend messages with the HTTP client to the URLs
// of lobbyServiceConfig. It checks the battle init reply, turns the backend's user records into
// participant profiles and device records, and hands the bots' profiles to the bot provider.
//
// Reports (leave, finish, quit, level finish) are never sent again once the backend took them (a 2xx
// reply), and each one that finally fails is logged as an error with the battle id. Nothing of a token
// or a body is logged. Main thread only.
#include "framework/config/AppConfig.h"
#include "match/ILobbyService.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Halberd::User
{
class UserInfo;
}
namespace Halberd::Battle
{
class BattleInitRsp;
}

namespace Wobbly
{

class GameModeController;

class LobbyService : public ILobbyService
{
public:
    static constexpr int32_t InitTries = 5;
    static constexpr int32_t InitTimeout = 5;
    static constexpr int32_t JoinTries = 3;
    static constexpr int32_t JoinTimeout = 5;
    static constexpr int32_t ReportTries = 3;
    static constexpr int32_t ReportTimeout = 10;
    static constexpr uint32_t FinishTypeGameOver = 0;
    static constexpr uint32_t FinishTypeQuit = 1;

    // Result codes of TryParseBasicInfoFromPB.
    enum ParseCode : int32_t
    {
        Converted = 0,
        NoUid = 1,
        NoBasicUserInfo = 2,
        NoRoleInfos = 3,
        NoNickname = 4,
        NoCurrentRoleId = 5,
        CurrentRoleMissing = 6,
        CurrentRoleIdZero = 7,
        NoApperenceInfo = 8,
    };

    struct PlayingParticipant
    {
        uint64_t uid = 0;
        // The character's group in the current level, the voice camp.
        int32_t groupId = -1;
    };

    // What the service reads of the battle; Process() reads the battle controller, the roster and the
    // current level rule object.
    struct Sources
    {
        std::function<GameModeController*()> mode;
        std::function<int32_t()> multiLevelSteps;
        // The current level's start and finish, Unix milliseconds.
        std::function<std::pair<int64_t, int64_t>()> levelTimes;
        std::function<std::vector<PlayingParticipant>()> playing;
        // Sets the participant's level conference when it is still in the roster with a character.
        std::function<void(uint64_t uid, uint64_t conferenceId)> setGroupConference;
        std::function<int64_t()> nowMs;
        // The bots' profiles from battle init.
        std::function<void(std::deque<std::shared_ptr<PlayerBasicInfo>>)> giveBots;

        static Sources Process();
    };

    explicit LobbyService(const AppConfig& appConfig);
    LobbyService(const AppConfig& appConfig, Sources sources);

    bool IsAvailable() const override;
    void InitBattle(uint64_t battleId, int32_t aiAmount,
                    std::function<void(bool success, int64_t conferenceId)> callback) override;
    void UserJoin(const UserJoinRequest& request, std::function<void(UserJoinReply reply)> callback) override;
    void PostLobbyUserLeave(const PlayerBasicInfo& profile) override;
    void PostLobbyUserLeave(const std::vector<std::shared_ptr<PlayerBasicInfo>>& totalInfo);
    void PostLobbyGoalGameFinish(const Profiles& winners, const Profiles& losers,
                                 std::function<void(bool delivered)> done) override;
    void PostLobbyGoalGameQuit(const std::vector<PlayerEliminationInfo>& quitList, uint64_t quitUid) override;
    void
    DoInitBattleLevelConference(std::function<void(std::shared_ptr<const BattleLevelInitRsp>)> done) override;
    void DoFinishBattleLevelConference(const BattleLevelInitRsp* reply) override;

    // Checks a battle init reply and converts its bot records into `lobbyAi`.
    bool TryInitBattleFromLobby(const Halberd::Battle::BattleInitRsp& rsp, int32_t playerNum,
                                uint64_t& conferenceId,
                                std::deque<std::shared_ptr<PlayerBasicInfo>>& lobbyAi) const;
    bool TryParseUserBasicInfo(const Halberd::User::UserInfo& userInfo, PlayerBasicInfo& basicInfo,
                               UserDeviceInfo& deviceInfo) const;
    int32_t TryParseBasicInfoFromPB(const Halberd::User::UserInfo& userInfo,
                                    PlayerBasicInfo& basicInfo) const;

    // Reports posted and not yet ended.
    int32_t ReportsInFlight() const { return *_reportsInFlight; }

private:
    const AppConfig& _appConfig;
    Sources _sources;
    std::shared_ptr<int32_t> _reportsInFlight = std::make_shared<int32_t>(0);
};

} // namespace Wobbly
