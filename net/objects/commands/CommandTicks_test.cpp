/*
 * Checks stepping, ordering and differences on a ring of 30 frames by 3 sub-frames, 90 ticks in
 * all, including pairs on either side of the wrap.
 */
#include "net/objects/commands/CommandTicks.h"

#include <gtest/gtest.h>

using namespace Corvid::Network;

namespace
{

const CommandTicks ticks(30, 3);

TEST(CommandTicks, StepsWrapAtTheEndOfTheRing)
{
    struct Case
    {
        int32_t frame, sub, steps, wantFrame, wantSub;
    };
    // From 28.0, seven steps carry two frames and leave sub-frame 1, so frame 30 wraps and the
    // result is 0.1.
    for (const Case c : {Case{29, 2, 1, 0, 0}, Case{4, 1, 1, 4, 2}, Case{-1, 2, 1, 0, 0},
                         Case{28, 0, 7, 0, 1}, Case{0, 0, 89, 29, 2}})
    {
        int32_t frame = c.frame;
        int32_t sub = c.sub;
        // A count of 1 takes the single stepper; the larger counts test the division and
        // remainder.
        if (c.steps == 1)
            ticks.StepOneSubFrame(frame, sub);
        else
            ticks.StepXSubFrames(c.steps, frame, sub);
        EXPECT_EQ(frame, c.wantFrame) << c.frame << " " << c.sub << " +" << c.steps;
        EXPECT_EQ(sub, c.wantSub) << c.frame << " " << c.sub << " +" << c.steps;
    }
}

TEST(CommandTicks, CompareAndMinusAcrossTheWrap)
{
    EXPECT_EQ(ticks.acceptable, 21);
    EXPECT_EQ(ticks.LooseCompareFrames(0, 0, 29, 2), 1);
    EXPECT_EQ(ticks.LooseCompareFrames(29, 2, 0, 0), -1);
    EXPECT_EQ(ticks.LooseCompareFrames(5, 1, 4, 2), 2);
    EXPECT_EQ(ticks.LooseCompareFrames(4, 2, 4, 2), 0);
    struct Case
    {
        int32_t fa, sa, fb, sb, want;
    };
    // 7.0 minus 0.0 is 21, the largest gap accepted, and 7.1 makes it 22. 3.0 minus 26.0 is -69,
    // which wraps to 21.
    for (const Case c :
         {Case{0, 0, 29, 2, 1}, Case{29, 2, 0, 0, -1}, Case{10, 0, 0, 0, CommandTicks::kInvalid},
          Case{7, 0, 0, 0, 21}, Case{7, 1, 0, 0, CommandTicks::kInvalid}, Case{3, 0, 26, 0, 21},
          Case{5, 2, 5, 0, 2}})
        EXPECT_EQ(ticks.Minus(c.fa, c.sa, c.fb, c.sb), c.want)
            << c.fa << "." << c.sa << " - " << c.fb << "." << c.sb;
}

} // namespace
