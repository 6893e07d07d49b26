#include "engine/loop/EngineTest.h"

#include <limits>

namespace Engine
{
namespace
{

class TimeTest : public EngineTest
{
};

TEST_F(TimeTest, FrameAdvancesTheClocks)
{
    Time::SetTimeScale(0.5f);
    Runtime::Get().Frame(0.1f);
    Runtime::Get().Frame(0.1f);
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::TimeSinceStart(), 0.1f);
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 0.2f);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 0.2f);
    EXPECT_EQ(Time::RealtimeSinceStartupMs(), 200);
    EXPECT_FLOAT_EQ(Time::FixedTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    Time::AdvanceRealtime(1.5);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 1.7f);
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 0.2f);
}

TEST_F(TimeTest, SettingsAreBounded)
{
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Time::SetFixedDeltaTime(0.0f);
    EXPECT_GT(Time::FixedDeltaTime(), 0.0f);
    Runtime::Get().Frame(-1.0f);
    EXPECT_EQ(Time::UnscaledTime(), 0.0f);
}

TEST_F(TimeTest, WallClockAndTicksFollowRealTime)
{
    Time::SetWallClock(1'700'000'000'000LL);
    Time::SetLocalOffsetMinutes(120);
    Runtime::Get().Frame(0.25f);
    EXPECT_EQ(Time::UnixTimeMs(), 1'700'000'000'250LL);
    EXPECT_EQ(Time::UtcTicks(), Time::kUnixEpochTicks + 1'700'000'000'250LL * 10'000);
    EXPECT_EQ(Time::LocalTicks() - Time::UtcTicks(), 120LL * 60 * 10'000'000);
}

TEST_F(TimeTest, TickCountWrapsAt32Bits)
{
    Time::SetTickCount(std::numeric_limits<int32_t>::max() - 10);
    Time::AdvanceRealtime(0.011);
    EXPECT_EQ(Time::TickCount(), std::numeric_limits<int32_t>::min());
    Time::AdvanceRealtime(0.005);
    EXPECT_EQ(Time::TickCount(), std::numeric_limits<int32_t>::min() + 5);
}

TEST_F(TimeTest, ResetStartsAfresh)
{
    Time::SetTimeScale(3.0f);
    Time::SetFixedDeltaTime(0.05f);
    Runtime::Get().Frame(0.1f);
    Runtime::Reset();
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::FixedDeltaTime(), Time::kDefaultFixedDeltaTime);
    EXPECT_EQ(Time::TimeSinceStart(), 0.0f);
}

} // namespace
} // namespace Engine
