/*
 * Drives the scene loader manager frame by frame over a small content folder and checks which
 * callbacks run, in what order, and that the manager ends up idle. The fixture gives it a loader
 * of its own and no hand-over; tests that need a hand-over install one. Time moves only through
 * the simulated frames, so delays and progress ticks can be counted in steps of 0.1 s.
 */
#include "framework/loading/SceneLoaderManager.h"

#include "engine/loop/EngineTest.h"

#include <cstdlib>
#include <stdexcept>

using namespace FrameWork;

namespace
{
// Falls back to the working directory when the variable is not set, so a run from the source root
// works without it.
std::string TestContent()
{
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    return std::string(root ? root : ".") + "/content/loading_test";
}

class SceneLoaderManagerTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SceneLoaderManager::SetSceneLoader(&_loader);
        SceneLoaderManager::SetHandOver(nullptr);
    }
    void TearDown() override
    {
        // The manager keeps the loader by plain pointer and the hand-overs capture a test's local
        // variables, so neither may stay installed after the test.
        SceneLoaderManager::SetSceneLoader(nullptr);
        SceneLoaderManager::SetHandOver(nullptr);
        EngineTest::TearDown();
    }
    // Frames of 0.1 s until the manager is idle (at most 100).
    static int RunUntilIdle()
    {
        int frames = 0;
        // The limit turns a load that never ends into a failed check, not an endless loop.
        while (SceneLoaderManager::Instance()->IsSceneLoading() && frames < 100)
        {
            Frames(1, 0.1f);
            ++frames;
        }
        return frames;
    }

    // Declared before the loader that is built on it, so it is constructed first and destroyed
    // last.
    Engine::AssetStore _store{TestContent()};
    Engine::SceneLoader _loader{_store};
};

TEST_F(SceneLoaderManagerTest, LoadsReportsProgressAndSucceeds)
{
    std::vector<float> progress;
    Engine::Scene* loaded = nullptr;
    int failures = 0;
    SceneLoaderParams params("LoaderArena");
    params.OnProgress = [&](float p) { progress.push_back(p); };
    params.OnSuccess = [&](Engine::Scene* s) { loaded = s; };
    params.OnFailure = [&] { ++failures; };
    SceneLoaderManager::Instance()->LoadSceneAsync(params);
    EXPECT_TRUE(SceneLoaderManager::Instance()->IsSceneLoading());
    RunUntilIdle();
    // The progress routine reports the end at its next tick, which may come after the success.
    Frames(6, 0.1f);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Name(), "LoaderArena");
    EXPECT_EQ(failures, 0);
    // At least one report below 1.0 while loading and the closing 1.0.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_LT(progress.front(), 1.0f);
    // The manager outlives the single load.
    EXPECT_NE(Engine::SceneObject::Find("SceneLoaderManager"), nullptr);
}

TEST_F(SceneLoaderManagerTest, ASecondLoadDuringALoadDoesNothing)
{
    int firstSuccess = 0;
    int secondCalls = 0;
    auto* manager = SceneLoaderManager::Instance();
    manager->LoadSceneAsync("LoaderArena", nullptr, 0.0f, Engine::LoadSceneMode::Single, true,
                            [&](Engine::Scene*) { ++firstSuccess; });
    // The three callbacks share one counter, so a single call of any of them would show that the
    // dropped request was not ignored.
    manager->LoadSceneAsync(
        "LoaderExtra", [&](float) { ++secondCalls; }, 0.0f, Engine::LoadSceneMode::Single, true,
        [&](Engine::Scene*) { ++secondCalls; }, [&] { ++secondCalls; });
    RunUntilIdle();
    // One more second, room for two progress ticks, in which a late callback would be noticed.
    Frames(10, 0.1f);
    EXPECT_EQ(firstSuccess, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(Engine::Runtime::Get().Scenes().GetActiveScene()->Name(), "LoaderArena");
}

TEST_F(SceneLoaderManagerTest, StartAndEndDelaysCountRealTime)
{
    // Game time stands still, so the load can finish only if its delays count real time.
    Engine::Time::SetTimeScale(0.0f);
    const double start = Engine::Time::RealtimeSinceStartupAsDouble();
    double succeededAt = -1.0;
    std::vector<float> progress;
    SceneLoaderParams params("LoaderArena");
    params.StartDelay = 1.0f;
    params.EndDelay = 2.0f;
    params.OnProgress = [&](float p) { progress.push_back(p); };
    params.OnSuccess = [&](Engine::Scene*) { succeededAt = Engine::Time::RealtimeSinceStartupAsDouble(); };
    SceneLoaderManager::Instance()->LoadSceneAsync(params);
    // 0.9 s, just short of the start delay of 1 s: the load has not begun, so nothing has been
    // reported.
    Frames(9, 0.1f);
    EXPECT_TRUE(progress.empty());
    RunUntilIdle();
    ASSERT_GE(succeededAt, 0.0);
    // Start delay 1 s plus end delay 2 s gives at least 3 s. The upper bound leaves about six
    // frames for the load itself.
    EXPECT_GE(succeededAt - start, 3.0 - 1e-6);
    EXPECT_LT(succeededAt - start, 3.6);
    // Progress ticks count game time, which stood still.
    Engine::Time::SetTimeScale(1.0f);
    // 0.6 s of game time, enough to pass the 0.5 s wait that the progress routine was held in.
    Frames(6, 0.1f);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(SceneLoaderManagerTest, TheActiveSceneSucceedsAtOnceWithoutProgress)
{
    Engine::Runtime::Get().Scenes().CreateScene("Lobby");
    Engine::Runtime::Get().Scenes().SetActiveScene(Engine::Runtime::Get().Scenes().GetSceneByName("Lobby"));
    int successes = 0;
    int progress = 0;
    SceneLoaderManager::Instance()->LoadSceneAsync(
        "Lobby", [&](float) { ++progress; }, 0.0f, Engine::LoadSceneMode::Single, true,
        [&](Engine::Scene* s)
        {
            EXPECT_EQ(s, nullptr);
            ++successes;
        });
    // No frame has run since the request, so the callback must have been called inside it.
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(progress, 0);
    EXPECT_FALSE(SceneLoaderManager::Instance()->IsSceneLoading());
}

TEST_F(SceneLoaderManagerTest, FailuresAndThrowingCallbacksLeaveTheManagerIdle)
{
    int failures = 0;
    auto* manager = SceneLoaderManager::Instance();
    manager->LoadSceneAsync("NoSuchScene", nullptr, 0.0f, Engine::LoadSceneMode::Single, true, nullptr,
                            [&] { ++failures; });
    RunUntilIdle();
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(manager->IsSceneLoading());

    // Reuses the manager after the failed load and throws from the success callback; the flag must
    // clear while the exception unwinds the routine.
    manager->LoadSceneAsync("LoaderArena", nullptr, 0.0f, Engine::LoadSceneMode::Single, true,
                            [](Engine::Scene*) { throw std::runtime_error("callback fault"); });
    RunUntilIdle();
    EXPECT_FALSE(manager->IsSceneLoading());
}

TEST_F(SceneLoaderManagerTest, TheHandOverSeesTheLevelAndMayRefuse)
{
    std::vector<std::string> levels;
    bool allow = false;
    SceneLoaderManager::SetHandOver(
        [&](const std::string& level, std::function<void()> handler)
        {
            levels.push_back(level);
            // Not calling the handler is how a hand-over refuses a load.
            if (allow)
                handler();
        });
    int calls = 0;
    auto* manager = SceneLoaderManager::Instance();
    manager->LoadSceneAsync(
        "LoaderArena", [&](float) { ++calls; }, 0.0f, Engine::LoadSceneMode::Single, true,
        [&](Engine::Scene*) { ++calls; }, [&] { ++calls; });
    Frames(5, 0.1f);
    // A refusal is silent: not even the failure callback is called, and the manager is free for
    // the next request.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(manager->IsSceneLoading());
    allow = true;
    bool succeeded = false;
    manager->LoadSceneAsync("LoaderArena", nullptr, 0.0f, Engine::LoadSceneMode::Single, true,
                            [&](Engine::Scene*) { succeeded = true; });
    RunUntilIdle();
    EXPECT_TRUE(succeeded);
    // The refused request is listed too, since the hand-over is asked before the outcome is known.
    EXPECT_EQ(levels, (std::vector<std::string>{"LoaderArena", "LoaderArena"}));
}

TEST_F(SceneLoaderManagerTest, AFailedHandedOverLoadIsReportedToTheHandOverBeforeItsOwnCallback)
{
    std::vector<std::string> events;
    bool allow = true;
    SceneLoaderManager::SetHandOver(
        [&](const std::string&, std::function<void()> handler)
        {
            if (allow)
                handler();
        },
        [&](const std::string& level) { events.push_back("handover failed " + level); });
    auto* manager = SceneLoaderManager::Instance();
    // Runs one load to its end, so that the events of successive loads cannot mix.
    const auto load = [&](const std::string& level)
    {
        manager->LoadSceneAsync(
            level, nullptr, 0.0f, Engine::LoadSceneMode::Single, true,
            [&, level](Engine::Scene*) { events.push_back("success " + level); },
            [&, level] { events.push_back("failure " + level); });
        RunUntilIdle();
    };
    load("NoSuchScene");
    load("LoaderArena");
    allow = false;
    // Refused, so it adds no event: the failure notice is only for loads that the hand-over let
    // run.
    load("OtherMissingScene");
    // The order matters: for the missing scene the hand-over hears of the failure first. The
    // successful load brings it no notice.
    EXPECT_EQ(events, (std::vector<std::string>{"handover failed NoSuchScene", "failure NoSuchScene",
                                                "success LoaderArena"}));

    // A load that was not handed over tells nobody.
    events.clear();
    SceneLoaderManager::SetHandOver(nullptr);
    load("NoSuchScene");
    EXPECT_EQ(events, (std::vector<std::string>{"failure NoSuchScene"}));
}

} // namespace
