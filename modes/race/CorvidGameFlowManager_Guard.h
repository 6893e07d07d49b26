#pragma once
// The guard level: the characters are split at random into guards and attackers. Four goals stand on
// the field, each bound to one guard; an attacker that reaches a goal is through (a winner) and takes
// the goal's guard out with it, a guard entering a goal is out. The attackers' side wins when no guard
// is left; when the clock runs out with a guard left, the guards' side wins. The battle server decides:
// guards go out only through the server's goal volumes, and the flow's calls show it on the phones.
// Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvid::Network
{
class CorvidNetworkView;
}

namespace Wobbly
{

class GoalKillCorvid;
class PlayerBase;
class SavePointGroup;

class CorvidGameFlowManager_Guard : public CorvidGameFlowManager
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_Guard";
    // Goal k is bound to guard kGoalGuard[k].
    static constexpr int32_t kGoalGuard[4] = {3, 1, 0, 2};
    static constexpr float kResetPositionDelay = 2.0f;

    ~CorvidGameFlowManager_Guard() override;

    // ---------------- virtual steps ----------------
    // Server: a leaving attacker is a winner, a leaving guard a loser (no count is sent).
    void PlayerLeftRoom(Corvid::Network::Player* player) override;
    void Init() override;
    void Deinit() override;
    void SetLevelScore() override {}
    void SetPlayerGroup(GameMode gameMode) override { (void)gameMode; }
    void SettlementPlayers() override {}
    void DoCameraAnimation() override;
    void DoCount() override;
    void DoGameStart() override;
    void DoGameOver() override;
    // Server: over once no guard is left; else the clock. False elsewhere.
    bool Flow() override;

    // ---------------- the split and the goals (server) ----------------
    // Splits the playing characters into guards and attackers, places them and binds the goals.
    virtual void Group();
    // Out (a guard, or an attacker: through) while Gaming and the view's character plays.
    void KillPlayer(Corvid::Network::CorvidNetworkView* view);
    // The character's respawn point: point `index` of the guards' or the attackers' group.
    void SetPlayerSavePoint(PlayerBase* character, bool guard, int32_t index);
    void UpdateBattleSettlement(bool isWin, const std::shared_ptr<PlayerBasicInfo>& profile);
    void OnGoal(int32_t goalIndex, PlayerBase& character);
    bool IsGuard(const Corvid::Network::CorvidNetworkView* view) const;
    bool IsAttacker(const Corvid::Network::CorvidNetworkView* view) const;

    // ---------------- client handlers ----------------
    void RpcClientsUIUpdateHumanNum(int32_t guards);
    void RpcSetPlayerSavePoint(int32_t viewId, bool guard, int32_t index);
    void RpcOnPlayerKilled(int32_t viewId, bool through);

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    Engine::Ref<Engine::SceneObject> startBorder;
    Engine::Ref<SavePointGroup> guardSaveGroup;
    Engine::Ref<SavePointGroup> offendSaveGroup;
    std::vector<Engine::Ref<GoalKillCorvid>> goals;
    std::vector<Engine::Ref<Corvid::Network::CorvidNetworkView>> guardList;
    std::vector<Engine::Ref<Corvid::Network::CorvidNetworkView>> offendList;
    GameEvent<Corvid::Network::CorvidNetworkView*> onClientPlayerKilled{
        "CorvidGameFlowManager_Guard.onClientPlayerKilled"};

    CORVID_RPC_CLASS(CorvidGameFlowManager_Guard, CorvidGameFlowManager,
                     CORVID_RPC_SERVER_ONLY(RpcClientsUIUpdateHumanNum),
                     CORVID_RPC_SERVER_ONLY(RpcSetPlayerSavePoint), CORVID_RPC_SERVER_ONLY(RpcOnPlayerKilled))

private:
    void Subscribe();
    void Unsubscribe();
    void UnsubscribeGoals();
    void OnClientCameraAnimation();
    void OnClientCount();
    void OnClientGameStart();
    Engine::Routine ResetBots();
    static bool Remove(std::vector<Engine::Ref<Corvid::Network::CorvidNetworkView>>& list,
                       const Corvid::Network::CorvidNetworkView* view);

    // The client intro events, each handled once per level.
    EventSubscriptions _clientEvents;
    struct GoalSubscription
    {
        Engine::Ref<GoalKillCorvid> goal;
        uint64_t id = 0;
    };
    std::vector<GoalSubscription> _goalSubscriptions;
};

} // namespace Wobbly
