#include "framework/pool/ReferencePool.h"
#include "framework/time/TickManager.h"
#include "framework/time/TimerManager.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using Framework::TickManager;
using FrameWork::TimerManager;

namespace
{

class TimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TimerManager::Destroy();
        TickManager::Reset();
    }
    void TearDown() override
    {
        TimerManager::Destroy();
        TimerManager::SetNextId(1);
    }
    static void Frame(float seconds)
    {
        TickManager::Update(seconds);
        TimerManager::Update();
    }
};

TEST_F(TimerTest, ClockDropsFractionsAndClampsLongFrames)
{
    struct Case
    {
        float seconds;
        int64_t tick;
    };
    const Case cases[] = {{0.0167f, 16}, {0.0005f, 0}, {2.5f, 1000}, {0.03f, 30}, {-1.0f, 0}};
    for (const Case& c : cases)
    {
        const int64_t before = TickManager::Tick();
        TickManager::Update(c.seconds);
        EXPECT_EQ(TickManager::Tick() - before, c.tick) << c.seconds;
        EXPECT_EQ(TickManager::DeltaTick(), c.tick);
    }
    EXPECT_FLOAT_EQ(TickManager::DeltaTime(), 0.00001f);
}

TEST_F(TimerTest, ProgressAndCompletionUnderThirtyMillisecondFrames)
{
    std::vector<std::pair<int, int64_t>> progress;
    std::vector<std::pair<int, uint32_t>> completed;
    int frame = 0;
    const uint32_t id = TimerManager::CreateTimer(
        100, 50, [&](int64_t elapsed) { progress.emplace_back(frame, elapsed); }, 200,
        [&](uint32_t done) { completed.emplace_back(frame, done); });
    for (frame = 1; frame <= 12; ++frame)
        Frame(0.03f);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int64_t>>{{4, 20}, {6, 80}, {8, 140}, {10, 200}}));
    EXPECT_EQ(completed, (std::vector<std::pair<int, uint32_t>>{{10, id}}));
    EXPECT_EQ(TimerManager::GetTimer(id), nullptr);
    EXPECT_EQ(TimerManager::ActiveCount(), 0u);
}

TEST_F(TimerTest, ZeroSettingsNeverCallBackAndStayUntilReleased)
{
    int calls = 0;
    const uint32_t id = TimerManager::CreateTimer(
        0, 0, [&](int64_t) { ++calls; }, 0, [&](uint32_t) { ++calls; });
    for (int i = 0; i < 50; ++i)
        Frame(0.1f);
    EXPECT_EQ(calls, 0);
    ASSERT_NE(TimerManager::GetTimer(id), nullptr);
    TimerManager::ReleaseTimer(id);
    Frame(0.1f);
    EXPECT_EQ(TimerManager::GetTimer(id), nullptr);
}

TEST_F(TimerTest, NewTimersWaitForTheNextUpdate)
{
    int calls = 0;
    const uint32_t id = TimerManager::CreateTimer(
        0, 1, [&](int64_t) { ++calls; }, 0, nullptr);
    EXPECT_EQ(TimerManager::GetTimer(id), nullptr);
    TimerManager::ReleaseTimer(id); // not active yet: no effect
    Frame(0.01f);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(TimerManager::GetTimer(id), nullptr);

    // A timer made inside a callback first runs in the frame after.
    int inner = 0;
    TimerManager::CreateTimer(
        0, 1,
        [&](int64_t)
        {
            if (inner == 0)
                TimerManager::CreateTimer(
                    0, 1, [&](int64_t) { ++inner; }, 0, nullptr);
            inner = std::max(inner, 0);
        },
        1, nullptr);
    Frame(0.01f);
    EXPECT_EQ(inner, 0);
    Frame(0.01f);
    EXPECT_EQ(inner, 1);
}

TEST_F(TimerTest, ReleaseFromAnotherCallbackTakesEffectNextFrame)
{
    uint32_t victim = 0;
    int victimCalls = 0;
    victim = TimerManager::CreateTimer(
        0, 1, [&](int64_t) { ++victimCalls; }, 0, nullptr);
    TimerManager::CreateTimer(
        0, 1, [&](int64_t) { TimerManager::ReleaseTimer(victim); }, 0, nullptr);
    Frame(0.01f);
    EXPECT_LE(victimCalls, 1);
    Frame(0.01f);
    EXPECT_EQ(TimerManager::GetTimer(victim), nullptr);
    const int after = victimCalls;
    Frame(0.01f);
    EXPECT_EQ(victimCalls, after);
}

TEST_F(TimerTest, WrappingIdsSkipZeroAndIdsInUse)
{
    TimerManager::SetNextId(std::numeric_limits<uint32_t>::max());
    const uint32_t last = TimerManager::CreateTimer(0, 0, nullptr, 0, nullptr);
    EXPECT_EQ(last, std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(TimerManager::CreateTimer(0, 0, nullptr, 0, nullptr), 1u);
    EXPECT_EQ(TimerManager::CreateTimer(0, 0, nullptr, 0, nullptr), 2u);
    Frame(0.01f);
    // Round again: 1 and 2 are still active, so the next new id is 3.
    TimerManager::SetNextId(std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(TimerManager::CreateTimer(0, 0, nullptr, 0, nullptr), 3u);
    EXPECT_EQ(TimerManager::ActiveCount(), 3u);
}

TEST_F(TimerTest, TimersAreReusedFromTheReferencePool)
{
    auto created = []
    {
        for (const auto& info : Framework::ReferencePool::GetAllReferencePoolInfos())
        {
            if (info.Type == typeid(FrameWork::Timer))
                return info.AddReferenceCount;
        }
        return 0;
    };
    TimerManager::CreateTimer(0, 0, nullptr, 1, nullptr);
    Frame(0.01f); // completes
    Frame(0.01f); // back in the pool
    const int before = created();
    const uint32_t b = TimerManager::CreateTimer(0, 0, nullptr, 0, nullptr);
    Frame(0.01f);
    EXPECT_EQ(created(), before);
    ASSERT_NE(TimerManager::GetTimer(b), nullptr);
    EXPECT_EQ(TimerManager::GetTimer(b)->Id(), b);
}

} // namespace
