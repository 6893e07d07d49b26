#include "engine/assets/SceneLoader.h"

#include "engine/assets/AssetTestComponents.h"
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/services/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::AssetTests;

namespace
{
class SceneLoaderTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterTestComponents();
        SceneRegistry& scenes = Runtime::Get().Scenes();
        loadedListener_ = scenes.AddLoadedListener(
            [this](Scene& s, LoadSceneMode mode) {
                events_.push_back("loaded " + s.Name() +
                                  (mode == LoadSceneMode::Additive ? " additive" : " single"));
            });
        unloadedListener_ =
            scenes.AddUnloadedListener([this](Scene& s) { events_.push_back("unloaded " + s.Name()); });
        log_.Clear();
    }
    void TearDown() override
    {
        MainThreadQueue::Main().Clear();
        EngineTest::TearDown();
    }

    static std::vector<std::string> RootNames(Scene* scene)
    {
        std::vector<std::string> names;
        for (SceneObject* o : scene->GetRootObjects())
            names.push_back(o->GetName());
        return names;
    }

    AssetStore store_{TestContentDir()};
    SceneLoader loader_{store_};
    std::vector<std::string> events_;
    int loadedListener_ = 0;
    int unloadedListener_ = 0;
    LogCapture log_;
};
} // namespace

TEST_F(SceneLoaderTest, AdditiveLoadAndUnloadRaiseBothEvents)
{
    Scene* arena = loader_.LoadScene("TestArena", LoadSceneMode::Single);
    ASSERT_NE(arena, nullptr);
    events_.clear();

    std::vector<float> progress;
    Scene* extra = nullptr;
    int completions = 0;
    auto op = loader_.LoadSceneAsync(
        "TestExtra", LoadSceneMode::Additive, true, [&](float p) { progress.push_back(p); },
        [&](Scene* s)
        {
            extra = s;
            ++completions;
        });
    // Three steps, one per frame; nothing happens inside the call.
    EXPECT_TRUE(progress.empty());
    Frames(1);
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(events_.empty());
    Frames(2);
    ASSERT_TRUE(op->Succeeded());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.3f, 0.9f, 1.0f}));
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->IsLoaded());
    EXPECT_EQ(RootNames(extra), (std::vector<std::string>{"Extra", "Other"}));
    // Both scenes are loaded; the active one stays.
    EXPECT_TRUE(arena->IsLoaded());
    EXPECT_EQ(Runtime::Get().Scenes().GetActiveScene(), arena);
    // References between roots of one scene file resolve, and activation ran the hooks.
    auto* marker = extra->GetRootObjects()[0]->GetComponent<TestMarker>();
    EXPECT_EQ(marker->labelAtCreation, "extra");
    EXPECT_EQ(marker->friendMarker.Get(), extra->GetRootObjects()[1]->GetComponent<TestMarker>());
    EXPECT_FALSE(extra->GetRootObjects()[1]->ActiveSelf());

    Ref<SceneObject> extraRoot(extra->GetRootObjects()[0]);
    EXPECT_TRUE(loader_.UnloadScene("TestExtra"));
    EXPECT_FALSE(extraRoot);
    EXPECT_EQ(events_, (std::vector<std::string>{"loaded TestExtra additive", "unloaded TestExtra"}));
    EXPECT_TRUE(arena->IsLoaded());
}

TEST_F(SceneLoaderTest, SingleLoadReplacesScenesButKeepsKeptObjects)
{
    ASSERT_NE(loader_.LoadScene("TestArena"), nullptr);
    SceneObject* kept = SceneObject::Create("Kept");
    Object::KeepAcrossLoads(kept);
    Ref<SceneObject> floor(SceneObject::Find("Floor"));
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->GetComponent<TestMarker>()->created, 1);
    EXPECT_NEAR(SceneObject::Find("Spawn/Point")->GetTransform()->Position().z, 5.0f, 1e-6f);
    events_.clear();

    Scene* extra = loader_.LoadScene("TestExtra", LoadSceneMode::Single);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(events_, (std::vector<std::string>{"unloaded TestArena", "loaded TestExtra single"}));
    EXPECT_FALSE(floor);
    EXPECT_EQ(SceneObject::Find("Kept"), kept);
    EXPECT_EQ(Runtime::Get().Scenes().GetActiveScene(), extra);
}

TEST_F(SceneLoaderTest, BadSceneFilesFailWithoutTouchingLoadedScenes)
{
    ASSERT_NE(loader_.LoadScene("TestArena"), nullptr);
    struct Case
    {
        const char* name;
        const char* message;
        bool arenaStays;
    };
    const Case cases[] = {
        {"TestNotJson", "scenes/TestNotJson.json: not valid JSON", true},
        {"NoSuchScene", "scenes/NoSuchScene.json: no scene named \"NoSuchScene\"", true},
        // A bad field value shows only while building, after a single load has replaced the others.
        {"TestBroken", "scenes/TestBroken.json: objects[0].components[0].fields.label: expected a string",
         false},
    };
    for (const Case& c : cases)
    {
        events_.clear();
        log_.Clear();
        bool called = false;
        auto op = loader_.LoadSceneAsync(c.name, LoadSceneMode::Single, true, nullptr,
                                         [&](Scene* s)
                                         {
                                             called = true;
                                             EXPECT_EQ(s, nullptr);
                                         });
        op->Wait();
        EXPECT_TRUE(called) << c.name;
        EXPECT_FALSE(op->Succeeded());
        ASSERT_FALSE(log_.Lines(LogKind::Error).empty()) << c.name;
        EXPECT_NE(log_.Lines(LogKind::Error)[0].find(c.message), std::string::npos)
            << log_.Lines(LogKind::Error)[0];
        EXPECT_EQ(Runtime::Get().Scenes().GetSceneByName(c.name), nullptr);
        EXPECT_EQ(Runtime::Get().Scenes().GetSceneByName("TestArena") != nullptr, c.arenaStays) << c.name;
    }
    EXPECT_EQ(Runtime::Get().Scenes().SceneCount(), 0);
}

TEST_F(SceneLoaderTest, WithoutActivationTheSceneWaitsForActivate)
{
    Scene* scene = nullptr;
    auto op = loader_.LoadSceneAsync("TestArena", LoadSceneMode::Additive, false, nullptr,
                                     [&](Scene* s) { scene = s; });
    Frames(3);
    ASSERT_TRUE(op->Succeeded());
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->IsLoaded());
    EXPECT_TRUE(events_.empty());
    auto* marker = scene->GetRootObjects()[0]->GetComponent<TestMarker>();
    EXPECT_EQ(marker->created, 0);

    EXPECT_TRUE(loader_.Activate(scene));
    EXPECT_TRUE(scene->IsLoaded());
    EXPECT_EQ(marker->created, 1);
    EXPECT_EQ(events_, (std::vector<std::string>{"loaded TestArena additive"}));
    EXPECT_FALSE(loader_.Activate(scene));
}
