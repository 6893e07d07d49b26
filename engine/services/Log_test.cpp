#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;

TEST(Log, MainThreadListenersSeeOnlyMainThreadLinesAnyThreadListenersSeeAll)
{
    Log::SetEchoToStderr(false);
    std::vector<std::string> mainSeen;
    std::atomic<int> anySeen{0};
    const int a = Log::AddMainThreadListener(
        [&](std::string_view m, std::string_view, LogKind k)
        { mainSeen.push_back(std::string(LogKindName(k)) + ":" + std::string(m)); });
    const int b = Log::AddAnyThreadListener([&](std::string_view, std::string_view, LogKind) { ++anySeen; });

    Log::Warning("here");
    std::thread([] { Log::Error("there"); }).join();
    Log::RemoveListener(a);
    Log::Info("after removal");

    EXPECT_EQ(mainSeen, std::vector<std::string>{"Warning:here"});
    EXPECT_EQ(anySeen.load(), 3);
    Log::RemoveListener(b);
    Log::SetEchoToStderr(true);
}
