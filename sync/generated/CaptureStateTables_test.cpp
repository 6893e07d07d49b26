// The capture pad's state in the tick engine's frames: its timer, entry and progress, then the gear
// base's two fields.
#include "net/objects/sync/PackRoundTrip.h"
#include "sync/generated/Pack_OccupyPoints.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{

using namespace Corvid::Network;

TEST(CaptureStateTables, ThePadsTimerEntryAndProgressReachThePhone)
{
    OccupyPoints pad;
    pad.timer = 1.25f;
    pad.isEnter = true;
    pad.progress = 0.625f;
    pad.enablePRroot = false;
    OccupyPoints copy;
    Corvid::Network::Testing::PackRoundTrip(pad, copy);
    EXPECT_EQ(Packer<OccupyPoints>::FieldCount, 5);
    EXPECT_EQ(copy.timer, 1.25f);
    EXPECT_TRUE(copy.isEnter);
    EXPECT_EQ(copy.progress, 0.625f);
    EXPECT_FALSE(copy.enablePRroot);
}

} // namespace
} // namespace Wobbly
