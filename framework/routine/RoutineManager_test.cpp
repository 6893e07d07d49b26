#include "framework/routine/RoutineManager.h"
#include "framework/time/FrameClockDriver.h"
#include "framework/time/TickManager.h"
#include "framework/time/TimerManager.h"

#include "engine/loop/EngineTest.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using FrameWork::RoutineManager;

namespace
{

class RoutineManagerTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        Engine::EngineTest::SetUp();
        RoutineManager::Reset();
    }
    void TearDown() override
    {
        RoutineManager::Reset();
        Engine::EngineTest::TearDown();
    }
    // Frames of a quarter second (exact in binary), counted from 1.
    void Quarters(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            ++_frame;
            Engine::Runtime::Get().Frame(0.25f);
        }
    }
    int _frame = 0;
};

TEST_F(RoutineManagerTest, InstanceIsOnePersistentRunner)
{
    RoutineManager* runner = RoutineManager::Instance();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(RoutineManager::Instance(), runner);
    EXPECT_EQ(runner->GetName(), "RoutineManager");
}

TEST_F(RoutineManagerTest, NonPositiveDelaysCallBeforeReturning)
{
    int calls = 0;
    RoutineManager::Instance()->DelayCall(0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    RoutineManager::Instance()->DelayCall(-1.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    RoutineManager::Delay(0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 3);
    RoutineManager::Instance()->DelayCall(1.0f, nullptr); // no callback: waits and ends quietly
    Quarters(8);
}

TEST_F(RoutineManagerTest, CountedRepeatsComeAtOnceThenEveryRate)
{
    std::vector<int> frames;
    auto handle = RoutineManager::Instance()->RepeatingCall(0.0f, 1.0f, 3, [&] { frames.push_back(_frame); });
    EXPECT_EQ(frames, std::vector<int>{0});
    Quarters(20);
    EXPECT_EQ(frames, (std::vector<int>{0, 4, 8}));
    EXPECT_FALSE(handle.IsRunning());

    int none = 0;
    RoutineManager::Instance()->RepeatingCall(0.0f, 1.0f, 0, [&] { ++none; });
    Quarters(8);
    EXPECT_EQ(none, 0);
}

TEST_F(RoutineManagerTest, ConditionalRepeatEndsWhenTheConditionFails)
{
    std::vector<int> frames;
    auto handle = RoutineManager::Instance()->RepeatingCall(
        2.0f, 1.0f, [&] { return frames.size() < 2; }, [&] { frames.push_back(_frame); });
    Quarters(15);
    EXPECT_EQ(frames, (std::vector<int>{8, 12}));
    EXPECT_TRUE(handle.IsRunning());
    Quarters(1); // 4 s: the condition is false, the routine ends without a call
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(frames.size(), 2u);
}

TEST_F(RoutineManagerTest, StoppedTimeHoldsRoutinesButNotRealTimeDelays)
{
    Engine::Time::SetTimeScale(0.0f);
    bool game = false;
    bool real = false;
    RoutineManager::Instance()->DelayCall(1.0f, [&] { game = true; });
    RoutineManager::Delay(1.0f, [&] { real = true; });
    Quarters(3);
    EXPECT_FALSE(real);
    Quarters(1);
    EXPECT_TRUE(real);
    Quarters(40);
    EXPECT_FALSE(game);
}

TEST_F(RoutineManagerTest, RealTimeDelayOutlivesTheRunnerAndReportsExceptions)
{
    std::vector<std::pair<std::string, Engine::LogKind>> entries;
    const int listener =
        Engine::Log::AddMainThreadListener([&](std::string_view m, std::string_view, Engine::LogKind k)
                                           { entries.emplace_back(std::string(m), k); });
    bool routine = false;
    bool delayed = false;
    RoutineManager::Instance()->DelayCall(0.5f, [&] { routine = true; });
    RoutineManager::Delay(0.5f, [&] { delayed = true; });
    RoutineManager::Delay(0.5f, [] { throw std::runtime_error("late"); });
    Engine::Object::DestroyImmediate(RoutineManager::Instance()->GetSceneObject());
    Quarters(4);
    EXPECT_FALSE(routine);
    EXPECT_TRUE(delayed);
    bool reported = false;
    for (const auto& [message, kind] : entries)
        reported =
            reported || (kind == Engine::LogKind::Exception && message.find("late") != std::string::npos);
    EXPECT_TRUE(reported);
    Engine::Log::RemoveListener(listener);
}

TEST_F(RoutineManagerTest, AfterDestructionInstanceIsAbsentAndSaysSoEveryTime)
{
    std::vector<std::string> lines;
    const int listener = Engine::Log::AddMainThreadListener(
        [&](std::string_view m, std::string_view, Engine::LogKind) { lines.emplace_back(m); });
    Engine::Object::DestroyImmediate(RoutineManager::Instance()->GetSceneObject());
    EXPECT_TRUE(RoutineManager::IsDisposing());
    EXPECT_EQ(RoutineManager::Instance(), nullptr);
    EXPECT_EQ(RoutineManager::Instance(), nullptr);
    Engine::Log::RemoveListener(listener);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
    {
        EXPECT_EQ(line.rfind("<color=#FF0000FF>[", 0), 0u) << line;
        EXPECT_NE(line.find("]->RoutineManager is disposing, can not call instance</color>"),
                  std::string::npos);
    }
}

class FrameClockDriverTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        Engine::EngineTest::SetUp();
        FrameWork::TimerManager::Destroy();
        Framework::TickManager::Reset();
        FrameWork::FrameClockDriver::Attach();
    }
    void TearDown() override
    {
        FrameWork::FrameClockDriver::Detach();
        FrameWork::TimerManager::Destroy();
        Engine::EngineTest::TearDown();
    }
};

// The engine loop drives the clock in every role: a timer started without any client shell fires.
TEST_F(FrameClockDriverTest, EngineFramesDriveTimers)
{
    FrameWork::FrameClockDriver::Attach(); // a second attach must not double the clock
    std::vector<int64_t> progress;
    int completedAt = 0;
    int frame = 0;
    FrameWork::TimerManager::CreateTimer(
        100, 50, [&](int64_t e) { progress.push_back(e); }, 200, [&](uint32_t) { completedAt = frame; });
    for (frame = 1; frame <= 12; ++frame)
        Engine::Runtime::Get().Frame(0.03f);
    EXPECT_EQ(progress, (std::vector<int64_t>{20, 80, 140, 200}));
    EXPECT_EQ(completedAt, 10);
    EXPECT_EQ(Framework::TickManager::Tick(), 360);
}

} // namespace
