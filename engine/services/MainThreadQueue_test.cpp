#include "engine/services/MainThreadQueue.h"

#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

using namespace Engine;

TEST(MainThreadQueue, ActionsFromOtherThreadsRunOnDrainingThreadInOrder)
{
    MainThreadQueue queue;
    const auto mainId = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;

    constexpr int kThreads = 4;
    constexpr int kPerThread = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&queue, &order, &ranOn, t]
            {
                for (int i = 0; i < kPerThread; ++i)
                    queue.Post(
                        [&order, &ranOn, t, i]
                        {
                            order.push_back(t * kPerThread + i);
                            ranOn.push_back(std::this_thread::get_id());
                        });
            });
    }
    for (auto& th : threads)
        th.join();

    EXPECT_TRUE(order.empty());
    EXPECT_EQ(queue.Drain(), static_cast<size_t>(kThreads * kPerThread));
    ASSERT_EQ(order.size(), static_cast<size_t>(kThreads * kPerThread));
    for (auto id : ranOn)
        EXPECT_EQ(id, mainId);
    // Each thread's actions keep their posting order.
    std::vector<int> last(kThreads, -1);
    for (int v : order)
    {
        EXPECT_GT(v % kPerThread, last[v / kPerThread]);
        last[v / kPerThread] = v % kPerThread;
    }
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueue, PostFromMainThreadOrFromAnActionWaitsForNextDrain)
{
    MainThreadQueue queue;
    int ran = 0;
    queue.Post(
        [&]
        {
            ++ran;
            queue.Post([&] { ran += 10; });
            // A nested drain is refused, so order holds.
            EXPECT_EQ(queue.Drain(), 0u);
        });
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(queue.PendingCount(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran, 11);
}

TEST(MainThreadQueue, ThrowingActionIsLoggedAndOthersStillRun)
{
    Log::SetEchoToStderr(false);
    std::vector<std::string> exceptions;
    const int handle = Log::AddMainThreadListener(
        [&](std::string_view m, std::string_view, LogKind k)
        {
            if (k == LogKind::Exception)
                exceptions.emplace_back(m);
        });
    MainThreadQueue queue;
    int ran = 0;
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { ++ran; });
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("boom"), std::string::npos);
    Log::RemoveListener(handle);
    Log::SetEchoToStderr(true);
}

TEST(MainThreadQueue, ClearDropsPendingActions)
{
    MainThreadQueue queue;
    int ran = 0;
    queue.Post([&] { ++ran; });
    queue.Post(nullptr);
    EXPECT_EQ(queue.PendingCount(), 1u);
    queue.Clear();
    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_EQ(ran, 0);
}
