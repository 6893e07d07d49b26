#pragma once
// The bumper arena: waves of charging bulls push the characters off a platform, and one that lands in a
// save-point volume around the arena is out (a loser). There is no game clock: the level is decided when
// no more than `WinnerNum` characters are left in the arena, and those win (in an elimination battle all
// of them; in any other battle the first of them, the others lose ahead of the fallen). When the bull
// generator ends the level after its last wave undecided, the characters still in the arena are settled
// in the same way. The battle server decides: the characters' reset behaviour reports each fall there,
// and the remote calls of the flow's view show it on the phones. Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/modes/bump/BumpLinks.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Wobbly
{

class BumpperGenerator;
class PlayerBase;

class CorvidGameFlowManager_Bump : public CorvidGameFlowManager, public IBumpFlow
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_Bump";
    static constexpr float kResetPositionDelay = 2.0f;

    using Profile = std::shared_ptr<PlayerBasicInfo>;
    // One participant of the arena, in the order it was entered.
    struct Remain
    {
        Profile profile;
        bool inArena = true;
    };

    ~CorvidGameFlowManager_Bump() override;

    // ---------------- virtual steps ----------------
    // Server: the leaver's character is out of the arena (no loser); the finish test runs.
    void PlayerLeftRoomServer(Corvid::Network::Player* player) override;
    // The base's level start and the subscriptions (every process).
    void Init() override;
    void Deinit() override;
    void SetLevelScore() override {}
    void SetPlayerGroup(GameMode gameMode) override { (void)gameMode; }
    // An undecided end (the generator's last wave) settles the characters still in the arena as a
    // decision would; a decided level adds nothing.
    void SettlementPlayers() override;
    void DoCameraAnimation() override;
    void DoGameStart() override;
    void DoGameOver() override;
    // Over once decided; there is no clock.
    bool Flow() override { return _isGameOver; }

    // ---------------- reports of the server ----------------
    RespawnFlowKind FlowKind() const override { return RespawnFlowKind::Bump; }
    // The character fell off the arena into a save-point volume.
    void PlayerEnterSavePoint(PlayerBase& character) override;
    void OnWaveEnd(int32_t wave) override;
    bool IsBumpFlow() const override { return true; }

    // True while the participant is in the arena: entered at the start of play (or joined later) and not
    // fallen or gone.
    bool InArena(uint64_t uid) const;
    const std::vector<Profile>& RemainList() const { return _remainList; }
    bool Decided() const { return _isGameOver; }

    // ---------------- client handlers ----------------
    void RpcUpdatePlayerCount();
    void PlayerFinish(int32_t viewId);

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    Engine::Ref<BumpperGenerator> BG;
    Engine::Ref<Engine::SceneObject> startBorder;
    // Absent before the start of play.
    std::optional<std::vector<Remain>> _playerRemain;
    bool _isGameOver = false;
    // The count of participants in the arena last sent to the phones.
    int32_t _remainPlayerCount = 0;
    std::vector<Profile> _remainList;

    CORVID_RPC_CLASS(CorvidGameFlowManager_Bump, CorvidGameFlowManager,
                     CORVID_RPC_SERVER_ONLY(RpcUpdatePlayerCount), CORVID_RPC_SERVER_ONLY(PlayerFinish))

private:
    Remain* Find(uint64_t uid);
    // The participants in the arena, in the order they were entered.
    void RebuildRemainList();
    // `_remainList` rebuilt; when few enough remain the level is decided and they are settled.
    void FinishTest();
    void SettleRemaining();
    // The playing characters still in the arena.
    std::vector<PlayerBase*> ArenaCharacters() const;
    void OnServerGameStart();
    void Subscribe();
    void Unsubscribe();
    void OnClientCameraAnimation();
    void OnClientCount();
    void OnClientGameStart();
    Engine::Routine ResetPosition();

    // The server's game start and the client intro events, each handled once per level.
    EventSubscriptions _levelEvents;
};

} // namespace Wobbly
