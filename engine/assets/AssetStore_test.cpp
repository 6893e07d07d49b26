#include "engine/assets/AssetStore.h"

#include "engine/loop/LogCapture.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
enum class Mode
{
    Off = 0,
    Slow = 1,
    Fast = 2,
};

struct Limits
{
    int32_t low = 0;
    int32_t high = 0;
    void Fields(FieldVisitor& f)
    {
        f.Field("low", low);
        f.Field("high", high);
    }
};

struct Tuning
{
    float speed = 1.0f;
    int32_t count = 0;
    std::string label = "default";
    Mode mode = Mode::Off;
    Vector3 offset;
    Color tint;
    std::vector<int64_t> steps;
    std::vector<bool> flags;
    Limits limits;
    double untouched = 42.0;

    void Fields(FieldVisitor& f)
    {
        f.Field("speed", speed);
        f.Field("count", count);
        f.Field("label", label);
        f.Field("mode", mode);
        f.Field("offset", offset);
        f.Field("tint", tint);
        f.Field("steps", steps);
        f.Field("flags", flags);
        f.Field("limits", limits);
        f.Field("untouched", untouched);
    }
};

std::string ContentDir()
{
    const char* src = std::getenv("CORVID_SOURCE_DIR");
    return std::string(src != nullptr ? src : ".") + "/content/engine_test";
}

class AssetStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::SetEchoToStderr(false);
        log_.Clear();
    }
    void TearDown() override
    {
        Log::SetEchoToStderr(true);
        MainThreadQueue::Main().Clear();
    }

    AssetStore store_{ContentDir()};
    LogCapture log_;
};
} // namespace

TEST_F(AssetStoreTest, TextAndBytesByAddress)
{
    EXPECT_EQ(store_.LoadText("hello.txt"), "hello\nworld\n");
    const auto bytes = store_.LoadBytes("hello.txt");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 12u);
    EXPECT_EQ((*bytes)[0], 'h');
    // The ".json" ending may be left out.
    EXPECT_TRUE(store_.Exists("settings/tuning"));
    EXPECT_FALSE(store_.LoadText("nothing/here"));
}

TEST_F(AssetStoreTest, AddressesOutsideTheFolderAreRefused)
{
    for (const char* address : {"", "/etc/passwd", "../engine_test/hello.txt", "settings/../../README.md",
                                "settings\\tuning.json", "settings"})
        EXPECT_FALSE(store_.LoadText(address)) << address;
}

TEST_F(AssetStoreTest, SettingsRecordReadsEveryFieldKindAndKeepsDefaults)
{
    const auto t = store_.LoadSettings<Tuning>("settings/tuning");
    ASSERT_TRUE(t);
    EXPECT_TRUE(log_.Lines(LogKind::Error).empty());
    EXPECT_EQ(t->speed, 2.5f);
    EXPECT_EQ(t->count, 7);
    EXPECT_EQ(t->label, "fast");
    EXPECT_EQ(t->mode, Mode::Fast);
    EXPECT_EQ(t->offset.z, 3.0f);
    EXPECT_EQ(t->tint.g, 0.5f);
    EXPECT_EQ(t->steps, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(t->flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(t->limits.low, -1);
    EXPECT_EQ(t->limits.high, 9);
    EXPECT_EQ(t->untouched, 42.0);
}

TEST_F(AssetStoreTest, SettingsAreCachedUntilEveryLoadIsReleased)
{
    const auto a = store_.LoadSettings<Tuning>("settings/tuning");
    const auto b = store_.LoadSettings<Tuning>("settings/tuning.json");
    EXPECT_EQ(a, b);
    EXPECT_EQ(store_.CachedCount(), 1u);
    store_.Release("settings/tuning");
    EXPECT_EQ(store_.CachedCount(), 1u);
    store_.Release("settings/tuning");
    EXPECT_EQ(store_.CachedCount(), 0u);
    EXPECT_NE(store_.LoadSettings<Tuning>("settings/tuning"), a);
}

TEST_F(AssetStoreTest, BadSettingsFilesAreErrorsNamingFileAndField)
{
    EXPECT_FALSE(store_.LoadSettings<Tuning>("settings/broken"));
    ASSERT_EQ(log_.Lines(LogKind::Error).size(), 1u);
    EXPECT_NE(log_.Lines(LogKind::Error)[0].find("settings/broken.json"), std::string::npos);
    EXPECT_NE(log_.Lines(LogKind::Error)[0].find("not valid JSON"), std::string::npos);

    log_.Clear();
    EXPECT_FALSE(store_.LoadSettings<Tuning>("settings/wrong_types"));
    const std::vector<std::string> fields = {"speed", "count", "offset", "steps[1]", "limits.low"};
    ASSERT_EQ(log_.Lines(LogKind::Error).size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
    {
        EXPECT_NE(log_.Lines(LogKind::Error)[i].find("settings/wrong_types.json: " + fields[i] + ":"),
                  std::string::npos)
            << log_.Lines(LogKind::Error)[i];
    }

    log_.Clear();
    EXPECT_FALSE(store_.LoadSettings<Tuning>("settings/absent"));
    ASSERT_EQ(log_.Lines(LogKind::Error).size(), 1u);
    EXPECT_NE(log_.Lines(LogKind::Error)[0].find("settings/absent"), std::string::npos);
}

TEST_F(AssetStoreTest, AsyncLoadCompletesOnDrainOrWait)
{
    std::optional<std::string> got;
    int calls = 0;
    auto op = store_.LoadTextAsync("hello.txt",
                                   [&](const std::optional<std::string>& t)
                                   {
                                       got = t;
                                       ++calls;
                                   });
    // Never inside the call itself.
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(calls, 0);
    MainThreadQueue::Main().Drain();
    EXPECT_TRUE(op->Succeeded());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, "hello\nworld\n");

    std::shared_ptr<const Tuning> tuning;
    auto op2 = store_.LoadSettingsAsync<Tuning>("settings/tuning",
                                                [&](std::shared_ptr<const Tuning> t)
                                                {
                                                    tuning = std::move(t);
                                                    ++calls;
                                                });
    op2->Wait();
    ASSERT_TRUE(tuning);
    EXPECT_EQ(calls, 2);
    // The queued step finds the operation done and does nothing more.
    MainThreadQueue::Main().Drain();
    EXPECT_EQ(calls, 2);

    auto missing = store_.LoadBytesAsync("nope.bin",
                                         [&](const std::optional<std::vector<uint8_t>>& b)
                                         {
                                             EXPECT_FALSE(b);
                                             ++calls;
                                         });
    missing->Wait();
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Succeeded());
    EXPECT_EQ(calls, 3);
}

// Tests point the streaming-assets folder at a scratch folder and back; the main store goes along,
// whichever folder was set when it was first used.
TEST_F(AssetStoreTest, TheMainStoreFollowsTheStreamingAssetsFolder)
{
    Application::SetStreamingAssetsPath(ContentDir() + "/settings");
    EXPECT_EQ(AssetStore::Main().ContentFolder(), ContentDir() + "/settings");
    ASSERT_TRUE(AssetStore::Main().LoadSettings<Tuning>("tuning"));
    EXPECT_EQ(AssetStore::Main().CachedCount(), 1u);
    Application::SetStreamingAssetsPath(ContentDir());
    EXPECT_EQ(AssetStore::Main().ContentFolder(), ContentDir());
    EXPECT_EQ(AssetStore::Main().CachedCount(), 0u) << "the other folder's assets are forgotten";
    EXPECT_FALSE(AssetStore::Main().Exists("tuning"));
    EXPECT_EQ(AssetStore::Main().LoadText("hello.txt"), "hello\nworld\n");
    Application::Reset();
}
