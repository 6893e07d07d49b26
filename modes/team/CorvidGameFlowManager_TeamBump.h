#pragma once
// The team bumper arena: teams stand in the arena while waves of bulls push them off; a character that
// falls and reaches a save point is out, and its team loses a point (team points count the members
// still in the arena). The last team standing wins; in an elimination battle play stops as soon as few
// enough teams remain to fill the qualifying places. The result is settled at the deciding fall and the
// level ends one second later; no clock ends it. When the generator's last wave ends the level first,
// the teams are ranked by their points (ties to the lower index) and settled as at a deciding fall.
// A departure runs the same finish test as a fall. Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/modes/bump/BumpLinks.h"
#include "modes/team/CorvidGameFlowManager_Team.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Wobbly
{

class BumpperGenerator;

class CorvidGameFlowManager_TeamBump : public CorvidGameFlowManager_Team, public IBumpFlow
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_TeamBump";
    // The level ends this long after the deciding fall.
    static constexpr float kGameOverDelay = 1.0f;

    // ---------------- virtual steps ----------------
    // Server: the leaver is no longer in the arena; its team loses its point and the finish test runs.
    void PlayerLeftRoomServer(Corvid::Network::Player* player) override;
    std::optional<std::string> GetBattleResultStr() override { return std::nullopt; }
    // The recorded rank, else the number still in the arena plus one.
    std::optional<std::string> GetPlayerRelateResultStr(const PlayerBasicInfo& profile) override;
    // Nothing once decided; an undecided end settles the teams by their points.
    void SettlementPlayers() override;
    void DoGameStart() override;
    void DoGameOver() override;
    bool Flow() override { return _isGameOver; }

    // ---------------- the arena (server) ----------------
    // The character fell off and reached a save point.
    void PlayerEnterSavePoint(PlayerBase& character) override;
    void OnWaveEnd(int32_t wave) override;
    bool IsBumpFlow() const override { return false; }
    RespawnFlowKind FlowKind() const override { return RespawnFlowKind::TeamBump; }

    bool IsRemaining(const PlayerBase& character) const;
    size_t RemainingCount() const { return _playerRemain.size(); }
    std::optional<int32_t> RecordedRank(uint64_t uid) const;

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    Engine::Ref<BumpperGenerator> _bumpperGenerator;
    // The characters still in the arena, in the order of the team records.
    std::vector<Engine::Ref<PlayerBase>> _playerRemain;
    bool _isGameOver = false;
    bool NoNeedToExecute = false;
    int32_t _winnerIndex = -1;
    // The recorded rank by profile uid.
    std::unordered_map<uint64_t, int32_t> rankList;

    CORVID_RPC_CLASS(CorvidGameFlowManager_TeamBump, CorvidGameFlowManager_Team)

protected:
    bool WritesPearlLevelRecord() const override { return false; }

private:
    // Leaves the arena; false when it was not there.
    bool RemoveRemaining(const PlayerBase& character);
    // The finish test after someone left the arena; true when it decided the level.
    bool TryFinish();
    // Settles every member (winning teams' present members win, the others lose) and rates the
    // characters still in the arena.
    void Decide(const std::vector<int32_t>& winningTeams);
    void RateRank(PlayerBase& character, int32_t rank, int32_t recorded);
    Engine::Routine GameOverAfterDelay();
};

} // namespace Wobbly
