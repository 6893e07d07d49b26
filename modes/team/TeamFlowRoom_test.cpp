// The team and team bump flows between a battle server and phones of the in-process harness: a hostile
// phone sends the flows' server calls and the character's team, colour, marker and position calls to
// everyone and to the server; the room refuses and counts every one, and the team points, the teams,
// the arena and the characters' groups, colours and positions stay as they were on every peer.
#include "modes/LevelFlowRoomTestSupport.h"
#include "modes/team/CorvidGameFlowManager_TeamBump.h"
#include "net/room/server/room/RoomRefusal.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidQuaternion;
using Corvid::Network::CorvidVector3;
using Corvid::Network::RpcTarget;
using Corvid::Network::Value;

constexpr int32_t kTeam = 3601;
constexpr int32_t kTeamBump = 3602;

class TeamFlowRoomTest : public LevelFlowRoomFixture
{
protected:
    void Build()
    {
        OnEveryPeer(
            []
            {
                AddFlow<CorvidGameFlowManager_Team>(kTeam, GameFlowType::Pearl);
                AddFlow<CorvidGameFlowManager_TeamBump>(kTeamBump, GameFlowType::Pearl);
            });
    }
};

TEST_F(TeamFlowRoomTest, AHostilePhonesTeamAndPositionCallsAreRefusedAndChangeNothingOnAnyPeer)
{
    StartRoom(2);
    Build();
    NetworkPeer* victim = phones[0];
    NetworkPeer* hostile = phones[1];
    const int32_t human = Human(victim);
    const int32_t own = Human(hostile);
    Steps(2);
    // The server's teams: the victim in team 1, the hostile phone's character in team 0, both in the arena.
    server->Run(
        [&]
        {
            for (const int32_t flowView : {kTeam, kTeamBump})
            {
                auto* flow = On<CorvidGameFlowManager_Team>(server, flowView);
                for (const auto& [view, team] : {std::pair{human, 1}, std::pair{own, 0}})
                {
                    auto* character = server->View(view)->GetSceneObject()->GetComponent<PlayerBase>();
                    flow->TeamMemberDic.push_back(
                        {Engine::Ref<PlayerBase>(character), nullptr, TeamMemberInfo(team, 0)});
                    flow->teamInfos[static_cast<size_t>(team)].teamPlayerList.emplace_back(character);
                    flow->teamInfos[static_cast<size_t>(team)].teamScore = 5 + team;
                }
            }
            auto* bump = On<CorvidGameFlowManager_TeamBump>(server, kTeamBump);
            for (const int32_t view : {human, own})
                bump->_playerRemain.emplace_back(
                    server->View(view)->GetSceneObject()->GetComponent<PlayerBase>());
        });
    auto snapshot = [&](NetworkPeer* peer)
    {
        std::vector<float> state;
        for (const int32_t flowView : {kTeam, kTeamBump})
        {
            auto* flow = On<CorvidGameFlowManager_Team>(peer, flowView);
            for (const TeamInfo& team : flow->teamInfos)
            {
                state.push_back(static_cast<float>(team.teamScore));
                state.push_back(static_cast<float>(team.teamPlayerList.size()));
            }
            for (const int32_t view : {human, own})
                state.push_back(static_cast<float>(flow->GetPlayerTeamIndex(
                    *peer->View(view)->GetSceneObject()->GetComponent<PlayerBase>())));
        }
        auto* bump = On<CorvidGameFlowManager_TeamBump>(peer, kTeamBump);
        state.push_back(static_cast<float>(bump->RemainingCount()));
        state.push_back(bump->NoNeedToExecute);
        for (const int32_t view : {human, own})
            AppendCharacterState(state, peer, view);
        return state;
    };
    const std::vector<NetworkPeer*> everyone{server, victim, hostile};
    const auto before = Snapshots(everyone, snapshot);
    const Value far = Value(CorvidVector3{0.0f, -500.0f, 0.0f});
    const Value turn = Value(CorvidQuaternion{0.0f, 1.0f, 0.0f, 0.0f});
    const std::vector<ForgedCall> calls = {
        {kTeam, "RpcSyncPointClient", ArgList({Value(99), Value(0)})},
        {kTeamBump, "RpcSyncPointClient", ArgList({Value(99), Value(1)})},
        {human, "TargetRpcSetPosition", ArgList({far, turn})},
        {human, "RpcGenerateGroupArrow", ArgList({Value(std::string("arrowsGroup0")), Value(5)})},
        {human, "RpcSetGroupID", ArgList({Value(0)})},
        {human, "RPCSetGroupId", ArgList({Value(0), Value(0)})},
        {human, "RpcSetBattleTeamId", ArgList({Value(0)})},
        {own, "TargetRpcSetPosition", ArgList({far, turn})},
        {own, "RpcSetGroupID", ArgList({Value(1)})},
    };
    ASSERT_NO_FATAL_FAILURE(ForgeRefused(hostile, calls, RpcTarget::Others));
    ExpectUnchanged(everyone, before, snapshot);
    ExpectNoneReached({server, victim});
}

} // namespace
} // namespace Wobbly::Testing
