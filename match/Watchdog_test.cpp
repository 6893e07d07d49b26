#include "match/Watchdog.h"

#include "engine/services/Application.h"
#include "engine/services/Log.h"

#include <cmath>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace Wobbly
{
namespace
{
using std::chrono::milliseconds;

TEST(Watchdog, DeadlineFromTheSetting)
{
    const struct
    {
        float minutes;
        int64_t ms;
    } cases[] = {{30.0f, 1800000}, {0.0f, 1800000}, {-5.0f, 1800000},
                 {0.5f, 30000},    {NAN, 1800000},  {2.0f, 120000}};
    for (const auto& c : cases)
        EXPECT_EQ(Watchdog::Deadline(c.minutes).count(), c.ms) << c.minutes;
}

// Waits return at once; the test sees what the watchdog asked for.
struct Recorded
{
    std::mutex mutex;
    std::vector<milliseconds> waits;
    int quits = 0;
    std::vector<int> kills;
    bool stillAlive = true; // what the grace wait answers
};

Watchdog::Actions Inject(Recorded& r)
{
    Watchdog::Actions a;
    a.wait = [&r](milliseconds time)
    {
        std::lock_guard lock(r.mutex);
        r.waits.push_back(time);
        return r.waits.size() == 1 || r.stillAlive;
    };
    a.requestQuit = [&r]
    {
        std::lock_guard lock(r.mutex);
        ++r.quits;
    };
    a.kill = [&r](int pid)
    {
        std::lock_guard lock(r.mutex);
        r.kills.push_back(pid);
    };
    return a;
}

TEST(Watchdog, HalfAMinuteAsksToQuitAfter30000MsThenKillsTheOwnProcess)
{
    Engine::Log::SetEchoToStderr(false);
    Recorded r;
    float setting = 0.5f;
    {
        Watchdog watchdog(Inject(r));
        watchdog.Arm(setting);
        EXPECT_TRUE(watchdog.Armed());
    } // joins
    ASSERT_EQ(r.waits.size(), 2u);
    EXPECT_EQ(r.waits[0], milliseconds(30000));
    EXPECT_EQ(r.waits[1], Watchdog::kKillGrace);
    EXPECT_EQ(r.quits, 1);
    EXPECT_EQ(r.kills, std::vector<int>{Engine::Application::ProcessId()});
    EXPECT_EQ(setting, 0.5f);
}

TEST(Watchdog, ANonPositiveSettingBecomesThirtyMinutes)
{
    Engine::Log::SetEchoToStderr(false);
    Recorded r;
    float setting = -5.0f;
    {
        Watchdog watchdog(Inject(r));
        watchdog.Arm(setting);
    }
    EXPECT_EQ(setting, 30.0f);
    ASSERT_FALSE(r.waits.empty());
    EXPECT_EQ(r.waits[0], milliseconds(1800000));
}

TEST(Watchdog, AProcessThatStopsInTheGraceIsNotKilled)
{
    Engine::Log::SetEchoToStderr(false);
    Recorded r;
    r.stillAlive = false;
    float setting = 1.0f;
    {
        Watchdog watchdog(Inject(r));
        watchdog.Arm(setting);
    }
    EXPECT_EQ(r.quits, 1);
    EXPECT_TRUE(r.kills.empty());
}

TEST(Watchdog, DisarmEndsTheRealWaitWithoutAQuit)
{
    Engine::Log::SetEchoToStderr(false);
    int quits = 0;
    int kills = 0;
    Watchdog::Actions a;
    a.requestQuit = [&] { ++quits; };
    a.kill = [&](int) { ++kills; };
    Watchdog watchdog(a);
    float setting = 30.0f;
    watchdog.Arm(setting);
    watchdog.Disarm();
    EXPECT_FALSE(watchdog.Armed());
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(kills, 0);
}

} // namespace
} // namespace Wobbly
