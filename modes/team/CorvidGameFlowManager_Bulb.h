#pragma once
// The bulb levels: two to four teams score by lighting bulbs in their colour, by reaching their own
// teleport gate, or by taking cells of the territory grid. The gear reports on the server; the phones
// hear plain points (two teams) or share values (four teams). A team above `WinScore` ends the level at
// once, else the clock does. The best team wins (ties to the earlier team); an elimination battle
// qualifies the best `winnerTeamCountInEliminateMode` teams. Personal scores, medals and appraisals
// follow the scene id (14, 21, 25, 27). Main thread only.
#include "engine/scene/Ref.h"
#include "gear/modes/capture/CaptureLinks.h"
#include "gear/modes/territory/TerritoryLinks.h"
#include "match/common/GameEventAdapter.h"
#include "modes/team/CorvidGameFlowManager_Team.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Wobbly
{

// What the bulb flow shows on a phone or host, through the battle presentation, which installs it: the
// jump and attack buttons and the follow camera. None on a dedicated server; absent, the calls are
// skipped.
class IBulbPresentation
{
public:
    virtual ~IBulbPresentation() = default;
    virtual void SetJumpAndAttackButtons(bool enabled) = 0;
    // The follow camera looks at and follows the local character again.
    virtual void FollowLocalCharacter() = 0;
    virtual void ShowLevelTimer() = 0;

    static IBulbPresentation* Current();
    static void SetCurrent(IBulbPresentation* presentation);
};

class CorvidGameFlowManager_Bulb : public CorvidGameFlowManager_Team, public IBulbFlow, public ITerritoryFlow
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_Bulb";
    static constexpr uint32_t kScene25TopMedal = 21;
    static constexpr uint32_t kLevel14TopMedal = 37;
    static constexpr uint32_t kLevel14TopOccupierMedal = 38;
    static constexpr uint32_t kGateArrivalMedal = 39;
    static constexpr uint32_t kFastestLapMedal = 40;
    static constexpr uint32_t kScene27TopMedal = 48;
    static constexpr uint32_t kScene27RetakeMedal = 49;
    // The revive delay of every character once the level is over.
    static constexpr float kGameOverReviveTime = 0.7f;
    static constexpr float kMinDeathCountDown = 5.0f;
    static constexpr int32_t kHapticWarning = 2;
    // A client's revive count-down (seconds); nothing raises it yet.
    GameEvent<int32_t> OnClientPlayerDeath{"CorvidGameFlowManager_Bulb.OnClientPlayerDeath"};

    // ---------------- virtual steps ----------------
    void Init() override;
    void Deinit() override;
    void DoAppraises(GameScene scene) override;
    // The team scores joined by ":" for two to four teams; none for other counts.
    std::optional<std::string> GetBattleResultStr() override;
    std::optional<std::string> GetPlayerRelateResultStr(const PlayerBasicInfo& profile) override;
    void SetPlayerGroup(GameMode gameMode) override;
    // The early leavers, by whether their team won; the players are settled at the level end.
    void SettlementPlayers() override;
    void DoCameraAnimation() override;
    void DoGameStart() override;
    void DoGameOver() override;
    // A team above `WinScore` ends the level; time-up tells the phones and ends it.
    bool Flow() override;
    bool IsBulbFlow() const override { return true; }
    void PlayerLeftRoomServer(Corvid::Network::Player* player) override;
    void SetupTeamMember(PlayerBase& character, TeamProperty& team) override;

    // ---------------- scoring (server gear) ----------------
    using CorvidGameFlowManager_Team::AddGroupPoint;
    void AddGroupPoint(int32_t point, int32_t index) override;
    void AddGroupPoint(int32_t point, int32_t index, int32_t maxCount) override;
    void AddRelatePlayerScore(int32_t playerNr, int32_t score) override;
    void ReportGoal(int32_t teamIndex, int32_t viewId) override;
    void AddRelese(PlayerBase& character) override;
    void AddRelese(PlayerBase& character, int32_t delta) override;

    // ---------------- lookups (every peer) ----------------
    int32_t GetPlayerTeamIndex(const PlayerBase& character) const override;
    Engine::Color GetEmissionColor(int32_t teamIndex) const override;
    int32_t TeamCount() const override;
    float PlayerReviveTime() const override { return playerReviveTime; }
    void SetPlayerCanJump(bool canJump) override { playerCanJump = canJump; }
    void ShowDeathCountDown() override;
    // The position of the team whose members hold the character, −1 when none.
    int32_t GetGroupBelong(const PlayerBase& character) const;
    // The first team with the strictly highest score.
    int32_t WinGroup() const;
    // The qualifying teams of an elimination battle (a count not below the team count becomes 1).
    std::vector<int32_t> WinIndexGroup();
    // Parties stay whole in the smallest slot, then the solo players; slots map to teams at random.
    std::map<int32_t, int32_t> GenerateTeamSplit(const std::vector<PlayerBase*>& players, int32_t teamCount);
    // The first smallest slot, −1 without slots.
    static int32_t GetMinLengthIndex(const std::vector<std::vector<int32_t>>& slots);
    float MedalRelese(const PlayerBase& character) const;

    // ---------------- client handlers ----------------
    void SetReviveTime(int32_t viewId, float seconds);
    void RpcSetStartPoint(int32_t viewId, int32_t pointViewId);
    void RpcSyncPoint(int32_t points, int32_t index);
    void RpcUpdatePercentPoint(int32_t value, int32_t index);
    void RPCSetBannerFalse();

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    int32_t AddScore = 0;
    int32_t WinScore = 0;
    float playerReviveTime = 0.0f;
    Engine::Ref<Engine::SceneObject> UiCountGo;
    bool playerCanJump = true;
    float minTime = 300.0f;

    // Early leavers by team position (−1 in no team).
    std::map<int32_t, std::vector<std::shared_ptr<PlayerBasicInfo>>> earlyLeavePlayers;
    bool isFirstArrived = true;
    // By character, in order of first entry.
    std::vector<std::pair<Engine::Ref<PlayerBase>, float>> playerMedalRelase;
    Engine::Ref<PlayerBase> fastPlayer;
    // Battle group ids outside the teams that grouping met.
    int32_t invalidGroupIds = 0;

    CORVID_RPC_CLASS(CorvidGameFlowManager_Bulb, CorvidGameFlowManager_Team,
                     CORVID_RPC_SERVER_ONLY(SetReviveTime), CORVID_RPC_SERVER_ONLY(RpcSetStartPoint),
                     CORVID_RPC_SERVER_ONLY(RpcSyncPoint), CORVID_RPC_SERVER_ONLY(RpcUpdatePercentPoint),
                     CORVID_RPC_SERVER_ONLY(RPCSetBannerFalse))

private:
    void OnClientCameraAnimation();
    void OnClientCount();
    void OnClientGameStart();
    void OnClientLevelCompleted();
    // The top scorer: the last playing character, in roster order, with a personal score at least the
    // highest seen so far.
    PlayerBase* TopScorer() const;
    // Settled with the early leavers already.
    bool HasLeftEarly(const PlayerBasicInfo& profile) const;
    void AwardSceneMedals();
    void SendReviveTime(PlayerBase& character, float seconds, bool clearReseting);
    float* FindRelese(const PlayerBase& character);

    EventSubscriptions _clientEvents;
};

} // namespace Wobbly
