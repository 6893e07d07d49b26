// The duck's input: it flees after its reaction delay (a chaser leaving does not call that off), runs
// 18 units from one chaser, steps 9 toward several and is then deaf for 2 s, ignores chasers whose
// input is blocked, and hops when somebody stands in its jump volume and the draw succeeds.
#include "bots/DuckTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Adds a timed wait to the duck fixture, so that the tests can measure the random reaction delay
// by its upper bound instead of expecting an exact moment.
class DuckInputTest : public DuckTest
{
protected:
    // Frames until the duck flees, in seconds; -1 when it does not within `limit`.
    static float SecondsUntilEscape(const Duck& duck, float limit)
    {
        // A frame runs before each look at the state, so the smallest result is one kStep. Zero is
        // never returned, and a negative value clearly means that no escape came.
        for (int i = 1; i <= static_cast<int>(limit / kStep); ++i)
        {
            Steps(1);
            if (duck.input->duckState() == DuckState::Escape)
                return static_cast<float>(i) * kStep;
        }
        return -1.0f;
    }
};

TEST_F(DuckInputTest, FleesWithinItsDelayEvenWhenTheChaserLeavesAgain)
{
    struct Case
    {
        float delay;
        bool chaserLeaves;
    };
    // OnFrame does nothing without a flow that is in play, so this has to exist before any frame
    // is expected to count chasers.
    Flow();
    int index = 0;
    // Two cases keep the chaser in place and two take it away, with long and short delays, so the
    // upper bound is checked against different settings.
    for (const Case c : {Case{1.0f, false}, Case{1.0f, true}, Case{0.3f, true}, Case{2.0f, false}})
    {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " leaves " << c.chaserLeaves);
        const Vector3 o = CasePlace(index++);
        Duck duck = MakeDuck(o);
        duck.input->startEscapeDelay = c.delay;
        // Three units is well inside the warning radius of 6. The index has already been advanced,
        // so the first chaser gets id 502; the check at the end uses the same expression.
        Bot chaser = Chaser(o + Vector3(3, 0, 0), 501 + index);
        // Gives the volume time to record the chaser and OnFrame time to request the escape before
        // the chaser may be moved away.
        Steps(2);
        ASSERT_EQ(duck.input->Warning()->Players().size(), 1u);
        if (c.chaserLeaves)
        {
            MoveTo(chaser, o + Vector3(60, 0, 0));
            // With the volume empty the wanted state is Idle, which the duck still has, so no new
            // request is made and the waiting escape goes on.
            Steps(1);
            ASSERT_TRUE(duck.input->Warning()->Players().empty());
        }
        // The extra second lets a late escape be measured and reported by the bound below, rather
        // than ending as a plain timeout.
        const float fled = SecondsUntilEscape(duck, c.delay + 1.0f);
        ASSERT_GE(fled, 0.0f) << "the pending change is kept";
        // The delay is drawn between 0 and the configured value, so only an upper limit can be
        // checked. The small margin absorbs rounding in the frame sum.
        EXPECT_LE(fled, c.delay + 0.001f);
        EXPECT_EQ(duck.input->firstControlledPlayerViewId, 501 + index);
    }
}

TEST_F(DuckInputTest, RunsEighteenUnitsAwayFromOneChaser)
{
    Flow();
    Duck duck = MakeDuck({0, 0, 0});
    // An upper bound of zero leaves no spread in the draw, so the duck reacts practically at once.
    duck.input->startEscapeDelay = 0.0f;
    Chaser({0, 0, 3}, 501);
    Steps(2);
    ASSERT_GE(SecondsUntilEscape(duck, 0.5f), 0.0f);
    // The state may be stored after that frame's OnFrame, so one more frame makes sure an escape
    // point has been computed.
    Steps(1);
    const Vector3 from = duck.object->GetTransform()->Position();
    // The chaser is at +z, so the negated unit vector times 18 is (0,0,-18). The tolerance covers
    // the duck's own movement between computing the point and reading its position.
    EXPECT_LT(Vector3::Distance(duck.input->escapeDirection, from + Vector3(0, 0, -18)), 0.2f);
    EXPECT_FALSE(duck.input->Lost());
}

TEST_F(DuckInputTest, SeveralChasersMakeItStepTowardThemAndStayDeafForTwoSeconds)
{
    struct Case
    {
        std::vector<Vector3> chasers;
        Vector3 step; // expected escape point, relative to the duck
    };
    const Case cases[] = {
        // Equal and opposite: the sum is zero, the duck stays where it is.
        {{{-3, 0, 0}, {3, 0, 0}}, {0, 0, 0}},
        // Their sum points along +z: 9 units that way.
        {{{3, 0, 0}, {-3, 0, 0}, {0, 0, 3}}, {0, 0, 9}},
    };
    Flow();
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chasers.size());
        const Vector3 o = CasePlace(index++);
        Duck duck = MakeDuck(o);
        duck.input->startEscapeDelay = 0.0f;
        std::vector<Bot> bots;
        // Ids are spaced by ten per case: 610 and 611 in the first, 620 to 622 in the second, so
        // none is shared.
        for (size_t i = 0; i < c.chasers.size(); ++i)
            bots.push_back(Chaser(o + c.chasers[i], 600 + 10 * index + static_cast<int32_t>(i)));
        Steps(2);
        ASSERT_GE(SecondsUntilEscape(duck, 0.5f), 0.0f);
        Steps(1);
        ASSERT_TRUE(duck.input->Lost());
        const Vector3 duckAt = duck.object->GetTransform()->Position();
        const Vector3 point = duck.input->escapeDirection;
        EXPECT_LT(Vector3::Distance(point, duckAt + c.step), 0.2f);
        // Deaf: all but one chaser leave, and for 2 s nothing is re-planned.
        for (size_t i = 1; i < bots.size(); ++i)
            MoveTo(bots[i], o + Vector3(80, 0, 80));
        // 1.8 s is still inside the 2 s of confusion; the further 0.4 s below brings the total to
        // 2.2 s, safely past its end.
        Seconds(1.8f);
        EXPECT_TRUE(duck.input->Lost());
        // Compared exactly, because a confused duck returns before writing the point. Any
        // recomputation would show, even one giving nearly the same place.
        EXPECT_EQ(duck.input->escapeDirection, point);
        Seconds(0.4f);
        EXPECT_FALSE(duck.input->Lost());
        // Runs from the chaser to the duck, the reverse of the vectors the duck stores, so it is
        // already the direction of flight.
        const Vector3 away =
            duck.object->GetTransform()->Position() - bots[0].object->GetTransform()->Position();
        const Vector3 expected = duck.object->GetTransform()->Position() + away.Normalized() * 18.0f;
        EXPECT_LT(Vector3::Distance(duck.input->escapeDirection, expected), 0.5f)
            << "one chaser left: 18 units away from it";
    }
}

TEST_F(DuckInputTest, AChaserWhoseInputIsBlockedIsNotCounted)
{
    Flow();
    int index = 0;
    for (const bool blocked : {true, false})
    {
        SCOPED_TRACE(blocked);
        const Vector3 o = CasePlace(index++);
        Duck duck = MakeDuck(o);
        duck.input->startEscapeDelay = 0.2f;
        Bot chaser = Chaser(o + Vector3(2, 0, 0), 700);
        if (blocked)
            chaser.walker->DisableInput();
        // Several times the longest possible delay of 0.2 s, so a duck that is still idle was
        // never asked to flee.
        Seconds(1.0f);
        EXPECT_EQ(duck.input->duckState(), blocked ? DuckState::Idle : DuckState::Escape);
        // The id shows that the blocked chaser was dropped before being recorded, not merely that
        // the duck stayed calm.
        EXPECT_EQ(duck.input->firstControlledPlayerViewId, blocked ? -1 : 700);
    }
}

TEST_F(DuckInputTest, NothingIsCountedOutsidePlay)
{
    Flow(GameState::Counting);
    Duck duck = MakeDuck({0, 0, 0});
    duck.input->startEscapeDelay = 0.0f;
    Chaser({2, 0, 0}, 700);
    Seconds(1.0f);
    EXPECT_EQ(duck.input->duckState(), DuckState::Idle);
    // Still -1 because OnFrame leaves before CollectChasers when the match is not in play.
    EXPECT_EQ(duck.input->firstControlledPlayerViewId, -1);
}

TEST_F(DuckInputTest, HopsWhenSomebodyIsInItsJumpVolumeAndTheDrawSucceeds)
{
    struct Case
    {
        float probability;
        float chaserDistance;
        bool hops;
    };
    Flow();
    int index = 0;
    // The jump radius is 1.5: a chaser at 1 unit is inside it, one at 4 units is outside although
    // still within the warning radius of 6. The middle case has somebody inside but a draw that
    // cannot succeed.
    for (const Case c : {Case{1.0f, 1.0f, true}, Case{0.0f, 1.0f, false}, Case{1.0f, 4.0f, false}})
    {
        SCOPED_TRACE(testing::Message() << c.probability << " at " << c.chaserDistance);
        const Vector3 o = CasePlace(index++);
        Duck duck = MakeDuck(o);
        duck.input->jumpProbability = c.probability;
        Chaser(o + Vector3(c.chaserDistance, 0, 0), 800 + index);
        Steps(2);
        duck.input->IsJumpKeyPressed();
        // Called directly, so the result does not depend on where the check routine stands in its
        // 0.2 s period.
        duck.input->Check();
        EXPECT_EQ(duck.input->IsJumpKeyPressed(), c.hops);
    }
}

TEST_F(DuckInputTest, AWarningVolumeOfTwoMeansPressedBySeveral)
{
    Flow();
    Duck duck = MakeDuck({0, 0, 0});
    Chaser({2, 0, 0}, 901);
    Steps(2);
    // One character is not enough, as the count must exceed one. The second, on the other side,
    // tips it.
    EXPECT_FALSE(duck.input->ControlledByMultiPlayer());
    Chaser({-2, 0, 0}, 902);
    Steps(2);
    EXPECT_TRUE(duck.input->ControlledByMultiPlayer());
    EXPECT_FLOAT_EQ(duck.input->WarningRadius(), 6.0f);
    // Start has to register the duck as the walker's input; otherwise the walker would not take
    // its commands from it.
    EXPECT_EQ(duck.walker->GetCharacterInput(), duck.input);
}

} // namespace
} // namespace Wobbly::Testing
