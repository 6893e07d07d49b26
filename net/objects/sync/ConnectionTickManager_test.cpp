#include "net/objects/sync/ConnectionTickManager.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace Corvid::Network;

namespace
{

class JitterBuffer : public ::testing::Test
{
protected:
    JitterBuffer() { settings.CalculateBufferValues(0.02f); }

    // A peer whose frame `origin` is due at local frame `local`, with the given sender frames buffered.
    ConnectionTickOffsets& Peer(int32_t local, int32_t origin, std::initializer_list<int32_t> buffered,
                                bool started, bool late)
    {
        connections.PreSnapshot(local);
        ConnectionTickOffsets& o = connections.LogIncomingFrame(2, origin, arrival);
        o.localToOriginFrame = (origin - local + 30) % 30;
        o.originToLocalFrame = 30 - o.localToOriginFrame;
        o.validFrameMask.SetAllFalse();
        for (const int32_t f : buffered)
            o.validFrameMask.Set(f, true);
        o.hadInitialSnapshot = started;
        o.frameArrivedTooLate = late;
        return o;
    }

    TickEngineSettings settings;
    ConnectionTickManager connections{settings};
    int32_t arrival = 0;
};

TEST_F(JitterBuffer, FirstFrameIsDueTargetBufferSizeFramesLater)
{
    connections.PreSnapshot(10);
    ConnectionTickOffsets& o = connections.LogIncomingFrame(2, 25, arrival);
    EXPECT_EQ(o.originToLocalFrame, 17);
    EXPECT_EQ(o.localToOriginFrame, 13);
    EXPECT_EQ(o.ConvertFrameOriginToLocal(25), 12);
    EXPECT_EQ(o.ConvertFrameLocalToOrigin(12), 25);
    EXPECT_EQ(arrival, -2);
    EXPECT_EQ(connections.connections, std::vector<int32_t>{2});
    EXPECT_TRUE(connections.needToSendInitialForNewConn);
}

TEST_F(JitterBuffer, ArrivalIsMeasuredWithinHalfACycle)
{
    connections.PreSnapshot(10);
    connections.LogIncomingFrame(2, 25, arrival); // due at local 12
    struct Case
    {
        int32_t origin, arrival;
    };
    for (const Case c : {Case{23, 0}, Case{22, 1}, Case{20, 3}, Case{26, -3}, Case{8, -15}, Case{9, 14}})
    {
        connections.LogIncomingFrame(2, c.origin, arrival);
        EXPECT_EQ(arrival, c.arrival) << c.origin;
    }
    EXPECT_TRUE(connections.GetOffsets(2)->frameArrivedTooLate);
}

TEST_F(JitterBuffer, AdvanceCountCases)
{
    struct Case
    {
        const char* name;
        std::initializer_list<int32_t> buffered;
        bool started, late;
        int32_t advance, slide;
    };
    const Case cases[] = {
        {"two buffered between minimum and maximum", {12, 13}, true, false, 1, 0},
        {"nothing buffered after a late arrival holds", {}, true, true, 0, -1},
        {"nothing buffered, nothing late, moves on", {}, true, false, 1, 0},
        {"before the first snapshot, five buffered skip to the target",
         {12, 13, 14, 15, 16},
         false,
         false,
         3,
         2},
        {"before the first snapshot, nothing waits", {}, false, false, 0, -1},
        {"before the first snapshot, the target depth", {12, 13}, false, false, 1, 0},
    };
    for (const Case& c : cases)
    {
        connections.OnPlayerLeftRoom(2);
        ConnectionTickOffsets& o = Peer(20, 12, c.buffered, c.started, c.late);
        const int32_t before = o.localToOriginFrame;
        connections.PreSnapshot(20);
        EXPECT_EQ(o.advanceCount, c.advance) << c.name;
        connections.PostSnapshot(20);
        EXPECT_EQ((o.localToOriginFrame - before + 30) % 30, (c.slide + 30) % 30) << c.name;
        EXPECT_EQ(o.ConvertFrameOriginToLocal(o.ConvertFrameLocalToOrigin(21)), 21) << c.name;
        EXPECT_EQ(o.hadInitialSnapshot, c.started || c.advance > 0) << c.name;
    }
}

TEST_F(JitterBuffer, TooSmallBufferGrowsAfterTicksBeforeGrow)
{
    settings._minBufferSize = 2;
    settings.CalculateBufferValues(0.02f);
    ConnectionTickOffsets& o = Peer(20, 12, {}, true, false);
    // One frame buffered each tick: below the minimum of 2; the hold comes at the 8th tick.
    for (int32_t tick = 1; tick <= 8; ++tick)
    {
        const int32_t origin = o.ConvertFrameLocalToOrigin(20 + tick);
        o.validFrameMask.Set(origin, true);
        connections.PreSnapshot(20 + tick);
        EXPECT_EQ(o.numOfSequentialFramesWithTooSmallBuffer, tick);
        EXPECT_EQ(o.advanceCount, tick < 8 ? 1 : 0) << tick;
        connections.PostSnapshot(20 + tick);
    }
}

TEST_F(JitterBuffer, TooLargeBufferShrinksAfterTicksBeforeShrink)
{
    ConnectionTickOffsets& o = Peer(20, 12, {}, true, false);
    std::vector<int32_t> advances;
    for (int32_t tick = 0; tick < 8; ++tick)
    {
        const int32_t origin = o.ConvertFrameLocalToOrigin(20 + tick);
        for (int32_t k = 0; k < 5; ++k)
            o.validFrameMask.Set((origin + k) % 30, true);
        connections.PreSnapshot(20 + tick);
        advances.push_back(o.advanceCount);
        connections.PostSnapshot(20 + tick);
    }
    // Five buffered (above the maximum of 3): six ticks of 1, then a skip to the target depth.
    EXPECT_EQ(advances, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 4, 1}));
}

TEST_F(JitterBuffer, ValidFrameWindowWrapsWithTheFrameIds)
{
    // Sender frames 28, 29, 0 and 1 buffered from origin 28: four frames, across the wrap.
    ConnectionTickOffsets& o = Peer(5, 28, {28, 29, 0, 1}, false, false);
    EXPECT_EQ(o.validFrameMask.BitCount(), 30);
    EXPECT_EQ(o.validFrameMask.CountValidRange(28, settings.quaterFrameCount), 4);
    connections.PreSnapshot(5);
    EXPECT_EQ(o.advanceCount, 2);
    // Retiring wraps too: the seven frames before origin - 7 are cleared, whatever side of 0 they lie.
    o.validFrameMask.SetAllTrue();
    connections.PostSnapshot(5);
    const int32_t origin = o.ConvertFrameLocalToOrigin(5) - 1; // the mapping slid by advance - 1
    for (int32_t back = 1; back <= 14; ++back)
        EXPECT_EQ(o.validFrameMask.Get(((origin - back) % 30 + 30) % 30), back <= 7) << back;
}

TEST_F(JitterBuffer, ReenteringActorRebuildsItsMapping)
{
    connections.PreSnapshot(10);
    connections.LogIncomingFrame(2, 25, arrival);
    connections.needToSendInitialForNewConn = false;
    connections.OnPlayerEnteredRoom(2, false);
    EXPECT_EQ(connections.GetOffsets(2), nullptr);
    EXPECT_EQ(connections.connections, std::vector<int32_t>{2});
    connections.LogIncomingFrame(2, 3, arrival);
    EXPECT_EQ(connections.GetOffsets(2)->ConvertFrameOriginToLocal(3), 12);
    connections.OnPlayerEnteredRoom(3, false);
    connections.OnPlayerEnteredRoom(1, true);
    EXPECT_EQ(connections.connections, (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(connections.needToSendInitialForNewConn);
    connections.OnPlayerLeftRoom(2);
    EXPECT_EQ(connections.connections, std::vector<int32_t>{3});
    EXPECT_EQ(connections.GetOffsets(2), nullptr);
}

} // namespace
