// The survival, snow, guard and pearl flows between a battle server and phones of the in-process
// harness: a hostile phone sends every server call of these flows to everyone and the server, and a
// pearl delivery on another player's character; the room and the receivers refuse and count them, and
// nothing the flows keep (losers, score, guards and attackers, respawn points, visibility) changes on
// any peer.
#include "modes/LevelFlowRoomTestSupport.h"
#include "modes/race/CorvidGameFlowManager_Guard.h"
#include "modes/race/CorvidGameFlowManager_Snow.h"
#include "modes/race/CorvidGameFlowManager_Survive.h"
#include "modes/race/GameFlowManager_Pearl.h"
#include "net/room/server/room/RoomRefusal.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::RpcTarget;
using Corvid::Network::Value;

constexpr int32_t kSurvive = 3301;
constexpr int32_t kSnow = 3302;
constexpr int32_t kGuard = 3303;
constexpr int32_t kPearl = 3304;

class LevelFlowRoomTest : public LevelFlowRoomFixture
{
protected:
    void Build()
    {
        OnEveryPeer(
            []
            {
                AddFlow<CorvidGameFlowManager_Survive>(kSurvive, GameFlowType::Survive);
                AddFlow<CorvidGameFlowManager_Snow>(kSnow, GameFlowType::Snow);
                AddFlow<CorvidGameFlowManager_Guard>(kGuard, GameFlowType::Guard);
                AddFlow<GameFlowManager_Pearl>(kPearl, GameFlowType::Pearl);
            });
    }
};

TEST_F(LevelFlowRoomTest, AHostilePhonesFlowCallsAreRefusedAndChangeNothingOnAnyPeer)
{
    StartRoom(2);
    Build();
    NetworkPeer* victim = phones[0];
    NetworkPeer* hostile = phones[1];
    const int32_t human = Human(victim);
    const int32_t own = Human(hostile);
    Steps(2);
    // The server's split: the victim guards.
    server->Run(
        [&]
        { On<CorvidGameFlowManager_Guard>(server, kGuard)->guardList.emplace_back(server->View(human)); });
    auto snapshot = [&](NetworkPeer* peer)
    {
        std::vector<float> state;
        auto* survive = On<CorvidGameFlowManager_Survive>(peer, kSurvive);
        state.push_back(static_cast<float>(survive->_loserCount));
        state.push_back(static_cast<float>(survive->_survivalDuration.size()));
        state.push_back(survive->LocalPlayerDead);
        auto* snow = On<CorvidGameFlowManager_Snow>(peer, kSnow);
        state.push_back(static_cast<float>(snow->Score));
        state.push_back(static_cast<float>(snow->winnersInfo.size() + snow->losersInfo.size()));
        auto* guard = On<CorvidGameFlowManager_Guard>(peer, kGuard);
        state.push_back(static_cast<float>(guard->guardList.size()));
        state.push_back(static_cast<float>(guard->offendList.size()));
        auto* pearl = On<GameFlowManager_Pearl>(peer, kPearl);
        state.push_back(static_cast<float>(pearl->deliveryWarnings));
        for (int32_t view : {human, own})
            state.push_back(peer->View(view)->GetSceneObject()->ActiveSelf());
        return state;
    };
    const std::vector<NetworkPeer*> everyone{server, victim, hostile};
    const auto before = Snapshots(everyone, snapshot);
    const std::vector<ForgedCall> calls = {
        {kSurvive, "RpcOnPlayerKilledClient", ArgList({Value(human)})},
        {kSurvive, "RpcSetCamera", ArgList({Value(human)})},
        {kSurvive, "RpcSetPlayerActive", ArgList({Value(false), Value(human)})},
        {kSnow, "RpcSyncPointClient", ArgList({Value(10)})},
        {kSnow, "RpcPlayerInfoClient", ArgList({Value(true), Value(std::string("me")), Value(1)})},
        {kGuard, "RpcClientsUIUpdateHumanNum", ArgList({Value(0)})},
        {kGuard, "RpcSetPlayerSavePoint", ArgList({Value(human), Value(false), Value(99)})},
        {kGuard, "RpcOnPlayerKilled", ArgList({Value(human), Value(true)})},
    };
    Corvid::Network::Server::ForwardManager* plugin = harness->RoomPlugin();
    ASSERT_NE(plugin, nullptr);
    const auto unregistered = [plugin]
    { return plugin->RefusalCount(Corvid::Network::Server::RoomRefusal::UnregisteredCall); };
    const auto strays = unregistered();
    const uint64_t refused = RoomRefusedServerCalls() + 2 * calls.size();
    SendForged(hostile, calls, RpcTarget::Others);
    // A pearl delivery on the victim's character, for the victim.
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    hostile->Run(
        [&]
        {
            hostile->View(human)->RPC("CmdAccountPlayerPearl", RpcTarget::MasterClient,
                                      ArgList({Value(victim->ActorNumber()), Value(1)}));
        });
    NetworkBehaviorAdapter::RuntimeType = serverRole;
    ASSERT_NO_FATAL_FAILURE(AwaitRoomRefusals(refused));
    // The delivery is no remote call: the room refuses it as a call of no registered method.
    ASSERT_TRUE(StepUntil([&] { return unregistered() == strays + 1; }))
        << "the delivery on another's character refused and counted by the room";
    Settle();
    ExpectUnchanged(everyone, before, snapshot);
    ExpectNoneReached({server, victim});
    // The delivery for another player sent by the server itself is refused by the flow as well.
    server->Run(
        [&]
        {
            auto* pearl = On<GameFlowManager_Pearl>(server, kPearl);
            pearl->AccountPlayerPearl(victim->ActorNumber(), 1);
            EXPECT_EQ(pearl->deliveryWarnings, 0);
        });
}

} // namespace
} // namespace Wobbly::Testing
