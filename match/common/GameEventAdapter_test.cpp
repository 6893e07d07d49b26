#include "match/common/GameEventAdapter.h"

#include "engine/loop/LogCapture.h"
#include "match/common/SwitchEnvironmentData.h"
#include "match/common/TeamMatesDisplayData.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Wobbly
{
namespace
{
using E = GameEventAdapter;

// Every event of the hub, by name.
template <typename F> void ForEachEvent(F f)
{
    f(E::OnLevelConfigInit), f(E::OnStartClient), f(E::OnClientCameraAnimation), f(E::OnClientLevelCompleted);
    f(E::OnClientGameOver), f(E::OnClientExitGame), f(E::OnPlayerCountChanged), f(E::OnNetworkError);
    f(E::OnClientCount), f(E::OnClientGameStart), f(E::OnServerGameStart), f(E::OnGetItem),
        f(E::OnGameTimeSync);
    f(E::RequestClientLoadScene), f(E::OnUpdateHumanNum), f(E::OnClientPlayerFinish),
        f(E::OnClientPlayerGoal);
    f(E::OnClientEnterObserve), f(E::OnClientStopObserve), f(E::OnAsyncSceneLoaded), f(E::OnClientSyncPoint);
    f(E::OnAuthResponseError), f(E::OnClientAuthenticated), f(E::OnUpdateConferenceId),
        f(E::OnBeforeLoadScene);
    f(E::OnPostLoadScene), f(E::OnMatchSuccessc), f(E::OnSwitchEnvironmentTo), f(E::OnSwitchEnvironmentLeave);
    f(E::OnCutEnvironmentToNear), f(E::OnCutEnvironmentToFar), f(E::GameMessage), f(E::OnTeamBeginMatch);
    f(E::OnTeamMatchSuccess), f(E::OnRankInfoCam), f(E::OnPlayerInfoCam), f(E::OnSetUiMainCamPriority);
    f(E::OnDisconnected), f(E::OnConnected), f(E::OnPlayerStateChanged), f(E::OnDisplayTeamMates);
    f(E::OnHideTeamMatesPreviewAndShowLoading);
}

class GameEventAdapterTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ForEachEvent([](auto& event) { event.Clear(); });
    }
};

TEST_F(GameEventAdapterTest, ASubscriberAddedTwiceRunsTwiceAndARemovalTakesOne)
{
    std::vector<std::string> calls;
    const auto record = [&calls](const std::string& result) { calls.push_back(result); };
    const auto first = E::OnClientLevelCompleted.Add(record);
    E::OnClientLevelCompleted.Add(record);
    E::OnClientLevelCompleted.Invoke("win");
    EXPECT_EQ(calls, (std::vector<std::string>{"win", "win"}));

    EXPECT_TRUE(E::OnClientLevelCompleted.Remove(first));
    EXPECT_FALSE(E::OnClientLevelCompleted.Remove(first)) << "already gone";
    calls.clear();
    E::OnClientLevelCompleted.Invoke("lose");
    EXPECT_EQ(calls, (std::vector<std::string>{"lose"}));
    EXPECT_EQ(E::OnClientLevelCompleted.Count(), 1u);
}

TEST_F(GameEventAdapterTest, DisposeEmptiesExactlyTheNineClientFlowEvents)
{
    int completed = 0;
    int started = 0;
    E::OnClientLevelCompleted.Add([&completed](const std::string&) { ++completed; });
    E::OnClientGameStart.Add([&started] { ++started; });
    ForEachEvent([](auto& event) { event.Add([](auto&&...) {}); });
    E::Dispose();
    std::set<std::string> emptied;
    size_t kept = 0;
    ForEachEvent(
        [&](auto& event)
        {
            if (event.Empty())
                emptied.insert(event.Name());
            else
                ++kept;
        });
    EXPECT_EQ(emptied, (std::set<std::string>{"OnStartClient", "OnClientCameraAnimation", "OnClientGameOver",
                                              "OnClientExitGame", "OnPlayerCountChanged", "OnNetworkError",
                                              "OnClientCount", "OnClientGameStart", "OnServerGameStart"}));
    EXPECT_EQ(kept, 33u);

    // The next level's end still reaches its subscribers; its game start reaches none.
    E::OnClientLevelCompleted.Invoke("over");
    E::OnClientGameStart.Invoke();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(started, 0);
}

TEST_F(GameEventAdapterTest, SubscriptionsEndTogetherAndAOnceHandlerRunsOnlyOnce)
{
    std::vector<std::string> calls;
    {
        EventSubscriptions held;
        held.Once(E::OnClientCount,
                  [&]
                  {
                      calls.push_back("once");
                      // Raised again from inside: the once handler is already gone.
                      E::OnClientCount.Invoke();
                  });
        held.Add(E::OnClientLevelCompleted, [&](const std::string& result) { calls.push_back(result); });
        E::OnClientCount.Invoke();
        E::OnClientCount.Invoke();
        E::OnClientLevelCompleted.Invoke("a");
        E::OnClientLevelCompleted.Invoke("b");
        EXPECT_EQ(calls, (std::vector<std::string>{"once", "a", "b"}));

        held.Clear();
        held.Once(E::OnClientCount, [&] { calls.push_back("again"); });
        E::OnClientLevelCompleted.Invoke("gone");
    }
    E::OnClientCount.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "a", "b"})) << "cleared, then ended with its holder";
    EXPECT_TRUE(E::OnClientCount.Empty());
    EXPECT_TRUE(E::OnClientLevelCompleted.Empty());
}

TEST_F(GameEventAdapterTest, AThrowingSubscriberIsLoggedAndTheOthersStillRun)
{
    Engine::Log::SetEchoToStderr(false);
    Engine::LogCapture log;
    std::vector<int> calls;
    E::OnPlayerCountChanged.Add([&calls](int32_t n) { calls.push_back(n); });
    E::OnPlayerCountChanged.Add([](int32_t) { throw std::runtime_error("widget gone"); });
    E::OnPlayerCountChanged.Add([&calls](int32_t n) { calls.push_back(n * 10); });
    E::OnPlayerCountChanged.Invoke(4);
    EXPECT_EQ(calls, (std::vector<int>{4, 40}));
    EXPECT_TRUE(log.Contains("GameEventAdapter.OnPlayerCountChanged: a subscriber threw (widget gone)"));
}

TEST_F(GameEventAdapterTest, ChangesDuringARaiseTakeEffectSafely)
{
    // A subscriber that removes a later one and adds another: the removed one is not called, the added
    // one waits for the next raise, and the raise itself goes on.
    std::vector<std::string> calls;
    GameEvent<uint64_t, PlayerState>& event = E::OnPlayerStateChanged;
    GameEvent<uint64_t, PlayerState>::Subscription later = 0;
    GameEvent<uint64_t, PlayerState>::Subscription self = 0;
    self = event.Add(
        [&](uint64_t uid, PlayerState)
        {
            calls.push_back("first " + std::to_string(uid));
            event.Remove(later);
            event.Remove(self);
            event.Add([&calls](uint64_t id, PlayerState) { calls.push_back("added " + std::to_string(id)); });
        });
    later = event.Add([&calls](uint64_t, PlayerState) { calls.push_back("later"); });
    event.Invoke(7, static_cast<PlayerState>(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7"}));
    calls.clear();
    event.Invoke(8, static_cast<PlayerState>(2));
    EXPECT_EQ(calls, (std::vector<std::string>{"added 8"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(GameEventAdapterTest, RecordsPassByReference)
{
    TeamMatesDisplayData preview;
    preview.teamName = "Ann";
    const TeamMatesDisplayData* seen = nullptr;
    E::OnDisplayTeamMates.Add([&seen](const TeamMatesDisplayData& data) { seen = &data; });
    E::OnDisplayTeamMates.Invoke(preview);
    EXPECT_EQ(seen, &preview);

    int actions = 0;
    E::OnSwitchEnvironmentTo.Add([](const SwitchEnvironmentData& data) { data.action(); });
    E::OnSwitchEnvironmentTo.Invoke(SwitchEnvironmentData{EnvironmentEnum::Bag, [&actions] { ++actions; }});
    EXPECT_EQ(actions, 1);
    // A raise without subscribers does nothing.
    E::OnCutEnvironmentToFar.Invoke(SwitchEnvironmentData{});
}

} // namespace
} // namespace Wobbly
