// The bump flow between a battle server and phones of the in-process harness: a hostile phone sends the
// flow's server calls and the characters' position calls to everyone and to the server; the room refuses
// and counts them, and neither the arena the server keeps nor any character's position changes, nor does
// any peer raise the flow's events.
#include "modes/LevelFlowRoomTestSupport.h"
#include "modes/race/CorvidGameFlowManager_Bump.h"
#include "net/room/server/room/RoomRefusal.h"
#include "net/room/wire/CorvidVector.h"
#include "player/roster/PlayerBasicInfo.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidQuaternion;
using Corvid::Network::CorvidVector3;
using Corvid::Network::RpcTarget;
using Corvid::Network::Value;

constexpr int32_t kBump = 3308;

class BumpFlowRoomTest : public LevelFlowRoomFixture
{
protected:
    void Build()
    {
        OnEveryPeer([] { AddFlow<CorvidGameFlowManager_Bump>(kBump, GameFlowType::Survive); });
    }
};

TEST_F(BumpFlowRoomTest, AHostilePhonesFlowAndPositionCallsAreRefusedAndChangeNothing)
{
    StartRoom(2);
    Build();
    NetworkPeer* victim = phones[0];
    NetworkPeer* hostile = phones[1];
    const int32_t human = Human(victim, {3, 0, 4});
    const int32_t own = Human(hostile, {-5, 0, 2});
    Steps(2);
    // The server's arena: both in it, nothing decided.
    server->Run(
        [&]
        {
            auto* flow = On<CorvidGameFlowManager_Bump>(server, kBump);
            std::vector<CorvidGameFlowManager_Bump::Remain> remain;
            for (uint64_t uid : {11u, 12u})
            {
                auto profile = std::make_shared<PlayerBasicInfo>();
                profile->UID = uid;
                remain.push_back({profile, true});
                flow->_remainList.push_back(profile);
            }
            flow->_playerRemain = std::move(remain);
            flow->_remainPlayerCount = 2;
        });
    int raised = 0;
    const auto humanNum = GameEventAdapter::OnUpdateHumanNum.Add([&](int32_t) { ++raised; });
    const auto finish = GameEventAdapter::OnClientPlayerFinish.Add([&](bool, bool) { ++raised; });
    auto snapshot = [&](NetworkPeer* peer)
    {
        std::vector<float> state;
        auto* flow = On<CorvidGameFlowManager_Bump>(peer, kBump);
        state.push_back(flow->_isGameOver);
        state.push_back(static_cast<float>(flow->_remainPlayerCount));
        state.push_back(static_cast<float>(flow->_remainList.size()));
        if (flow->_playerRemain)
            for (const auto& entry : *flow->_playerRemain)
                state.push_back(entry.inArena);
        for (int32_t view : {human, own})
        {
            const Engine::Vector3 at = peer->View(view)->GetTransform()->Position();
            state.insert(state.end(), {at.x, at.y, at.z});
        }
        return state;
    };
    const std::vector<NetworkPeer*> everyone{server, victim, hostile};
    const auto before = Snapshots(everyone, snapshot);
    const Value moved = ArgList({Value(CorvidVector3{0, -50, 0}), Value(CorvidQuaternion{0, 0, 0, 1})});
    const std::vector<ForgedCall> calls = {
        {kBump, "RpcUpdatePlayerCount", ArgList({})},
        {kBump, "PlayerFinish", ArgList({Value(human)})},
        {kBump, "RpcSetPlayerSavePointClient", ArgList({Value(human), Value(3)})},
        {human, "TargetRpcSetPosition", moved},
        {own, "TargetRpcSetPosition", moved},
    };
    const uint64_t refused = RoomRefusedServerCalls() + 2 * calls.size();
    SendForged(hostile, calls, RpcTarget::All);
    // A call to All runs at once on the sender's own copy, the hostile phone's own business.
    raised = 0;
    ASSERT_NO_FATAL_FAILURE(AwaitRoomRefusals(refused));
    ExpectUnchanged(everyone, before, snapshot);
    ExpectNoneReached({server, victim}, "none reached another peer's receiver");
    EXPECT_EQ(raised, 0) << "no other peer raised the flow's events";
    GameEventAdapter::OnUpdateHumanNum.Remove(humanNum);
    GameEventAdapter::OnClientPlayerFinish.Remove(finish);
}

} // namespace
} // namespace Wobbly::Testing
