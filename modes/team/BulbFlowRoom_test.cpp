// The bulb flow between a battle server and phones of the in-process harness: a hostile phone sends the
// flow's server calls to everyone and to the server; the room refuses and counts every one, and the team
// scores, the characters' revive times and start points stay as they were on every peer, and no peer
// hears a point change or shows the end banner.
#include "modes/LevelFlowRoomTestSupport.h"
#include "modes/team/CorvidGameFlowManager_Bulb.h"
#include "player/respawn/PlayerResetBehaviour.h"
#include "player/respawn/SavePoint.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetworkView;
using Corvid::Network::RpcTarget;
using Corvid::Network::Value;

// Both ids are the same on every peer, because a call names its target by view id.
constexpr int32_t kBulb = 3701;
constexpr int32_t kStartPoint = 3702;

// Counts calls of whatever kind, since the test only needs to know that there were none.
class RecordingBulbPresentation : public IBulbPresentation
{
public:
    void SetJumpAndAttackButtons(bool enabled) override { (void)enabled, ++calls; }
    void FollowLocalCharacter() override { ++calls; }
    void ShowLevelTimer() override { ++calls; }
    int calls = 0;
};

class BulbFlowRoomTest : public LevelFlowRoomFixture
{
};

TEST_F(BulbFlowRoomTest, AHostilePhonesScoreReviveAndStartPointCallsAreRefusedAndChangeNothing)
{
    StartRoom(2);
    // The flow and the start point exist on each peer before the attack, so a call that got
    // through would find its targets and leave a trace.
    OnEveryPeer(
        []
        {
            AddFlow<CorvidGameFlowManager_Bulb>(kBulb, GameFlowType::Bulb);
            Engine::SceneObject* point = Engine::SceneObject::Create("StartPoint");
            point->AddComponent<CorvidNetworkView>()->SetViewID(kStartPoint);
            point->AddComponent<SavePoint>();
        });
    NetworkPeer* victim = phones[0];
    NetworkPeer* hostile = phones[1];
    const int32_t human = Human(victim);
    const int32_t own = Human(hostile);
    OnEveryPeer(
        [&]
        {
            for (const int32_t view : {human, own})
            {
                auto* reset =
                    PlayerBase::FindByViewId(view)->GetSceneObject()->AddComponent<PlayerResetBehaviour>();
                // Not zero, so that a forged revive time of 0 would show in the snapshot.
                reset->resetDelay = 3.0f;
            }
        });
    Steps(2);
    server->Run(
        [&]
        {
            auto* flow = On<CorvidGameFlowManager_Bulb>(server, kBulb);
            // Scores 5, 6, 7 and 8 are set on the server alone. Peers may differ from each other,
            // as each is compared with its own earlier state.
            for (int32_t g = 0; g < 4; ++g)
                flow->teamInfos[static_cast<size_t>(g)].teamScore = 5 + g;
        });
    RecordingBulbPresentation presentation;
    // Held by bare pointer while it lives on this stack, so it is cleared at the end of the test.
    IBulbPresentation::SetCurrent(&presentation);
    int heard = 0;
    EventSubscriptions listening;
    listening.Add(GameEventAdapter::OnClientSyncPoint, [&heard](int32_t, int32_t) { ++heard; });
    // Flattens all watched state into one list of floats: the team scores first, then for each of
    // the two characters its delay, whether it is respawning and whether it has a save point.
    auto snapshot = [&](NetworkPeer* peer)
    {
        std::vector<float> state;
        auto* flow = On<CorvidGameFlowManager_Bulb>(peer, kBulb);
        for (const TeamInfo& team : flow->teamInfos)
            state.push_back(static_cast<float>(team.teamScore));
        for (const int32_t view : {human, own})
        {
            auto* reset = peer->View(view)->GetSceneObject()->GetComponent<ResetBehaviourBase>();
            state.push_back(reset->resetDelay);
            state.push_back(reset->IsReseting() ? 1.0f : 0.0f);
            state.push_back(reset->CurrentSavePoint() != nullptr ? 1.0f : 0.0f);
        }
        return state;
    };
    const std::vector<NetworkPeer*> everyone{server, victim, hostile};
    // Taken after all the setup and before the first forged call; a later setup step would look
    // like a change.
    const auto before = Snapshots(everyone, snapshot);
    // Revive and start point calls aim at the victim's character and also at the sender's own,
    // since owning a character gives no right to make the server's calls.
    const std::vector<ForgedCall> calls = {
        {kBulb, "RpcSyncPoint", ArgList({Value(99), Value(0)})},
        {kBulb, "RpcUpdatePercentPoint", ArgList({Value(100), Value(1)})},
        {kBulb, "RPCSetBannerFalse", ArgList({})},
        {kBulb, "SetReviveTime", ArgList({Value(human), Value(0.0f)})},
        {kBulb, "SetReviveTime", ArgList({Value(own), Value(0.0f)})},
        {kBulb, "RpcSetStartPoint", ArgList({Value(human), Value(kStartPoint)})},
        {kBulb, "RpcSetStartPoint", ArgList({Value(own), Value(kStartPoint)})},
    };
    // A fatal failure inside a helper ends only the helper, so this wrapper is needed to stop the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(ForgeRefused(hostile, calls, RpcTarget::Others));
    ExpectUnchanged(everyone, before, snapshot);
    EXPECT_EQ(heard, 0) << "no peer heard a point change";
    EXPECT_EQ(presentation.calls, 0) << "no peer showed the end banner";
    // Asks the two peers the calls were aimed at; the sender is left out.
    ExpectNoneReached({server, victim});
    IBulbPresentation::SetCurrent(nullptr);
}

} // namespace
} // namespace Wobbly::Testing
