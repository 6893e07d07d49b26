// The hunt and cannon-hunt flows between a battle server and phones of the in-process harness: a hostile
// phone sends the flows' server calls (catches, human counts, skin layers, ragdoll, the operator's
// setting) and the character's ghost light, ghost movement and attack-type calls to everyone and to the
// server, and claims a catch of a human out of reach. The room refuses and counts every server call;
// the sides, caught lists, colours, groups, lights and positions stay as they were on every peer.
#include "match/GameModeController.h"
#include "modes/LevelFlowRoomTestSupport.h"
#include "modes/team/CorvidGameFlowManager_CannonHunt_UnBalanceGroup.h"
#include "modes/team/CorvidGameFlowManager_Hunt.h"
#include "modes/team/HuntColorType.h"
#include "player/character/CharacterRendering.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::RpcTarget;
using Corvid::Network::Value;

// View ids of the two flows: the same number adds a flow on each peer, finds it again and
// addresses the forged calls to it.
constexpr int32_t kHunt = 3801;
constexpr int32_t kCannon = 3802;

class HuntFlowRoomTest : public LevelFlowRoomFixture
{
};

// Sets up the sides on the server, records the state of all three peers, sends the forged calls
// and compares. Refusal alone does not pass: the recorded values must match and the refusal count
// must be exact.
TEST_F(HuntFlowRoomTest, AHostilePhonesCatchSideAndLookCallsAreRefusedAndItsFarCatchChangesNothing)
{
    StartRoom(2);
    OnEveryPeer(
        []
        {
            AddFlow<CorvidGameFlowManager_Hunt>(kHunt, GameFlowType::Hunt);
            AddFlow<CorvidGameFlowManager_CannonHunt_UnBalanceGroup>(kCannon, GameFlowType::Hunt);
        });
    NetworkPeer* victim = phones[0];
    NetworkPeer* hostile = phones[1];
    const int32_t human = Human(victim);
    // The hostile phone's character, a ghost and an operator, stands 50 units from the human.
    const int32_t own = Human(hostile, {0.0f, 0.0f, 50.0f});
    Steps(2);
    // The side lists are filled directly, without the flows' own grouping, and on the server only.
    // The phones keep what their flows hold, so each peer is compared with its own earlier state
    // and not with another peer.
    server->Run(
        [&]
        {
            PlayerBase* runner = PlayerBase::FindByViewId(human);
            PlayerBase* ghost = PlayerBase::FindByViewId(own);
            auto* hunt = On<CorvidGameFlowManager_Hunt>(server, kHunt);
            hunt->humanGroup->teamPlayerList.emplace_back(runner);
            hunt->ghostGroup->teamPlayerList.emplace_back(ghost);
            auto* cannon = On<CorvidGameFlowManager_CannonHunt_UnBalanceGroup>(server, kCannon);
            cannon->twelvePeopleTeamGroup->teamPlayerList.emplace_back(runner);
            cannon->fourPeopleTeamGroup->teamPlayerList.emplace_back(ghost);
            runner->SetTeamColorType(PlayerBase::TeamColor::Black);
            ghost->SetTeamColorType(PlayerBase::TeamColor::White);
        });
    // One peer's state as a flat list of floats. The order of the pushes is fixed, so an index
    // means the same value in each list: 0 to 7 are the flows, then come seven values for each
    // character, 22 in all.
    auto snapshot = [&](NetworkPeer* peer)
    {
        std::vector<float> state;
        auto* hunt = On<CorvidGameFlowManager_Hunt>(peer, kHunt);
        auto* cannon = On<CorvidGameFlowManager_CannonHunt_UnBalanceGroup>(peer, kCannon);
        state.push_back(static_cast<float>(hunt->Humans().size()));
        state.push_back(static_cast<float>(hunt->Ghosts().size()));
        state.push_back(static_cast<float>(hunt->HumanCount()));
        state.push_back(static_cast<float>(hunt->observingStarts));
        state.push_back(static_cast<float>(cannon->TwelveCount()));
        state.push_back(static_cast<float>(cannon->FourMembers().size()));
        state.push_back(static_cast<float>(cannon->HumanCount()));
        const GameModeController* mode = hunt->ModeController();
        // -1 marks a missing mode controller, which a count of losers, 0 or more, can't equal.
        state.push_back(mode != nullptr ? static_cast<float>(mode->LosersInfo.size()) : -1.0f);
        for (const int32_t view : {human, own})
        {
            PlayerBase* character = peer->View(view)->GetSceneObject()->GetComponent<PlayerBase>();
            state.push_back(character->GetSceneObject()->ActiveSelf() ? 1.0f : 0.0f);
            state.push_back(static_cast<float>(character->GetGroupId()));
            state.push_back(static_cast<float>(character->TeamColorType()));
            state.push_back(character->GetComponent<PointLight>() != nullptr ? 1.0f : 0.0f);
            const Engine::Vector3 at = character->GetTransform()->Position();
            state.insert(state.end(), {at.x, at.y, at.z});
        }
        return state;
    };
    int heard = 0;
    EventSubscriptions listening;
    listening.Add(GameEventAdapter::OnUpdateHumanNum, [&heard](int32_t) { ++heard; });
    const std::vector<NetworkPeer*> everyone{server, victim, hostile};
    // Taken after the set-up and before the first forged call; any earlier, the set-up itself
    // would count as a change.
    const auto before = Snapshots(everyone, snapshot);
    const std::vector<ForgedCall> calls = {
        {kHunt, "RpcPlayerCaught", ArgList({Value(human)})},
        {kHunt, "RpcClientsUIUpdateHumanNum", ArgList({Value(0)})},
        {kHunt, "ChangeSkinMeshLayer", ArgList({Value(own), Value(0)})},
        {kHunt, "ChangeSkinMeshLayer", ArgList({Value(human), Value(1)})},
        {kHunt, "DisableRagdoll", ArgList({Value(own)})},
        {kCannon, "RpcPlayerCaught", ArgList({Value(human)})},
        {kCannon, "RpcClientsUIUpdateHumanNum", ArgList({Value(0)})},
        {kCannon, "FourPeopleTeamSetting", ArgList({Value(own)})},
        {own, "RpcAddPointLightToGhost",
         ArgList(
             {HuntColorType::ToValue(Engine::Color(0.0f, 1.0f, 0.0f, 1.0f)), Value(50.0f), Value(10.0f)})},
        {human, "RpcSetPlayerConfigStatus", ArgList({Value(0)})},
        {own, "RpcSetPlayerConfigStatus", ArgList({Value(5)})},
        {own, "TargetRpcSetAttackType", ArgList({Value(0)})},
        {own, "RPCSetGroupId", ArgList({Value(0), Value(0)})},
    };
    // Read before the sending starts. Each of the 13 calls has to be counted twice, so the
    // expected total is 26 above the present count, and the catch claim sent later must add
    // nothing to it.
    const uint64_t refused = RoomRefusedServerCalls() + 2 * calls.size();
    // A fatal failure inside a helper only leaves that helper; the macro is what ends the test
    // here.
    ASSERT_NO_FATAL_FAILURE(ForgeRefused(hostile, calls, RpcTarget::Others));
    // The claim of a catch: the phone's own catch attack, which the server tests itself.
    const std::vector<ForgedCall> claim = {
        {own, "CmdPushAttackCommand", ArgList({Value(std::string("CatchAttack"))})}};
    // Goes to the server alone, and no refusal is expected: what must stop this catch is the
    // server's own test of it, with the characters 50 units apart.
    SendForged(hostile, claim, RpcTarget::MasterClient);
    Settle();
    // Ten more steps give a wrongly accepted catch time to take effect; comparing at once could
    // miss it.
    Steps(10);
    ExpectUnchanged(everyone, before, snapshot);
    EXPECT_EQ(heard, 0) << "no peer heard a human count";
    EXPECT_EQ(RoomRefusedServerCalls(), refused) << "the catch attack is a phone's own call";
    ExpectNoneReached({server, victim});
}

// The counterpart of the refusals above: the same light call, sent by the server, has to reach
// both phones and build the light. Without it, the unchanged lights of the other test would prove
// little.
TEST_F(HuntFlowRoomTest, TheGhostLightsColourTravelsAsTheColourTypeToEveryPhone)
{
    StartRoom(2);
    OnEveryPeer([] { AddFlow<CorvidGameFlowManager_Hunt>(kHunt, GameFlowType::Hunt); });
    const int32_t ghost = Human(phones[1]);
    Steps(2);
    // Channels outside 0 to 1 and a very small one, so clamping or rounding on the way shows in
    // the exact comparisons below.
    const Engine::Color colour(0.5f, -2.0f, 1e-7f, 3.4e38f);
    server->Run(
        [&]
        {
            PlayerBase::FindByViewId(ghost)->ClientRpc(
                "RpcAddPointLightToGhost",
                ArgList({HuntColorType::ToValue(colour), Value(50.0f), Value(10.0f)}));
        });
    for (NetworkPeer* phone : phones)
    {
        PointLight* light = nullptr;
        // Delivery takes steps, so the component is looked up anew on each check. The fatal
        // assertion also guards the reads below, which would otherwise go through a null pointer
        // if no light came.
        ASSERT_TRUE(StepUntil(
            [&]
            {
                light = phone->View(ghost)->GetSceneObject()->GetComponent<PointLight>();
                return light != nullptr;
            }));
        EXPECT_EQ(light->color.r, colour.r);
        EXPECT_EQ(light->color.g, colour.g);
        EXPECT_EQ(light->color.b, colour.b);
        EXPECT_EQ(light->color.a, colour.a);
        EXPECT_EQ(light->intensity, 50.0f);
        EXPECT_EQ(light->range, 10.0f);
    }
}

} // namespace
} // namespace Wobbly::Testing
