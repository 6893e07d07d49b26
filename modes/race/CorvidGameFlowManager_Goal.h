#pragma once
// The race to the goal: the level flow of every obstacle course. The characters start behind a barrier
// and run to the goal volume; the first `WinnerNum` through it qualify. The level ends as soon as that
// many have arrived or when the clock runs out; everyone still on the course then loses, furthest along
// the course (largest z) first. The battle server decides: the goal's arrival event settles each
// arrival, and the remote calls of the flow's view show it on the phones, where the local player stops
// and watches the others. Main thread only.
//
// `CorvidGameFlowManager_Fly`, `_SameFrequency` and `_WoodenMan` are races with one extra rule each.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Wobbly
{

class Goal;
class PlayerBase;

class CorvidGameFlowManager_Goal : public CorvidGameFlowManager
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_Goal";
    // Scenes 1 to 3: an arrival faster than medal 5's threshold earns it.
    static constexpr uint32_t kFastArrivalMedal = 5;
    static constexpr uint32_t kScene29ArrivalMedal = 44;
    static constexpr uint32_t kScene22ArrivalMedal = 42;
    // Scene 32: the character the red-light doll saw move furthest while frozen.
    static constexpr uint32_t kRedLightMedal = 47;
    // The intro puts the characters on their start points this long after it starts.
    static constexpr float kResetPositionDelay = 2.0f;
    // The sweating effect floats this high over the character.
    static constexpr float kSweatingHeight = 2.0f;
    // Haptic patterns.
    static constexpr int32_t kHapticSuccess = 1;
    static constexpr int32_t kHapticWarning = 2;
    static constexpr int32_t kHapticFailure = 3;

    ~CorvidGameFlowManager_Goal() override;

    // ---------------- virtual steps ----------------
    // The base's level start, the counts emptied and the subscriptions (every process).
    void Init() override;
    // Removes every subscription.
    void Deinit() override;
    // Server: a participant still racing who leaves is a loser, with its leaving time.
    void PlayerLeftRoom(Corvid::Network::Player* player) override;
    void DoAppraises(GameScene scene) override;
    // The rank of the participant: in Ending its place in the winners, then the losers; before, the
    // number of winners plus the characters still racing.
    std::optional<std::string> GetPlayerRelateResultStr(const PlayerBasicInfo& profile) override;
    void SetLevelScore() override {}
    void SetPlayerGroup(GameMode gameMode) override { (void)gameMode; }
    // The characters still racing become losers, furthest along the course first, ahead of the earlier
    // losers (late arrivals and leavers, the last settled first).
    void SettlementPlayers() override;
    void AccelerateAI() override;
    void DoCameraAnimation() override;
    void DoGameStart() override;
    void DoGameOver() override;
    // Over once `WinnerNum` characters have arrived; else the clock.
    bool Flow() override;
    bool IsGoalFlow() const override { return true; }

    // ---------------- the race (server) ----------------
    // The goal's arrival event.
    void OnGoalOnOnGoal(PlayerBase& character);
    // Records a finisher (isWin) or a leaver: its time, and a winner's place while places remain.
    void UpdateBattleSettlement(bool isWin, const std::shared_ptr<PlayerBasicInfo>& profile);
    // The sweating hint for every character still racing.
    void GenerateSweating();
    void RpcGenerateSweating(PlayerBase& character);

    // ---------------- client handlers ----------------
    void RpcOnPlayerGoalClient(int32_t viewId);
    void RpcGenerateSweatingClient(int32_t viewId);

    // The game-clock time at which the participant arrived or left; none while it races.
    std::optional<float> ReachGoalDuration(uint64_t uid) const;
    // The level's result, one line per participant in rank order (rank, name, human or bot, finish
    // time, grade). The process log carries the battle program's level result table instead.
    std::vector<std::string> ResultTable() const;

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    Engine::Ref<Goal> goal;
    Engine::Ref<Engine::SceneObject> startBorder;
    // Address of the sweating effect's template.
    std::string sweatingTemplate;
    // Characters still racing at which the sweating hint goes out.
    int32_t sweatingPlayerNum = 0;
    int32_t _winnerCount = 0;
    // Human winners, counted at the level's end for the event log.
    int32_t _realPlayerCount = 0;
    std::unordered_map<uint64_t, float> _reachGoalDuration;

    CORVID_RPC_CLASS(CorvidGameFlowManager_Goal, CorvidGameFlowManager, CORVID_RPC(RpcOnPlayerGoalClient),
                     CORVID_RPC(RpcGenerateSweatingClient))

protected:
    // Its character while the participant of that actor number races (state Playing).
    PlayerBase* RacingCharacter(int32_t actorNr) const;

private:
    void Subscribe();
    void Unsubscribe();
    // The client's intro handlers, each run once per level (for the local player).
    void OnClientCameraAnimation();
    void OnClientCount();
    void OnClientGameStart();
    void OnClientGameOver(const std::string& result);
    Engine::Routine ResetPosition();

    // The client intro events, each handled once per level.
    EventSubscriptions _clientEvents;
    uint64_t _goalSubscription = 0;
    // The goal the arrival handler is subscribed to.
    Engine::Ref<Goal> _subscribedGoal;
    // Participants that left while racing.
    std::unordered_set<uint64_t> _leavers;
};

} // namespace Wobbly
