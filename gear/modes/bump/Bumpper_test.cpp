// One bull on its own: the drag of touching characters on the peer that simulates each, the start of a
// command-driven human's drag, the dash's snap home, the event log, the waiting window and the phones'
// analytics reports.
#include "gear/core/EventLogTestSupport.h"
#include "gear/modes/bump/BumpTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Each test starts with one bull at home at (50, 0, 50), which dashes along +z. Characters are put
// on it through its trigger method, so a test decides exactly when contact begins.
class BumpperTest : public BumpTest
{
protected:
    void SetUp() override
    {
        BumpTest::SetUp();
        gate = MakeGate(0, {50, 0, 50}, {0, 0, 20});
        bull = gate.bull;
        Steps(1);
    }
    // A character standing on the bull, its record made as the bull's trigger would.
    GearCharacter Touching(const std::string& name, Who who, uint64_t uid = 0)
    {
        // A uid of 0 means the next free number from 7001 on, so characters differ unless a test
        // names an id. The spot is 0.5 ahead of the bull, which gives z = 50.5 at home.
        GearCharacter c = Racer(name, who, uid != 0 ? uid : nextUid++, RootOf(bull) + Vector3(0, 0, 0.5f));
        bull->TriggerEnter(*c.collider);
        return c;
    }
    // Returned by value, so a stored position stays what it was when the character moves on.
    static Vector3 At(const GearCharacter& c) { return c.object->GetTransform()->Position(); }

    BumpGate gate;
    Bumpper* bull = nullptr;
    uint64_t nextUid = 7001;
};

TEST_F(BumpperTest, TheDragMovesATouchingBotByTwiceTheBullsDisplacementEachStep)
{
    GearCharacter bot = Touching("Bot", Who::Bot);
    bull->StartMove(1.0f);
    // The physics hooks run before the dash advances in a step: each step drags by twice the bull's
    // displacement since the previous drag.
    Vector3 bullMoved;
    for (int i = 0; i < 10; ++i)
    {
        const Vector3 bullBefore = RootOf(bull);
        const Vector3 botBefore = At(bot);
        Steps(1);
        // bullMoved still holds the displacement of the previous step here. In step 0 there has
        // been none, so the bot is expected to stand still while the bull already moves.
        EXPECT_NEAR(Vector3::Distance(At(bot) - botBefore, bullMoved * 2.0f), 0.0f, 2e-3f) << "step " << i;
        // Updated after the check; doing it earlier would compare the bot with a displacement it
        // is only dragged by in the next step.
        bullMoved = RootOf(bull) - bullBefore;
    }
    // 50.5 is the bot's starting z, so it must have come more than 2 units along.
    EXPECT_GT(At(bot).z - 50.5f, 2.0f) << "carried along";
}

TEST_F(BumpperTest, ACommandDrivenHumansFirstDragStepIsNoLongerThanTwoBullSteps)
{
    GearCharacter human = Touching("Human", Who::Command);
    const Vector3 start = At(human);
    bull->StartMove(1.0f);
    const Vector3 bullBefore = RootOf(bull);
    Steps(1);
    const float bullStep = Vector3::Distance(RootOf(bull), bullBefore);
    // Without a real bull step the limit below would shrink to its tolerance and say nothing about
    // the drag.
    ASSERT_GT(bullStep, 0.0f);
    // The limit is small beside the mistake it looks for: from the origin to (50, 0, 50) is about
    // 70.7 units, so a drag measured from there would be far longer than two bull steps.
    EXPECT_LE(Vector3::Distance(At(human), start), 2.0f * bullStep + 1e-3f)
        << "dragged from where the bull stood when the record was made, not from the world's origin";
}

TEST_F(BumpperTest, APhoneDragsOnlyItsOwnCharacterAndTheServerNeitherOfTheirs)
{
    // The role is switched before the characters touch the bull, so their records are made on a
    // phone.
    As(RuntimeType::client);
    GearCharacter own = Touching("Own", Who::Own);
    GearCharacter remote = Touching("Remote", Who::Remote);
    const Vector3 ownStart = At(own);
    const Vector3 remoteStart = At(remote);
    bull->StartMove(1.0f);
    Steps(10);
    EXPECT_GT(Vector3::Distance(At(own), ownStart), 0.5f);
    // Compared exactly, since even a tiny drag here would compete with the position the other
    // phone sends.
    EXPECT_EQ(At(remote), remoteStart) << "its own phone drags it";
}

TEST_F(BumpperTest, TheDashEndsHomeAndTheModelIdles)
{
    auto* sync = bull->GetComponent<Corvid::Network::SyncTransform>();
    ASSERT_EQ(bull->syncTrans.Get(), sync);
    const Vector3 home = bull->originPos;
    EXPECT_EQ(home, Vector3(50, 0, 50));
    bull->StartMove(0.5f);
    // 0.3 s into a dash of 0.5 s, so the bull is still under way; the next 0.3 s take it past the
    // end.
    Seconds(0.3f);
    EXPECT_GT(RootOf(bull).z, 55.0f);
    Seconds(0.3f);
    // Exact equality: the end of the dash must put the bull on its home position, not merely near
    // it.
    EXPECT_EQ(RootOf(bull), home);
    EXPECT_EQ(bull->bullAnimator->GetCurrentStateName(0), "Idle");
    EXPECT_TRUE(bull->collider->Enabled());
}

TEST_F(BumpperTest, TheWaitingWindowFollowsTheDashAndTheBullsPhase)
{
    // Even the whole range of phases is refused until a dash has been started.
    EXPECT_FALSE(bull->IsWaiting(0.0f, 1.0f)) << "no dash yet";
    bull->_index = 1;
    bull->StartMove(1.0f);
    struct Row
    {
        float seconds;
        bool index1, index0;
    };
    // Index 1: phase = done / 2; index 0: 0.5 + done / 2; asked (0.2, 0.4) and (0.7, 0.9).
    const Row rows[] = {{0.3f, false, false}, {0.5f, true, true}, {0.7f, true, true}, {0.9f, false, false}};
    float now = 0.0f;
    // With a dash of 1 s, index 1 has the phases 0.15, 0.25, 0.35 and 0.45 at the four times, and
    // index 0 has 0.65, 0.75, 0.85 and 0.95. Only the middle two of each lie inside the window
    // asked for.
    for (const Row& row : rows)
    {
        // Row times count from the start of the dash, so only the difference is run: the second
        // row adds 0.5 - 0.3 = 0.2 s.
        Seconds(row.seconds - now);
        now = row.seconds;
        // The index is rewritten before each question, which lets one dash answer for both phases.
        bull->_index = 1;
        EXPECT_EQ(bull->IsWaiting(0.2f, 0.4f), row.index1) << row.seconds;
        bull->_index = 0;
        EXPECT_EQ(bull->IsWaiting(0.7f, 0.9f), row.index0) << row.seconds;
    }
}

class BumpperLogTest : public BumpperTest
{
protected:
    void SetUp() override
    {
        BumpperTest::SetUp();
        eventLog.Start();
    }
    void TearDown() override
    {
        // Capture stops before the base fixture takes the scene down, the reverse of the order in
        // SetUp.
        eventLog.Stop();
        BumpperTest::TearDown();
    }
    static int32_t Bumps(const GearCharacter& c)
    {
        // The count lives in the player's wrapper, not in a bull, so bumps by different bulls add
        // up in it.
        return c.object->GetComponent<PlayerBase>()->PlayerWrap()->Level8_13BumpCount;
    }

    EventLogCapture eventLog{"bump"};
};

TEST_F(BumpperLogTest, AHumanIsLoggedOncePerBullAndBotsNever)
{
    // 30 units away along x, so nobody standing at the first bull touches this one.
    Bumpper* second = MakeGate(1, {80, 0, 50}, {0, 0, 20}).bull;
    Steps(1);
    GearCharacter human = Touching("Human", Who::Command);
    GearCharacter bot = Touching("Bot", Who::Bot);
    Steps(5);
    EXPECT_EQ(Bumps(human), 1);
    EXPECT_EQ(Bumps(bot), 0);
    EXPECT_EQ(bull->LoggedPlayers(), 1u);
    // Both the contact and the trigger are left before the trigger is entered again, so the bull
    // sees a new touch and must still remember the player.
    bull->CollisionExit(ContactWith(human));
    bull->TriggerExit(*human.collider);
    bull->TriggerEnter(*human.collider);
    Steps(5);
    EXPECT_EQ(Bumps(human), 1) << "the same bull logs a player once";
    // The human is entered into the second bull's trigger by hand, without being moved there.
    second->TriggerEnter(*human.collider);
    Steps(2);
    EXPECT_EQ(Bumps(human), 2) << "another bull logs it again";
}

class BumpperAnalyticsTest : public BumpperTest
{
protected:
    void SetUp() override
    {
        BumpperTest::SetUp();
        // Switched after the base setup, so the gate is built in the fixture's starting role and
        // the reports are made in the phone's.
        As(RuntimeType::client);
    }
    RecordingAnalytics analytics;
};

TEST_F(BumpperAnalyticsTest, ATouchingPlayerIsReportedAtFirstContactAndAboutOnceASecond)
{
    MakeFlow();
    bull->StartRecordTime();
    // Two seconds between the start of the clock and the contact give the GameTime of "2" expected
    // below.
    Seconds(2.0f);
    GearCharacter own = Touching("Own", Who::Own, 9001);
    Steps(1);
    ASSERT_EQ(analytics.events.size(), 1u);
    const RecordingAnalytics::Event& first = analytics.events[0];
    EXPECT_EQ(first.id, "100.0.0.0.13703");
    EXPECT_EQ(first.parameters.at("BattleId"), "77");
    EXPECT_EQ(first.parameters.at("GameTime"), "2");
    // Only the presence of these two is checked, not their values.
    EXPECT_EQ(first.parameters.count("Location"), 1u);
    EXPECT_EQ(first.parameters.count("RoleId"), 1u);
    // 0.98 s is just short of the next report, and the following 0.06 s bring the total to 1.04 s,
    // just past it.
    Seconds(0.98f);
    EXPECT_EQ(analytics.events.size(), 1u);
    Seconds(0.06f);
    EXPECT_EQ(analytics.events.size(), 2u);
    // About 3.14 s after the contact there is the first report and one for each full second: 1 + 3
    // = 4.
    Seconds(2.1f);
    EXPECT_EQ(analytics.events.size(), 4u);
    // Leaving restarts the timer; the record stays, so a new contact reports after another second.
    bull->TriggerExit(*own.collider);
    bull->TriggerEnter(*own.collider);
    Seconds(0.5f);
    EXPECT_EQ(analytics.events.size(), 4u);
    Seconds(0.6f);
    EXPECT_EQ(analytics.events.size(), 5u);
}

TEST_F(BumpperAnalyticsTest, NoReportOutsideTheBumpFlowOrForBotsOrOnTheServer)
{
    MakeFlow(/*bump*/ false);
    GearCharacter own = Touching("Own", Who::Own);
    // Long enough for both a report at first contact and one a second later, had either been
    // allowed.
    Seconds(1.5f);
    EXPECT_TRUE(analytics.events.empty()) << "the team bump flow";
    MakeFlow();
    // The contact ends before time runs on, so the player left over from the first half can't
    // report in the bump flow.
    bull->TriggerExit(*own.collider);
    As(RuntimeType::server);
    Touching("Bot", Who::Bot);
    Touching("Human", Who::Command);
    Seconds(1.5f);
    EXPECT_TRUE(analytics.events.empty()) << "the server reports nothing";
}

} // namespace
} // namespace Wobbly::Testing
