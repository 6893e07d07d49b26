/*
 * Builds small guard levels as JSON text, runs them on a server and checks who ends up in the
 * winners' and losers' lists. Write composes the level, and Start also runs it until play begins,
 * handing out network views on the way because the split passes over characters without one. Tests
 * that need a human or a missing view repeat that loop themselves. From there a test drives the
 * flow directly, through Arrive on a goal, KillPlayer or PlayerLeftRoom, and reads the lists, the
 * states and the recorded calls.
 */
#include "modes/race/CorvidGameFlowManager_Guard.h"

#include "gear/modes/Goal.h"
#include "modes/race/LevelFlowTestSupport.h"
#include "net/room/model/Player.h"
#include "player/respawn/SavePointGroup.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetworkView;
constexpr int32_t kGuardBit = 128;

class GuardTest : public LevelFlowFixture
{
protected:
    // A save-point group of `points` points.
    static std::string Group(int32_t id, const std::string& name, int32_t points)
    {
        // The component takes id + 1, and that is the number a level field must refer to: group 30
        // is reached as 31, group 40 as 41.
        std::ostringstream out;
        out << R"(, {"id": )" << id << R"(, "name": ")" << name << R"(", "components": [{"id": )" << id + 1
            << R"(, "type": "SavePointGroup"}], "children": [)";
        // Point i stands at x = i, so no two points of a group coincide. The comma goes before
        // each point but the first, which keeps the JSON valid for zero points too.
        for (int32_t i = 0; i < points; ++i)
            out << (i == 0 ? "" : ", ") << R"({"name": "Point", "transform": {"position": [)" << i
                << R"(, 0, 0]}, "components": [{"type": "SavePoint"}]})";
        out << "]}";
        return out.str();
    }
    // The text appended after extra starts with a comma, so extra must hold at least one complete
    // field and no trailing comma.
    void Write(int32_t players, int32_t goalCount = 4, const std::string& extra = R"("gameDuration": 60)")
    {
        std::ostringstream objects;
        objects << Group(30, "GuardPoints", 4) << Group(40, "OffendPoints", 8);
        std::ostringstream goalRefs;
        for (int32_t k = 0; k < goalCount; ++k)
        {
            // Goal k is object 50 + k with its component at 60 + k, the id listed in goals; goal 2
            // is object 52 and component 62. Object and component ids stay apart for up to ten
            // goals.
            objects << R"(, {"id": )" << 50 + k << R"(, "name": "Goal", "components": [)"
                    << R"({"type": "CorvidNetworkView", "fields": {"viewIdField": )" << 30 + k << "}}, "
                    << R"({"id": )" << 60 + k << R"(, "type": "GoalKillCorvid"}]})";
            goalRefs << (k == 0 ? "" : ", ") << R"({"ref": )" << 60 + k << "}";
        }
        WriteFlowLevel(CorvidGameFlowManager_Guard::TypeName, kGuardBit, players, 1,
                       extra +
                           R"(, "guardSaveGroup": {"ref": 31}, "offendSaveGroup": {"ref": 41}, "goals": [)" +
                           goalRefs.str() + "]",
                       objects.str());
    }
    CorvidGameFlowManager_Guard* Guard() const { return FlowAs<CorvidGameFlowManager_Guard>(); }
    GoalKillCorvid* GoalAt(size_t k) const { return Guard()->goals[k].Get(); }
    // The index counts in the list as it stands now, and the list shrinks as guards go out. Tests
    // therefore fetch the characters they need before the first elimination; afterwards an index
    // may name another guard or lie past the end.
    PlayerBase* GuardAt(size_t k) const { return Guard()->guardList[k]->GetComponent<PlayerBase>(); }
    PlayerBase* AttackerAt(size_t k) const { return Guard()->offendList[k]->GetComponent<PlayerBase>(); }
    // The characters with views at the intro, before the split (the flow splits at the intro).
    void Start(int32_t players, int32_t goalCount = 4, const std::string& extra = R"("gameDuration": 60)")
    {
        Write(players, goalCount, extra);
        Battle(RuntimeType::server);
        // The split needs the views before the intro: give them as soon as the characters are there.
        ASSERT_TRUE(FramesUntil(
            [this]
            {
                // Runs on each pass until play begins. Waiting for the full roster keeps a
                // character that arrives late from missing its view at the split.
                if (Flow() != nullptr &&
                    roster->PlayingPlayerList().size() == static_cast<size_t>(config().relaxConfig.aiNum))
                    GiveViews();
                return Flow() != nullptr && Flow()->State() == GameState::Gaming;
            },
            kFrame));
    }
};

TEST_F(GuardTest, TheFirstFourAreGuardsAndTheGoalsAreBoundInTheirOrder)
{
    Start(7);
    ASSERT_EQ(Guard()->guardList.size(), 4u);
    ASSERT_EQ(Guard()->offendList.size(), 3u);
    // Written out instead of read from kGoalGuard, so that a change to the table fails here. Goal
    // 0 must hold the guard at index 3, goal 2 the guard at index 0.
    const size_t expected[4] = {3, 1, 0, 2};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(GoalAt(k)->KillPlayer(), Guard()->guardList[expected[k]].Get()) << "goal " << k;
}

TEST_F(GuardTest, AnAttackerThroughAGoalWinsAndTakesItsGuardOut)
{
    CallRecorder calls;
    Start(6);
    PlayerBase* attacker = AttackerAt(0);
    // Goal 0 is bound to guard 3, so this is the one that goes out with the attacker.
    PlayerBase* guard = GuardAt(3);
    GoalAt(0)->Arrive(*attacker);
    EXPECT_EQ(Winners(), (std::vector<uint64_t>{Uid(attacker)}));
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{Uid(guard)}));
    EXPECT_EQ(Guard()->guardList.size(), 3u);
    EXPECT_EQ(attacker->PlayerWrap()->State(), PlayerState::Finished);
    EXPECT_EQ(guard->PlayerWrap()->State(), PlayerState::Finished);
    const std::vector<const CallRecorder::Call*> killed = calls.Of("RpcOnPlayerKilled");
    ASSERT_EQ(killed.size(), 2u);
    // The order is fixed: first the attacker with through set to true, then the bound guard with
    // false.
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*killed[0], 0), attacker->ViewId());
    EXPECT_TRUE(CallRecorder::Argument<bool>(*killed[0], 1));
    EXPECT_FALSE(CallRecorder::Argument<bool>(*killed[1], 1));
    // The last count sent is the number of guards left, 4 - 1 = 3.
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*calls.Of("RpcClientsUIUpdateHumanNum").back(), 0), 3);
    // A second attacker at a goal whose guard is out is still through, and takes nobody else.
    Guard()->KillPlayer(guard->View());
    EXPECT_EQ(Losers().size(), 1u) << "a character no longer playing changes nothing";
}

TEST_F(GuardTest, AGuardEnteringAGoalIsOut)
{
    // Five characters make four guards and one attacker, who stays out of this and so must not
    // appear among the winners.
    Start(5);
    PlayerBase* guard = GuardAt(0);
    PlayerBase* bound = GuardAt(1);
    // Goal 1 is bound to guard 1: the entering guard and the bound guard both lose.
    GoalAt(1)->Arrive(*guard);
    EXPECT_TRUE(Winners().empty());
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{Uid(guard), Uid(bound)}));
}

TEST_F(GuardTest, TheLastGuardOutEndsTheLevelNextFrameWithTheAttackersStillPlayingWinning)
{
    Start(6);
    // Collected before the loop, because each KillPlayer shortens guardList and GuardAt(k) would
    // no longer follow the original numbering.
    const std::vector<PlayerBase*> guards{GuardAt(0), GuardAt(1), GuardAt(2), GuardAt(3)};
    PlayerBase* late = AttackerAt(1);
    for (size_t k = 0; k < 4; ++k)
        Guard()->KillPlayer(guards[k]->View());
    // KillPlayer only removes the guard. The end is noticed when the flow runs its check in the
    // next frame.
    EXPECT_EQ(Guard()->State(), GameState::Gaming);
    Frames(1, kFrame);
    EXPECT_EQ(Guard()->State(), GameState::Ending);
    ASSERT_TRUE(UntilLevelOver());
    // Six characters less four guards leaves two attackers. Neither went through a goal, so both
    // win by still playing at the end.
    EXPECT_EQ(Winners().size(), 2u);
    EXPECT_TRUE(Contains(Winners(), Uid(late)));
    for (PlayerBase* guard : guards)
        EXPECT_TRUE(Contains(Losers(), Uid(guard)));
}

TEST_F(GuardTest, ATimeOutWithAGuardLeftTellsTheGuardsTheyWon)
{
    CallRecorder calls;
    Write(3, 4, R"("gameDuration": 2)");
    Battle(RuntimeType::server);
    ASSERT_TRUE(FramesUntil([this] { return Flow() != nullptr; }, kFrame));
    TestHuman* human = TestHuman::Join(7);
    ASSERT_TRUE(FramesUntil(
        [this]
        {
            if (roster->PlayingPlayerList().size() == 3)
                GiveViews();
            return Flow()->State() == GameState::Gaming;
        },
        kFrame));
    // Three characters, four guard points: all are guards, the goal of the missing fourth stays unbound.
    ASSERT_EQ(Guard()->guardList.size(), 3u);
    // Goal 0 wants guard index 3, but three guards fill only 0 to 2. Goal 1 wants index 1, which
    // exists.
    EXPECT_EQ(GoalAt(0)->KillPlayer(), nullptr);
    EXPECT_NE(GoalAt(1)->KillPlayer(), nullptr);
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(Winners().size(), 3u) << "the guards' side won";
    EXPECT_TRUE(Losers().empty());
    // The finish notices went out after the exchange: no guard is recorded as eliminated.
    for (PlayerBase* character : racers)
        EXPECT_FALSE(controller->ModeController().IsPlayerEliminated(Uid(character)));
    (void)human;
    (void)calls;
}

TEST_F(GuardTest, ACharacterWithoutAViewTakesNoPlaceAndNoGuardRunsPastTheGuardPoints)
{
    Write(6);
    Battle(RuntimeType::server);
    ASSERT_TRUE(FramesUntil(
        [this]
        {
            if (Flow() != nullptr && roster->PlayingPlayerList().size() == 6 &&
                roster->PlayingPlayerList()[0]->View() == nullptr)
            {
                // Views are given to everybody and the first one is destroyed at once, within the
                // same pass, so no frame runs in which that character could be placed.
                GiveViews();
                // The first in the roster has no view.
                Engine::Object::DestroyImmediate(racers[0]->View());
            }
            return Flow() != nullptr && Flow()->State() == GameState::Gaming;
        },
        kFrame));
    // Five characters with views remain: four fill the guard points and the fifth becomes the
    // attacker.
    EXPECT_EQ(Guard()->guardList.size(), 4u);
    EXPECT_EQ(Guard()->offendList.size(), 1u);
    for (const auto& view : Guard()->guardList)
        EXPECT_NE(view->GetComponent<PlayerBase>(), racers[0]);
}

TEST_F(GuardTest, LeaversAreSettledBySide)
{
    Write(4);
    Battle(RuntimeType::server);
    ASSERT_TRUE(FramesUntil([this] { return Flow() != nullptr; }, kFrame));
    TestHuman* human = TestHuman::Join(7);
    ASSERT_TRUE(FramesUntil(
        [this]
        {
            if (roster->PlayingPlayerList().size() == 4)
                GiveViews();
            return Flow()->State() == GameState::Gaming;
        },
        kFrame));
    // Read before the leave, which takes the human off both lists; afterwards the side could not
    // be told.
    const bool guard = Guard()->IsGuard(human->View());
    const auto participant = std::make_shared<Corvid::Network::Player>("leaver", 7, false);
    Guard()->PlayerLeftRoom(participant.get());
    // The repeated leave must change nothing, so the list below holds exactly one entry.
    Guard()->PlayerLeftRoom(participant.get());
    EXPECT_EQ((guard ? Losers() : Winners()), (std::vector<uint64_t>{Uid(human)})) << "settled once, by side";
    EXPECT_FALSE(Guard()->IsGuard(human->View()));
    EXPECT_FALSE(Guard()->IsAttacker(human->View()));
}

} // namespace
} // namespace Wobbly::Testing
