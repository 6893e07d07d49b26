// The capture point's server tick over scripted presence, its progress modes and the client display.
#include "gear/modes/capture/CaptureTestSupport.h"
#include "gear/modes/capture/OccupyGearBase.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

// Makes the point's protected hooks observable: enters and exits are counted, and an ownership
// change is kept as a (last owner, new owner) pair with -1 for nobody. The base hooks are empty,
// so the overrides need not call them.
class RecordingPoint : public OccupyGearBase
{
public:
    std::vector<std::pair<int32_t, int32_t>> completes;
    int enters = 0;
    int exits = 0;

protected:
    void OccupyEnter() override { ++enters; }
    void OccupyExit() override { ++exits; }
    void OccupyComplete(int32_t lastOwner, int32_t currentOwner) override
    {
        completes.emplace_back(lastOwner, currentOwner);
    }
};

// Drives a point by calling its server hooks directly, so presence changes exactly between two
// ticks. Tests with several cases call TearDown() and SetUp() again to give each case a fresh
// point.
class OccupyTest : public CaptureTest
{
protected:
    void SetUp() override
    {
        CaptureTest::SetUp();
        point = MakeGear<RecordingPoint>("Point");
        Steps(1);
    }
    // Without a team or bulb flow a name with "Guard" is team 1, any other team 0.
    GearCharacter Enter(const std::string& name, int32_t nr, Who who = Who::Remote)
    {
        GearCharacter c = Member(name, -1, nr, who);
        point->OnPlayerEnterServer(Character(c));
        return c;
    }
    void Exit(const GearCharacter& c) { point->OnPlayerExitServer(Character(c)); }
    float SecondsToCapture()
    {
        // A negative frame count becomes -1, so a caller's check for more than 0 fails instead of
        // taking it for a time.
        const int frames = FramesUntil([&] { return point->IsOccupied(); });
        return frames < 0 ? -1.0f : frames * kStep;
    }

    RecordingPoint* point = nullptr;
    CallLog calls;
};

TEST_F(OccupyTest, MoreMembersCaptureANeutralPointFasterUpToFour)
{
    // The member count is the index into the default speeds {-2, 1, 1.5, 1.8, 2}: 8 s / 1.5 =
    // 5.333 s for two, 8 s / 1.8 = 4.444 s for three. A fifth member has no entry of its own and
    // gets the last one, so again 4 s.
    const struct
    {
        int members;
        float seconds;
    } cases[] = {{1, 8.0f}, {2, 5.333f}, {3, 4.444f}, {4, 4.0f}, {5, 4.0f}};
    // Runs on across the cases, so no number is used twice.
    int32_t nr = 1;
    for (const auto& each : cases)
    {
        TearDown();
        SetUp();
        for (int i = 0; i < each.members; ++i)
            Enter("Runner" + std::to_string(i), nr++);
        GameStart();
        EXPECT_NEAR(SecondsToCapture(), each.seconds, 0.03f) << each.members << " members";
        ASSERT_EQ(point->completes.size(), 1u);
        EXPECT_EQ(point->completes[0], std::make_pair(-1, 0));
        EXPECT_EQ(point->occupyOwner, 0);
        EXPECT_EQ(point->timer, 0.0f) << "without neutralising the timer restarts at 0";
    }
}

TEST_F(OccupyTest, NothingAdvancesBeforeTheServersGameStart)
{
    // Entered once, before the start: the presence is already counted and only the timer waits for
    // GameStart().
    Enter("Runner", 1);
    Steps(50);
    EXPECT_EQ(point->timer, 0.0f);
    GameStart();
    Steps(50);
    EXPECT_GT(point->timer, 0.9f);
}

TEST_F(OccupyTest, TwoTeamsHoldTheOccupiersProgressAndItDecaysAtTwoPerSecondWhenItLeaves)
{
    GearCharacter runner = Enter("Runner", 1);
    GameStart();
    Seconds(2.0f);
    const float reached = point->timer;
    EXPECT_NEAR(reached, 2.0f, 0.03f);
    Enter("Guard", 2);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(point->timer, reached) << "both present: nobody gains";
    Exit(runner);
    // Speed index 0 is -2 per second, so half a second takes 1.0 off the 2.0 reached.
    Seconds(0.5f);
    EXPECT_NEAR(point->timer, reached - 1.0f, 0.05f) << "the occupier gone: decay at 2 per second";
    EXPECT_EQ(point->occupierTeamIndex, 0) << "another team starts only after the decay to 0";
    // The remaining 1.0 needs another half second to decay; only then does the Guard become the
    // occupier, which leaves it about half a second of gain.
    Seconds(1.0f);
    EXPECT_EQ(point->occupierTeamIndex, 1);
    EXPECT_GT(point->timer, 0.0f);
}

TEST_F(OccupyTest, TheScriptSendsExactlyTheseProgressModes)
{
    GearCharacter a = Enter("RunnerA", 1);
    GameStart();
    Seconds(1.0f);
    GearCharacter b = Enter("RunnerB", 2);
    Seconds(0.5f);
    Enter("Guard", 3);
    Seconds(0.5f);
    // No step runs between the two exits, so the next tick sees both runners gone. The timer
    // stands at 1.0 + 0.5 * 1.5 = 1.75 and decays in about 0.9 s before the Guard's own 8 s begin.
    Exit(a);
    Exit(b);
    ASSERT_GT(SecondsToCapture(), 0.0f);
    // One entry per change of mode, not per tick: {false, 10} is the contested point, {false, 0}
    // the decay, and {true, n} a capture by n members.
    const std::vector<std::pair<bool, int32_t>> expected{
        {true, 1}, {true, 2}, {false, 10}, {false, 0}, {true, 1}};
    EXPECT_EQ(Modes(calls), expected);
    EXPECT_EQ(point->occupyOwner, 1);
}

TEST_F(OccupyTest, ARepeatedEntryCountsOnceAndAnEntryOfThisFrameIsChosenNextTick)
{
    GameStart();
    GearCharacter runner = Member("Runner", -1, 1);
    point->OnPlayerEnterServer(Character(runner));
    point->OnPlayerEnterServer(Character(runner));
    EXPECT_EQ(point->teamMemberCount[0], 1);
    EXPECT_EQ(point->PlayerInOccupyNR.size(), 1u);
    // Ticks by hand without moving the game clock, so the entry time equals now. Only entries
    // strictly before now qualify for choosing a team; Steps(1) moves the clock and the same entry
    // is taken.
    point->UpdateGearOrientation(kStep);
    EXPECT_EQ(point->occupierTeamIndex, -1) << "entered at this very time";
    EXPECT_EQ(point->timer, 0.0f);
    Steps(1);
    EXPECT_EQ(point->occupierTeamIndex, 0);
    EXPECT_GT(point->timer, 0.0f);
}

TEST_F(OccupyTest, NeutralisingDrainsInEightSecondsAnOwnerMemberHoldsAndTheOwnerAloneRefills)
{
    point->canReOccupy = true;
    point->needEmptyOccupy = true;
    GearCharacter owner = Enter("Runner", 1);
    GameStart();
    ASSERT_NEAR(SecondsToCapture(), 8.0f, 0.03f);
    EXPECT_FLOAT_EQ(point->timer, point->occupyTime) << "an owned neutralising point sits full";
    Exit(owner);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(point->timer, 8.0f) << "nobody present refills a full point: no change";
    GearCharacter enemy = Enter("Guard", 2);
    GearCharacter enemy2 = Enter("GuardToo", 3);
    // At the capture speed for two, 1.5, the timer would drop to 5.0; the drain uses
    // `emptyOccupySpeed`, 1, for two enemies as for one.
    Seconds(2.0f);
    EXPECT_NEAR(point->timer, 6.0f, 0.03f) << "two enemies drain at 1 per second all the same";
    point->OnPlayerEnterServer(Character(owner));
    Seconds(1.0f);
    EXPECT_NEAR(point->timer, 6.0f, 0.03f) << "one owner member holds";
    Exit(enemy);
    Exit(enemy2);
    Seconds(1.0f);
    EXPECT_NEAR(point->timer, 7.0f, 0.03f) << "the owner alone refills at 1 per second";
    Exit(owner);
    point->OnPlayerEnterServer(Character(enemy));
    // Stops on the tick that makes the point neutral, before the enemy's own capture begins, so
    // the mode list below ends with the drain.
    const int frames = FramesUntil([&] { return !point->IsOccupied(); });
    EXPECT_NEAR(frames * kStep, 7.0f, 0.03f);
    EXPECT_EQ(point->completes.back(), std::make_pair(0, -1));
    EXPECT_EQ(point->occupyOwner, -1);
    EXPECT_EQ(point->timer, 0.0f);
    // The flag alone does not give the direction: -1 drains although it comes with true, and -2
    // refills with false. The half second with nobody on the full point sent nothing.
    const std::vector<std::pair<bool, int32_t>> expected{
        {true, 1}, {true, -1}, {false, -3}, {false, -2}, {true, -1}};
    EXPECT_EQ(Modes(calls), expected);
}

TEST_F(OccupyTest, WithoutReCaptureAnOwnedPointIgnoresEverythingAfterwards)
{
    GearCharacter runner = Enter("Runner", 1);
    GameStart();
    ASSERT_GT(SecondsToCapture(), 0.0f);
    Exit(runner);
    EXPECT_EQ(point->teamMemberCount[0], 1) << "exits are ignored once owned";
    Enter("Guard", 2);
    // Longer than the 8 s a capture takes, so a counted Guard would have added a second entry to
    // `completes`.
    Seconds(10.0f);
    EXPECT_EQ(point->completes.size(), 1u);
    EXPECT_EQ(point->occupyOwner, 0);
}

TEST_F(OccupyTest, OnTheTeamFlowEntriesOutsideGamingAndNonMembersAreNotCounted)
{
    TeamFlowDouble* flow = Flow<TeamFlowDouble>(GameState::Counting);
    GearCharacter member = Member("Member", -1, 1);
    GearCharacter stranger = Member("Stranger", -1, 2);
    flow->members[&Character(member)] = 2;
    point->OnPlayerEnterServer(Character(member));
    EXPECT_EQ(point->teamMemberCount[2], 0) << "not Gaming";
    flow->Play(GameState::Gaming);
    // The entry ignored while Counting must leave no trace, or this one would be dropped as a
    // repeat.
    point->OnPlayerEnterServer(Character(member));
    point->OnPlayerEnterServer(Character(stranger));
    EXPECT_EQ(point->teamMemberCount[2], 1);
    EXPECT_EQ(point->PlayerInOccupyNR.size(), 2u) << "a non-member's number is listed";
    // The stranger must not fall back to team 0, which its name would give it without a flow.
    EXPECT_EQ(point->teamMemberCount[0] + point->teamMemberCount[1] + point->teamMemberCount[3], 0);
}

TEST_F(OccupyTest, ATeamIndexOutsideTheCountsIsLoggedAndNotCounted)
{
    // The bulb flow sizes the counts by its teams; a character of a fourth team on a two-team level.
    Flow<BulbFlowDouble>();
    // Made after the flow, whose two teams size its counts; `point` from SetUp() was made without
    // one.
    RecordingPoint* sized = MakeGear<RecordingPoint>("Sized");
    Steps(1);
    ASSERT_EQ(sized->teamMemberCount.size(), 2u);
    GearCharacter stray = Member("Stray", 3, 1);
    // The counter is shared by all capture points, so only the difference is meaningful.
    const uint64_t before = OccupyGearBase::RefusedTeamIndices();
    sized->OnPlayerEnterServer(Character(stray));
    EXPECT_EQ(OccupyGearBase::RefusedTeamIndices(), before + 1);
    EXPECT_TRUE(log.Contains(Engine::LogKind::Warning, "outside its team counts"));
    EXPECT_TRUE(sized->PlayerInOccupyNR.empty());
    GameStart();
    Steps(10);
    EXPECT_EQ(sized->occupierTeamIndex, -1);
    // A refused entry has nothing to take back, so its exit must not reach OccupyExit.
    sized->OnPlayerExitServer(Character(stray));
    EXPECT_EQ(sized->exits, 0);
}

TEST_F(OccupyTest, ACharacterThatStopsPlayingInsideIsCountedOutWithItsTeam)
{
    // Three ways to stop playing without an exit call. In the last one the character no longer
    // exists, so its team can only come from what the point stored at entry.
    const struct
    {
        const char* how;
        void (*stop)(GearCharacter&);
    } cases[] = {
        {"finished",
         [](GearCharacter& c) { Character(c).PlayerWrap()->UpdatePlayerState(PlayerState::Finished); }},
        {"deactivated", [](GearCharacter& c) { c.object->SetActive(false); }},
        {"destroyed", [](GearCharacter& c) { Engine::Object::DestroyImmediate(c.object); }},
    };
    int32_t nr = 1;
    for (const auto& each : cases)
    {
        TearDown();
        SetUp();
        Enter("Guard", nr++);
        GearCharacter runner = Enter("Runner", nr++);
        GameStart();
        Seconds(1.0f);
        EXPECT_EQ(point->timer, 0.0f) << each.how << ": contested";
        each.stop(runner);
        Steps(2);
        EXPECT_EQ(point->teamMemberCount[0], 0) << each.how;
        EXPECT_EQ(point->exits, 1) << each.how;
        EXPECT_GT(point->timer, 0.0f) << each.how << ": the other team captures";
        EXPECT_EQ(point->occupierTeamIndex, 1) << each.how;
    }
}

TEST_F(OccupyTest, TheClientDisplayAdvancesItsOwnTimerFromTheModeAlone)
{
    // Each case runs half a second from 4.0: {true, 4} adds 0.5 * 2, {false, 0} takes off 0.5 * 2.
    // Index 7 without the flag moves nothing, while 99 with it uses the last speed, 2.
    const struct
    {
        bool increase;
        int32_t index;
        float after;
    } cases[] = {
        {true, 1, 4.5f},   {true, 4, 5.0f},   {false, 10, 4.0f}, {false, 0, 3.0f}, {true, -1, 3.5f},
        {false, -2, 4.5f}, {false, -3, 4.0f}, {false, 7, 4.0f},  {true, 99, 5.0f},
    };
    As(RuntimeType::client);
    RecordingPoint* display = MakeGear<RecordingPoint>("Display");
    Steps(1);
    for (const auto& each : cases)
    {
        display->timer = 4.0f;
        display->RpcUpdateProgressClient(each.increase, each.index);
        Seconds(0.5f);
        EXPECT_NEAR(display->timer, each.after, 0.03f) << each.increase << ", " << each.index;
    }
    // The last case left the timer at about 5.0; if the display still ran, mode {true, 1} would
    // bring it to 5.5.
    display->isOccupyCompleteOnClient = true;
    display->RpcUpdateProgressClient(true, 1);
    Seconds(0.5f);
    EXPECT_NEAR(display->timer, 5.0f, 0.03f) << "a stopped display keeps its timer";
}

} // namespace
} // namespace Wobbly::Testing
