// The ball flow between a battle server and phones of the in-process harness: a hostile phone sends the
// flow's server calls and the characters' team and position calls to everyone and to the server; the room
// refuses and counts them, and the team scores, the ball count and the characters stay as they were on
// every peer, nor does another peer hear a goal.
#include "modes/LevelFlowRoomTestSupport.h"
#include "modes/field/CorvidGameFlowManager_Ball.h"
#include "net/room/wire/CorvidVector.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidQuaternion;
using Corvid::Network::CorvidVector3;
using Corvid::Network::RpcTarget;
using Corvid::Network::Value;

constexpr int32_t kBall = 3711;

using Ball = CorvidGameFlowManager_Ball;

class BallFlowRoomTest : public LevelFlowRoomFixture
{
};

TEST_F(BallFlowRoomTest, AHostilePhonesGoalAndEndCallsAreRefusedAndChangeNoScore)
{
    StartRoom(2);
    OnEveryPeer([] { AddFlow<Ball>(kBall, GameFlowType::Ball); });
    NetworkPeer* victim = phones[0];
    NetworkPeer* hostile = phones[1];
    const int32_t human = Human(victim, {3, 0, 4});
    const int32_t own = Human(hostile, {-5, 0, 2});
    Steps(2);
    server->Run(
        [&]
        {
            auto* flow = On<Ball>(server, kBall);
            for (const auto& [view, team] : {std::pair{human, 1}, std::pair{own, 0}})
            {
                auto* character = server->View(view)->GetSceneObject()->GetComponent<PlayerBase>();
                flow->TeamMemberDic.push_back(
                    {Engine::Ref<PlayerBase>(character), nullptr, TeamMemberInfo(team, 0)});
                flow->teamInfos[static_cast<size_t>(team)].teamPlayerList.emplace_back(character);
                flow->teamInfos[static_cast<size_t>(team)].teamScore = 5 + team;
            }
            flow->AddMediumBallCount(2);
        });
    int heard = 0;
    const auto sync = GameEventAdapter::OnClientSyncPoint.Add([&](int32_t, int32_t) { ++heard; });
    auto snapshot = [&](NetworkPeer* peer)
    {
        std::vector<float> state;
        auto* flow = On<Ball>(peer, kBall);
        for (int32_t g = 0; g < Ball::kBallTeams; ++g)
            state.push_back(static_cast<float>(flow->TeamPoints(g)));
        state.push_back(static_cast<float>(flow->MediumBallCount()));
        state.push_back(flow->WaitingToEmit());
        state.push_back(flow->NewBallEmitted());
        for (const int32_t view : {human, own})
            AppendCharacterState(state, peer, view);
        return state;
    };
    const std::vector<NetworkPeer*> everyone{server, victim, hostile};
    const auto before = Snapshots(everyone, snapshot);
    const Value moved = ArgList({Value(CorvidVector3{0, -50, 0}), Value(CorvidQuaternion{0, 0, 0, 1})});
    const std::vector<ForgedCall> calls = {
        {kBall, "RpcSyncPoint", ArgList({Value(std::string("12")), Value(50), Value(0)})},
        {kBall, "GameOver", ArgList({})},
        {kBall, "RpcSetStartPoint", ArgList({Value(own), Value(human)})},
        {kBall, "RpcSyncPointClient", ArgList({Value(99), Value(1)})},
        {human, "TargetRpcSetPosition", moved},
        {own, "TargetRpcSetPosition", moved},
        {own, "RpcGenerateGroupArrow", ArgList({Value(std::string("arrowsGroup1")), Value(2)})},
    };
    const uint64_t refused = RoomRefusedServerCalls() + 2 * calls.size();
    SendForged(hostile, calls, RpcTarget::All);
    // A call to All runs at once on the sender's own copy, the hostile phone's own business.
    heard = 0;
    ASSERT_NO_FATAL_FAILURE(AwaitRoomRefusals(refused));
    ExpectUnchanged(everyone, before, snapshot);
    ExpectNoneReached({server, victim}, "none reached another peer's receiver");
    EXPECT_EQ(heard, 0) << "no other peer heard a goal";
    GameEventAdapter::OnClientSyncPoint.Remove(sync);
}

} // namespace
} // namespace Wobbly::Testing
