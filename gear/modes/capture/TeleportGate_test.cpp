// Teleport gates: only while the level plays, a team gate for its own team, the score under the bulb
// flow once per passage, the reset half a second later and the client's save-group call for humans.
#include "gear/modes/capture/CaptureTestSupport.h"
#include "gear/modes/capture/TeleportGate.h"
#include "player/respawn/AIResetBehaviour.h"
#include "player/respawn/PlayerResetBehaviour.h"
#include "player/respawn/SavePointGroup.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

// Each test picks a game flow, places one gate with its save group, lets characters made by Runner
// enter it, and then compares the reset component's group and count with the calls in the log.
class TeleportTest : public CaptureTest
{
protected:
    // Builds a gate of type G with a new view id and a save group of its own. The group is kept in
    // the fixture so that a test can compare it with the group a character received; a second call
    // in one test would replace it.
    template <class G> G* Gate(int32_t team = 0)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Gate");
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextViewId++);
        G* gate = object->AddComponent<G>();
        Engine::SceneObject* groupObject = Engine::SceneObject::Create("HomeGroup");
        group = groupObject->AddComponent<SavePointGroup>();
        gate->pointGroup = Engine::Ref<SavePointGroup>(group);
        // The branch is compiled only for the team gate, so for the plain gate the team argument
        // has no effect.
        if constexpr (std::is_same_v<G, TeleportGate_Team>)
            gate->teamId = team;
        // The gate gets its group and team before this first step, so it starts with both in
        // place.
        Steps(1);
        return gate;
    }
    // Adds a reset component that counts its calls and links it to the character, so that a test
    // sees how often a gate moved this character.
    GearCharacter Runner(const std::string& name, int32_t team, int32_t nr, Who who = Who::Remote)
    {
        GearCharacter c = Member(name, team, nr, who);
        auto* reset = c.object->AddComponent<CountingReset>();
        reset->selfPlayer = Engine::Ref<PlayerBase>(&Character(c));
        return c;
    }
    // Valid only for characters made by Runner: the component is dereferenced without a null
    // check.
    static CountingReset& Reset(const GearCharacter& c) { return *c.object->GetComponent<CountingReset>(); }

    SavePointGroup* group = nullptr;
    CallLog calls;
};

TEST_F(TeleportTest, AGateActsOnlyWhileTheLevelPlays)
{
    BulbFlowDouble* flow = Flow<BulbFlowDouble>(GameState::Counting);
    TeleportGate* gate = Gate<TeleportGate>();
    GearCharacter runner = Runner("Runner", 0, 1);
    // One entry before play and one after it, so both sides of the playing state are covered.
    gate->OnTriggerEnter(*runner.collider);
    flow->Play(GameState::Ending);
    gate->OnTriggerEnter(*runner.collider);
    // One second is longer than the half-second delay, so a reset scheduled by either entry would
    // have been counted by now.
    Seconds(1.0f);
    EXPECT_TRUE(calls.calls.empty());
    EXPECT_EQ(Reset(runner).CurrentSaveGroup(), nullptr);
    EXPECT_EQ(Reset(runner).resets, 0);
}

TEST_F(TeleportTest, AHumanIsMovedHalfASecondLaterAndItsClientLearnsTheGroupABotsDoesNot)
{
    Flow<BulbFlowDouble>();
    TeleportGate* gate = Gate<TeleportGate>();
    GearCharacter human = Runner("Human", 0, 1);
    GearCharacter bot = Runner("Bot", 0, 2, Who::Bot);
    gate->OnTriggerEnter(*human.collider);
    gate->OnTriggerEnter(*bot.collider);
    // The group is set at the entry itself; only the move waits.
    EXPECT_EQ(Reset(human).CurrentSaveGroup(), group);
    EXPECT_EQ(Reset(bot).CurrentSaveGroup(), group);
    EXPECT_EQ(calls.Count("RpcSpawnEffectClient"), 2);
    // An assertion that stops the test, because the next line reads the log by index. Index 1 is
    // the human's save-group call, which follows its effect call at index 0.
    ASSERT_EQ(calls.Count("RpcSetPlayerSavePointClient"), 1);
    EXPECT_EQ(IntArgument(calls.calls[1].arguments, 0), human.view->ViewID());
    // 0.4 s is still short of the half second, and 0.4 + 0.2 = 0.6 s is past it.
    Seconds(0.4f);
    EXPECT_EQ(Reset(human).resets, 0);
    Seconds(0.2f);
    EXPECT_EQ(Reset(human).resets, 1);
    EXPECT_EQ(Reset(bot).resets, 1);
}

TEST_F(TeleportTest, ATeamGateScoresItsTeamOncePerPassageAndLetsOthersThrough)
{
    BulbFlowDouble* flow = Flow<BulbFlowDouble>();
    TeleportGate_Team* gate = Gate<TeleportGate_Team>(1);
    GearCharacter member = Runner("Member", 1, 1);
    GearCharacter enemy = Runner("Enemy", 0, 2);
    gate->OnTriggerEnter(*enemy.collider);
    EXPECT_TRUE(flow->goals.empty());
    EXPECT_EQ(Reset(enemy).CurrentSaveGroup(), nullptr);
    gate->OnTriggerEnter(*member.collider);
    // No time passes between the two entries, so they count as one passage with two colliders.
    gate->OnTriggerEnter(*member.collider);
    ASSERT_EQ(flow->goals.size(), 1u) << "a second collider of the same passage scores nothing";
    EXPECT_EQ(flow->goals[0], std::make_pair(1, member.view->ViewID()));
    EXPECT_EQ(flow->arrivals.size(), 1u);
    // Past the half-second reset, which ends the passage; only then can the same character score
    // again.
    Seconds(0.6f);
    EXPECT_EQ(Reset(member).resets, 1);
    gate->OnTriggerEnter(*member.collider);
    EXPECT_EQ(flow->goals.size(), 2u) << "the next passage scores again";
}

TEST_F(TeleportTest, OutsideTheBulbFlowATeamGateTeleportsWithoutScoring)
{
    Flow<TeamFlowDouble>();
    TeleportGate_Team* gate = Gate<TeleportGate_Team>(0);
    GearCharacter member = Runner("Member", 0, 1);
    // Gate and member are both of team 0, so the team test passes and the flow's type is what
    // differs from the scoring test.
    gate->OnTriggerEnter(*member.collider);
    EXPECT_EQ(Reset(member).CurrentSaveGroup(), group);
    Seconds(0.6f);
    EXPECT_EQ(Reset(member).resets, 1);
}

} // namespace
} // namespace Wobbly::Testing
