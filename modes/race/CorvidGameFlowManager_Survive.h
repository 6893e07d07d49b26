#pragma once
// The survival levels: the characters must stay alive while level gear takes them out one by one (the
// chasing monster and its triggers, the pass-the-bomb creator of level 24). Each one taken out is a
// loser with the game-clock time it went out at; the level ends when only the qualifying number is left,
// when the gear declares it over, or when the clock runs out, and then everyone still playing wins,
// furthest along the course (largest z) first. The battle server decides: only server gear reports,
// and the remote calls of the flow's view show it on the phones. Main thread only.
//
// `CorvidGameFlowManager_9` is the survival flow of level 9 with its own follow-camera distance.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/modes/SurviveFlowLinks.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace Wobbly
{

class Monster;
class PlayerBase;

class CorvidGameFlowManager_Survive : public CorvidGameFlowManager, public ISurviveFlow
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_Survive";
    // Survivors' medals of scenes 9, 15 and 19.
    static constexpr uint32_t kScene9SurviveMedal = 18;
    static constexpr uint32_t kScene15SurviveMedal = 25;
    static constexpr uint32_t kScene19SurviveMedal = 28;
    static constexpr float kResetPositionDelay = 2.0f;

    // Gives a bot an empty list of path points; the bots' layer, above, installs it when its path-point
    // manager exists.
    static inline std::function<void(PlayerBase& bot)> ClearBotPathPoints;

    ~CorvidGameFlowManager_Survive() override;

    // ---------------- virtual steps ----------------
    // Server: a participant still playing who leaves is a loser and counts toward the quota.
    void PlayerLeftRoom(Corvid::Network::Player* player) override;
    // Hides the monster, the intro subscriptions, then the base's level start (every process).
    void Init() override;
    void Deinit() override;
    // Scene 19 only: each participant's survival grade.
    void DoAppraises(GameScene scene) override;
    void SetLevelScore() override {}
    void SetPlayerGroup(GameMode gameMode) override { (void)gameMode; }
    void SettlementPlayers() override {}
    void DoCameraAnimation() override;
    void DoGameStart() override;
    void DoGameOver() override;
    // Over when the winners fill the roster, the quota is reached or the gear declared it; else the clock.
    bool Flow() override;

    // ---------------- ISurviveFlow (server gear) ----------------
    void KillPlayer(PlayerBase& character) override;
    void KillPlayerData(PlayerBase& character) override;
    void KillPlayerModel(PlayerBase& character) override;
    void GameSet() override { isGameOver = true; }

    // Records a loser (isWin false) or a winner, with its leaving time.
    void UpdateBattleSettlement(bool isWin, const std::shared_ptr<PlayerBasicInfo>& profile);
    // How many more may go out before the level ends.
    int32_t Quota() const;
    // The game-clock time at which the participant went out; none while it plays.
    std::optional<float> SurvivalDuration(uint64_t uid) const;

    // ---------------- client handlers ----------------
    void RpcOnPlayerKilledClient(int32_t viewId);
    void RpcSetCamera(int32_t viewId);
    void RpcSetPlayerActive(bool active, int32_t viewId);

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    Engine::Ref<Engine::SceneObject> startBorder;
    Engine::Ref<Monster> monster;
    bool isGameOver = false;
    int32_t _loserCount = 0;
    bool LocalPlayerDead = false;
    std::unordered_map<uint64_t, float> _survivalDuration;

    CORVID_RPC_CLASS(CorvidGameFlowManager_Survive, CorvidGameFlowManager,
                     CORVID_RPC(RpcOnPlayerKilledClient), CORVID_RPC_SERVER_ONLY(RpcSetCamera),
                     CORVID_RPC_SERVER_ONLY(RpcSetPlayerActive))

protected:
    bool Reportable(PlayerBase& character) const;

private:
    void Subscribe();
    void Unsubscribe();
    void OnClientCameraAnimation();
    void OnClientCount();
    void OnClientGameStart();
    void ShowMonster(bool show);
    Engine::Routine ResetPosition();

    // The client intro events, each handled once per level.
    EventSubscriptions _clientEvents;
    // Profiles settled (lost or left), so that the level end makes none of them a winner as well.
    std::unordered_set<uint64_t> _settled;
    std::unordered_set<uint64_t> _leavers;
};

class CorvidGameFlowManager_9 : public CorvidGameFlowManager_Survive
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_9";

    ~CorvidGameFlowManager_9() override;

    void Init() override;
    void Deinit() override;
    // The follow camera back to its own distance, then the base's watching.
    void StartObserving() override;
    bool IsLevel9Flow() const override { return true; }

    void Fields(Engine::FieldVisitor& f);

    float cameraRadius = 20.0f;
    float cameraHeight = 20.0f;

    CORVID_RPC_CLASS(CorvidGameFlowManager_9, CorvidGameFlowManager_Survive)

private:
    void OnCount();
    void OnLevelCompleted();
    void RestoreCamera();

    GameEvent<>::Subscription _count = 0;
    GameEvent<const std::string&>::Subscription _levelCompleted = 0;
};

} // namespace Wobbly
