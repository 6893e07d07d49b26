#include <gtest/gtest.h>

#include "framework/loading/SceneLoaderManager.h"
#include "net/objects/facade/FacadeHarnessTest.h"

namespace Corvid::Network::Testing
{
namespace
{

class LevelLoadFailureTest : public FacadeHarnessTest
{
};

TEST_F(LevelLoadFailureTest, AFailedLoadEndsTheLoadAndTheCallsHeldForItRun)
{
    NetworkPeer& a = Join("1001");
    const std::int32_t viewId = SpawnRoomObject("Probe", {&a});
    RpcProbe* probe = Get<RpcProbe>(a, viewId);
    ASSERT_NE(probe, nullptr);

    // The load and the frames that run it belong to a; the delay holds the load until the call is in.
    int failures = 0;
    a.Run(
        [&]
        {
            FrameWork::SceneLoaderManager::Instance()->LoadSceneAsync(
                "NoSuchLevel", nullptr, 0.0f, Engine::LoadSceneMode::Single, true, nullptr,
                [&] { ++failures; }, 60.0f);
            EXPECT_FALSE(CorvidNetwork::IsMessageQueueRunning());
        });
    server->Run([&] { server->View(viewId)->RPC("Bare", RpcTarget::Others); });
    ASSERT_TRUE(
        a.Run([&] { return harness->PumpUntil([&] { return a.queues->dispatchTaskQueue.Count() > 0; }); }));
    harness->Settle(5);
    EXPECT_TRUE(probe->calls.empty()) << "held while the level loads";

    a.Run(
        [&]
        {
            for (int i = 0; i < 5 && failures == 0; ++i)
            {
                Engine::Runtime::Get().Frame(30.0f);
            }
        });
    ASSERT_EQ(failures, 1);
    a.Run(
        [&]
        {
            EXPECT_TRUE(CorvidNetwork::IsMessageQueueRunning());
            EXPECT_FALSE(CorvidNetwork::State().loadingLevelAndPausedNetwork);
            EXPECT_EQ(CorvidNetwork::State().loadingLevelId, -1);
            EXPECT_FALSE(CorvidNetwork::State().loadingLevelName.has_value());
        });
    EXPECT_TRUE(log.Contains("Loading level NoSuchLevel failed"));
    ASSERT_TRUE(harness->PumpUntil([&] { return !probe->calls.empty(); }));
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Bare"}));
}

} // namespace
} // namespace Corvid::Network::Testing
