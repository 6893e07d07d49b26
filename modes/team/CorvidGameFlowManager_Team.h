#pragma once
// The team levels (capture points, light bulbs, the duck level): the playing characters are split into
// up to four teams while waiting, coloured and marked, placed on their team's start points at the
// intro, and the level gear reports team and personal points while the level plays. The clock ends
// the level; the best team (the best `winnerTeamCountInEliminateMode` teams in an elimination battle)
// qualifies, ties going to the lower team index. The battle server decides everything; the phones run
// the intro handlers and hear every change of points ("RpcSyncPointClient"). Main thread only.
//
// `CorvidGameFlowManager_Duck` is the same flow under the duck level's class name.
#include "engine/scene/Ref.h"
#include "gear/modes/capture/CaptureLinks.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"
#include "modes/team/TeamRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Wobbly
{

class CorvidGameFlowManager_Team : public CorvidGameFlowManager, public ITeamFlow
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_Team";
    static constexpr int32_t GROUP_NUM = 4;
    // The player with the most captures of a bulb level.
    static constexpr uint32_t kMostOccupyMedal = 24;

    // One entry of the team-member table, in the order of grouping. The profile is kept, so that a
    // member whose character has gone is still settled.
    struct TeamMember
    {
        Engine::Ref<PlayerBase> character;
        std::shared_ptr<PlayerBasicInfo> profile;
        TeamMemberInfo info;
    };

    ~CorvidGameFlowManager_Team() override;

    // ---------------- virtual steps ----------------
    // Loads the team assets (every peer), then the base's creation.
    void OnCreate() override;
    // The base's level start, the personal points emptied and the intro subscriptions (every process).
    void Init() override;
    void Deinit() override;
    // Scene 23: the cumulative-score rule; scene 11: the lighting rule; any other: none.
    void DoAppraises(GameScene scene) override;
    // The points of the four teams, "{0}:{1}:{2}:{3}".
    std::optional<std::string> GetBattleResultStr() override;
    // The points of the profile's team; none for a team outside 0 to 3.
    std::optional<std::string> GetPlayerRelateResultStr(const PlayerBasicInfo& profile) override;
    // Every member's inner score is its team's points, then the base's level score.
    void SetLevelScore() override;
    void SetPlayerGroup(GameMode gameMode) override;
    // The best team (the best `winnerTeamCountInEliminateMode` in an elimination battle) wins.
    void SettlementPlayers() override;
    void DoCameraAnimation() override;
    void DoGameStart() override;
    void DoGameOver() override;
    // Server: a member who leaves is settled as a loser at the end, whatever its team does.
    void PlayerLeftRoomServer(Corvid::Network::Player* player) override;
    // The character takes the team's colour, marker and group id.
    virtual void SetupTeamMember(PlayerBase& character, TeamProperty& team);

    // ---------------- points (server gear) ----------------
    // Ignored for index -1, an index outside 0 to 3, or outside Gaming; the clients hear the new points.
    void AddGroupPoint(int32_t point, int32_t index) override;
    // To the character's team; nothing for a character that is not a member.
    void AddGroupPoint(int32_t point, PlayerBase& character);
    // Ignored for player number 0.
    void AddRelatePlayerScore(int32_t ownerNr, int32_t score) override;

    // ---------------- lookups (every peer) ----------------
    int32_t GetPlayerTeamIndex(const PlayerBase& character) const override;
    std::shared_ptr<Engine::Material> GetEmissionMateral(int32_t index) const override;
    std::shared_ptr<Engine::Material> GetTeamMateral(int32_t index) const override;
    // Black outside the team assets.
    Engine::Color GetTeamColor(int32_t index) const;
    std::string GetTeamArrowName(int32_t battleGroupId) const;
    PlayerBase* GetPlayerBaseInGroup(int32_t playerNr) const;
    // False with friendly fire on or when either is no member; else whether both share a team. The
    // base's virtual same-group test keeps its own answer: call this one through a const flow.
    using CorvidGameFlowManager::IsSameGroup;
    bool IsSameGroup(const PlayerBase& a, const PlayerBase& b) const;
    // The member entry of the character, or null.
    const TeamMember* FindMember(const PlayerBase& character) const;
    int32_t TeamPoints(int32_t index) const;
    int32_t PersonalPoints(int32_t playerNr) const;

    // ---------------- client handlers ----------------
    void RpcSyncPointClient(int32_t score, int32_t index);

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    // Content addresses of the level's team assets, by team index.
    std::vector<std::string> teamPropertyAddresses;
    std::vector<std::shared_ptr<TeamProperty>> teamProperties;
    std::array<TeamInfo, GROUP_NUM> teamInfos;
    Engine::Ref<Engine::SceneObject> startBorder;
    std::vector<TeamMember> TeamMemberDic;
    std::unordered_map<int32_t, int32_t> playerInfoRelateScoreDict;
    bool friendlyFire = false;
    int32_t winnerTeamCountInEliminateMode = 2;
    // Battle group ids outside the team assets that grouping met (logged, given the counter instead).
    int32_t strayGroupIds = 0;

    CORVID_RPC_CLASS(CorvidGameFlowManager_Team, CorvidGameFlowManager, CORVID_RPC(RpcSyncPointClient))

protected:
    // Appends the members of team `index` (grouping order) to the winners or the losers; members that
    // left go to the losers after all teams (`AppendLeavers`).
    void AppendTeam(int32_t index, bool win);
    void AppendLeavers();
    bool HasLeft(const TeamMember& member) const;
    // The team indices by points, highest first, equal points in index order.
    std::vector<int32_t> TeamsByPoints() const;
    // The profile's appraisals refreshed into its displayed grade.
    void RefreshGameAppraise(PlayerBasicInfo& profile) const;
    // The level end writes the event log's team record; the team bump flow writes none.
    virtual bool WritesPearlLevelRecord() const { return true; }

private:
    void Subscribe();
    void Unsubscribe();
    void OnClientCameraAnimation();
    void OnClientCount();
    void OnClientGameStart();

    // The client intro events, each handled once per level.
    EventSubscriptions _clientEvents;
    std::unordered_set<uint64_t> _leavers;
};

class CorvidGameFlowManager_Duck : public CorvidGameFlowManager_Team
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_Duck";

    CORVID_RPC_CLASS(CorvidGameFlowManager_Duck, CorvidGameFlowManager_Team)
};

} // namespace Wobbly
