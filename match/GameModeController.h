#pragma once
// The match of one battle: which levels it plays and which one is current, the player, winner and alive
// counts, the battle's ids, the winner and loser lists the level flows fill, the elimination records,
// and the matchmaker tickets whose users may still join. The server publishes it to every peer as the
// room's custom properties; clients fill it from them. A plain object that the battle controller owns
// for the whole process. Main thread only.
#include "framework/config/AppConfigModel.h"
#include "match/BackFillMatchProp.h"
#include "match/PlayerEliminationInfo.h"
#include "net/room/model/Hashtable.h"
#include "player/roster/PlayerBasicInfo.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Wobbly
{

class IGameModeHost;
class PlayerManager;

class GameModeController
{
public:
    using Profile = std::shared_ptr<PlayerBasicInfo>;
    // Ticket id → the uid texts of its users, as the matchmaker reports them.
    using TicketUids = std::map<std::string, std::vector<std::string>>;

    // The custom room properties, in the order they are published.
    struct RoomKey
    {
        static constexpr const char* SceneId = "SceneId";
        static constexpr const char* GameMode = "GameMode";
        static constexpr const char* PlayerNum = "PlayerNum";
        static constexpr const char* CurrentSceneName = "CurrentSceneName";
        static constexpr const char* WinnerNum = "WinnerNum";
        static constexpr const char* BattleId = "BattleId";
        static constexpr const char* ConferenceId = "ConferenceId";
        static constexpr const char* ServerId = "ServerId";
        // Only once the local participant has its actor number.
        static constexpr const char* ServerPlayerNr = "ServerPlayerNr";
        static constexpr const char* IsIndependent = "IsIndependent";
        static constexpr const char* AutoGroup = "AutoGroup";
        static constexpr const char* MatchLevelConfig = "MatchLevelConfig";
    };
    static constexpr const char* ReadyToLoadGameSceneRpc = "RpcReadyToLoadGameScene";
    // Redraws of a level that must differ from earlier ones before the first differing candidate is taken.
    static constexpr int kMaxRedraws = 16;
    // The longest "MatchLevelConfig" text a peer reads.
    static constexpr size_t kMaxMatchLevelConfigBytes = 64 * 1024;

    struct MatchedTicketInfo
    {
        // Unix time in milliseconds when the ticket was first seen.
        int64_t MatchedTime = 0;
        std::string TicketId;
        // Uid → joined.
        std::map<uint64_t, bool> UidPlayer;
    };

    // The host answers the controller's view and level count; without one the level-load call is not
    // sent and the level count reads 0.
    explicit GameModeController(IGameModeHost* host = nullptr);
    ~GameModeController();
    GameModeController(const GameModeController&) = delete;
    GameModeController& operator=(const GameModeController&) = delete;

    // --- set-up and level choice ---
    // From the configuration (fromLocal) or from the matchmaker's properties; false (logged) for a mode
    // that is no battle kind or when no level can be chosen.
    bool Init(bool fromLocal, const BackFillMatchProp& matchProps = {});
    // The next level of an elimination battle from the number of winners.
    void NextEliminationLevels();
    // The competition level at that step becomes current; an out-of-range step changes nothing.
    void UpdateCompetitionStep(int32_t step);
    // The mode's level list.
    std::vector<const ModeLevelConfig*> GetMatchedLevel() const;
    std::vector<uint32_t> GetLevelIds() const;
    bool AutoAddAI() const;
    int32_t AiNum() const;
    float TeammatesPreviewTime() const;
    float TeammatesPreviewLoadingTime() const;

    // --- room properties ---
    Corvid::Network::Utilities::Hashtable GetCustomRoomProperties() const;
    // The JSON array of the mode's level records; empty for a mode that is no battle kind.
    std::string GetMatchLevelConfig() const;
    // Publishes GetCustomRoomProperties to the current room.
    void SetCustomProperties();
    // The battle controller's join completed: the server publishes the properties and tells every peer,
    // later ones too, to load the level scene. Nothing on a client.
    void OnJoinedRoom(bool isServer);
    // Takes the match's values from a received property table (null changes nothing). Values of the
    // wrong type, a mode that is no battle kind and level lists that do not parse are refused, logged
    // and counted; the field keeps its value.
    void UpdateRoomProperties(const Corvid::Network::Utilities::Hashtable* changed);
    int32_t RefusedRoomProperties() const { return _refusedRoomProperties; }

    // --- results and elimination ---
    int32_t WinnerCounts() const { return static_cast<int32_t>(WinnersInfo.size()); }
    int32_t LoserCounts() const { return static_cast<int32_t>(LosersInfo.size()); }
    void ClearWinnerAndLoserInfoList();
    // Records an eliminated participant once (rank: the battle's player count for the first, one less
    // for each later one) and returns its record; null for no profile.
    PlayerEliminationInfo* RecordEliminationPlayer(const Profile& info);
    // The roster's finish notice in an elimination battle: records the participant unless it won.
    void OnEliminationModeScenePlayerFinish(const Profile& info);
    bool IsPlayerEliminatedInCurrentRound(uint64_t uid) const;
    bool IsPlayerEliminated(uint64_t uid) const;
    // 1 eliminated in this level, else 2 eliminated earlier, else 0.
    int32_t GetPlayerEliminateState(uint64_t uid) const;
    bool EliminationGainedReward(uint64_t uid) const;
    // A participant leaves an elimination battle: decides its reward and reports the quit with the
    // records of its lobby team and of everyone else in the roster.
    void EliminationModeJudgeGainReward(PlayerEliminationInfo& info);
    // The backend's quit report; the battle controller connects it to the backend link.
    std::function<void(const std::vector<PlayerEliminationInfo>& quitList, uint64_t quitUid)>
        PostLobbyGoalGameQuit;
    // Empties the competition levels.
    void Dispose();

    // --- matchmaker tickets (server) ---
    // New tickets only; a ticket with a uid that is not a number or is listed twice is dropped whole.
    void UpdateMatchedInfo(const TicketUids& ticketToUids);
    // Tickets older than the matched wait lose their unjoined uids, which count as leavers.
    void TidyMatchedUids();
    bool VerifyMatchedTicketUid(uint64_t uid, const std::string& ticketId) const;
    // Verified users are marked joined.
    bool TryVerifyMatchedTicketUid(uint64_t uid, const std::string& ticketId);
    void RemoveMatchedTicketUid(uint64_t uid, const std::string& ticketId);
    bool HasThreePlayersTicketNow() const;
    bool HasUnJoinedUser() const;
    const std::map<std::string, MatchedTicketInfo>& MatchedTickets() const { return _matchedTicketMap; }

    // --- fields, in declaration order ---
    uint64_t BattleId = 0;
    std::string CurrentSceneName;
    uint16_t SceneId = 0;
    uint64_t ConferenceId = 0;
    uint64_t GroupConferenceId = 0;
    uint32_t ServerId = 0;
    int32_t PlayerNum = 0;
    int32_t WinnerNum = 0;
    bool AutoGroup = false;
    int32_t CurrentPlayerNum = 0;
    Wobbly::GameMode GameMode = Wobbly::GameMode::Relax;
    int32_t Version = 0;
    bool IsIndependent = true;
    int32_t BasisPoint = 0;
    int32_t SequentWins = 0;
    std::vector<RelaxLevel> RelaxLevels;
    std::vector<GroupCompetitionLevel> CompetitionLevels;
    std::vector<EliminationLevel> EliminationLevels;
    std::vector<ModeLevelConfig> UnknowLevels;
    std::vector<Profile> LosersInfo;
    std::vector<Profile> WinnersInfo;
    std::vector<Profile> EliminationPlayerList;
    std::unordered_map<uint64_t, PlayerEliminationInfo> EliminationPlayerDic;
    int32_t PlayerAliveCount = 0;
    bool CfgFromLocal = false;
    int32_t UserLeaveCount = 0;
    int32_t WaitTime = 0;
    int32_t UserCountAtStart = 0;

private:
    bool InitRelax(const AppConfigModel& config, const BackFillMatchProp& matchProps);
    bool InitGroupCompetition(AppConfigModel& config);
    bool InitElimination(const AppConfigModel& config);
    void SetLevel(const ModeLevelConfig& level);
    void NewBattleId(const AppConfigModel& config);
    bool IsWinner(uint64_t uid) const;
    // Seconds since the ticket was first seen.
    static double AgeSeconds(const MatchedTicketInfo& ticket);
    void Refuse(const char* key, const std::string& why);

    IGameModeHost* _host = nullptr;
    PlayerManager* _finishCallbackRoster = nullptr;
    std::map<std::string, MatchedTicketInfo> _matchedTicketMap;
    int32_t _refusedRoomProperties = 0;
};

} // namespace Wobbly
