#include "net/room/server/room/RoomFiber.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

namespace Corvid::Network::Server
{
namespace
{

TEST(ThreadFiberTest, RunsJobsInOrderSkipsCancelledOnesAndDropsPendingOnes)
{
    std::vector<int> ran;
    std::promise<void> done;
    std::promise<void> gate;
    {
        ThreadFiber fiber;
        // Held in a first job, so that the due job cannot run before it is cancelled.
        fiber.Enqueue([opened = gate.get_future().share()] { opened.wait(); });
        auto cancelled = fiber.Schedule([&ran] { ran.push_back(99); }, 0);
        cancelled->Cancel();
        gate.set_value();
        fiber.Enqueue([&ran] { ran.push_back(1); });
        fiber.Enqueue([&ran] { ran.push_back(2); });
        fiber.Schedule([&ran] { ran.push_back(3); }, 3'600'000);
        fiber.Enqueue([&done] { done.set_value(); });
        done.get_future().wait();
    }
    // The hour-long job was dropped with the fiber, which did not wait for it.
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

} // namespace
} // namespace Corvid::Network::Server
