/*
 * Checks asset loading against real files: most tests write small files into a temporary folder,
 * point the streaming-assets path or an asset store there, and load them back through
 * ResourceLoader or AssetAddressExt. The fixture for sprites builds on the one for start-up files,
 * adding a store over the same folder, a catalogue and an image component. The store, the
 * streaming path and the engine runtime are process-wide, so the fixtures put them back after a
 * test. The shipped-file and catalogue tests read built content instead and need it to be present.
 */
#include "framework/loading/ResourceLoader.h"

#include "framework/config/startup/AppConfig.h"
#include "framework/config/startup/JsonHelper.h"
#include "framework/config/startup/ResDefine.h"
#include "framework/config/startup/VersionConfig.h"
#include "framework/io/ByteArray.h"

#include "engine/loop/LogCapture.h"
#include "engine/loop/Runtime.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/rendering/PngCodec.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"
#include "framework/loading/AssetAddressExt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace FrameWork;

namespace
{
// Gives a test a streaming-assets folder of its own, so that the loader's path building,
// unscrambling and parsing run on real files.
class StreamingAssets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name is part of the folder name, which keeps the files of one test out of the
        // reach of another.
        _folder = std::filesystem::temp_directory_path() /
                  ("corvid_streaming_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_folder);
        Engine::Application::SetStreamingAssetsPath(_folder.string());
    }
    void TearDown() override
    {
        // The path is process-wide and would otherwise go on naming a folder that is about to be
        // deleted.
        Engine::Application::SetStreamingAssetsPath({});
        // With an error code, remove_all reports a failed clean-up there instead of throwing out
        // of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    // Takes the bytes by value because scrambling works in place; the caller's string stays
    // readable for later comparisons.
    void Write(const std::string& name, std::string bytes, bool scramble)
    {
        if (scramble)
            IO::ByteArray::DeOrEncrypt(bytes);
        // Binary mode keeps scrambled bytes from being altered by newline translation. The
        // temporary stream closes at the end of the statement, so the file is complete before a
        // load reads it.
        std::ofstream(_folder / name, std::ios::binary) << bytes;
    }
    std::filesystem::path _folder;
};

TEST_F(StreamingAssets, ReadsAScrambledVersionFile)
{
    // The key "Unknown" has no field in the record; it must be passed over, not treated as an
    // error.
    Write("version.bytes", R"({"VersionName":"2.0","VersionCode":15,"Unknown":1})", true);
    const auto version =
        ResourceLoader::LoadJsonFromStreamingAssetsSync<Framework::VersionConfig>("version.bytes");
    ASSERT_TRUE(version);
    // The full version joins name and code with a dot: "2.0" and 15 give "2.0.15".
    EXPECT_EQ(version->FullVersion(), "2.0.15");
    EXPECT_EQ(Framework::VersionConfig::ServerFallback().FullVersion(), "0.0.1.0");
}

TEST_F(StreamingAssets, OnlyTheFirst1024BytesAreScrambled)
{
    // The 1500 letters start at byte 14, so the limit at 1024 falls inside them. The document is
    // 1555 bytes long, and its last 531 bytes, with DeployEnv and EnableLog, are stored as plain
    // text.
    std::string json =
        R"({"ChannelId":")" + std::string(1500, 'c') + R"(","DeployEnv":"preview","EnableLog":true})";
    std::string stored = json;
    IO::ByteArray::DeOrEncrypt(stored);
    EXPECT_NE(stored.substr(0, 1024), json.substr(0, 1024));
    EXPECT_EQ(stored.substr(1024), json.substr(1024));
    // Written under the constant but read by a literal name, so the test also fails when the
    // constant stops naming that file.
    Write(Framework::ResDefine::AppConfigPath, json, true);
    const auto config =
        ResourceLoader::LoadJsonFromStreamingAssetsSync<Framework::AppConfig>("app_config.bytes");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->ChannelId.size(), 1500u);
    EXPECT_EQ(Framework::AppConfig::ParseDeployEnv(config->DeployEnv), Framework::EDeployEnv::preview);
    EXPECT_TRUE(config->EnableLog);
    // An unknown environment name gives no value; it does not fall back to a default environment.
    EXPECT_FALSE(Framework::AppConfig::ParseDeployEnv("Staging"));
}

TEST_F(StreamingAssets, PlainJsonIsRefusedAndAMissingFileIsNone)
{
    // The loader unscrambles whatever it reads, so text that was never scrambled turns into
    // something that is not JSON. The error must name the file.
    Write("version.txt", R"({"VersionName":"1.0","VersionCode":1})", false);
    std::string error;
    EXPECT_FALSE(
        ResourceLoader::LoadJsonFromStreamingAssetsSync<Framework::VersionConfig>("version.txt", &error));
    EXPECT_NE(error.find("version.txt"), std::string::npos) << error;
    // Emptied first, since the next check has to show that a missing file adds no error; the
    // return value alone cannot tell absent from broken.
    error.clear();
    EXPECT_FALSE(
        ResourceLoader::LoadJsonFromStreamingAssetsSync<Framework::VersionConfig>("absent.bytes", &error));
    EXPECT_TRUE(error.empty());
}

TEST_F(StreamingAssets, FileReads)
{
    Write("empty.txt", "", false);
    Write("hello.txt", "hello", false);
    const std::string folder = _folder.string();
    // The two readers differ on an empty file: as text it counts as none, as bytes it is a valid
    // result of size 0.
    EXPECT_FALSE(ResourceLoader::LoadTextFromFileSync(folder + "/empty.txt"));
    EXPECT_EQ(ResourceLoader::LoadBytesFromFileSync(folder + "/empty.txt")->size(), 0u);
    EXPECT_EQ(*ResourceLoader::LoadTextFromFileSync(folder + "/hello.txt"), "hello");
    EXPECT_FALSE(ResourceLoader::LoadBytesFromFileSync(folder + "/none"));
    EXPECT_EQ(ResourceLoader::LoadBytesWithWebRequestSync("file://" + folder + "/hello.txt")->size(), 5u);
    EXPECT_FALSE(ResourceLoader::LoadBytesWithWebRequestSync("https://example.invalid/hello.txt"));
}

// Uses no fixture: it reads the files that the content build wrote. Both must be scrambled,
// version.txt included, because the loader unscrambles whatever the extension.
TEST(ShippedStartupFiles, TheBuildWritesReadableStartUpFiles)
{
    Engine::Application::SetStreamingAssetsPath({});
    const auto version =
        ResourceLoader::LoadJsonFromStreamingAssetsSync<Framework::VersionConfig>("version.txt");
    ASSERT_TRUE(version);
    EXPECT_FALSE(version->VersionName.empty());
    const auto config =
        ResourceLoader::LoadJsonFromStreamingAssetsSync<Framework::AppConfig>("app_config.bytes");
    ASSERT_TRUE(config);
    EXPECT_TRUE(Framework::AppConfig::ParseDeployEnv(config->DeployEnv));
}

TEST(ResourceLoaderAddresses, TheCatalogueNamesGeneratedFiles)
{
    // Back to the main store, so that the lookups below use the real catalogue and not one left by
    // a test.
    ResourceLoader::SetAssetStore(nullptr);
    EXPECT_EQ(ResourceLoader::Resolve("role"), "generated/tables/role.bytes");
    // An address that the catalogue does not list comes back unchanged and is used as a path in
    // the store.
    EXPECT_EQ(ResourceLoader::Resolve("config/server.json"), "config/server.json");
    EXPECT_EQ(ResourceLoader::Load<ResourceLoader::Bytes>(""), nullptr);
    EXPECT_EQ(ResourceLoader::Load<ResourceLoader::Bytes>("no/such/asset"), nullptr);
    EXPECT_NE(ResourceLoader::Load<ResourceLoader::Bytes>("BadWord"), nullptr);
}

TEST(JsonHelper, TimeStampsReadTheTimeAsUtcPlusEight)
{
    // 08:00 at UTC+8 is 00:00 UTC, hence 0 for the first day of 1970. The next line gives
    // 1723593600 seconds for midnight UTC of 14 August 2024; the result is in milliseconds, and
    // the last argument adds 5.
    EXPECT_EQ(Framework::JsonHelper::ConvertToTimeStamp(1970, 1, 1, 8, 0, 0), 0);
    EXPECT_EQ(Framework::JsonHelper::ConvertToTimeStamp(2024, 8, 14, 8, 0, 0, 5), 1723593600005);
    const auto v = Framework::JsonHelper::DeserializeJSON<Framework::VersionConfig>(R"({"VersionCode":"x"})");
    EXPECT_FALSE(v);
}
} // namespace

namespace
{
// Loading a sprite into an interface image by address.
class SpriteLoads : public StreamingAssets
{
protected:
    // The base comes first because it creates the folder that the store, the picture and the
    // catalogue live in. The runtime is reset before the image is made, or the reset would take
    // the image's scene object with it.
    void SetUp() override
    {
        StreamingAssets::SetUp();
        Engine::Log::SetEchoToStderr(false);
        Engine::Runtime::Reset();
        store = std::make_unique<Engine::AssetStore>(_folder.string());
        ResourceLoader::SetAssetStore(store.get());
        // A 2 by 2 picture, so that the loaded sprite can be told by its rectangle from the 1 by 1
        // sprites that the tests start with.
        Engine::Texture2D t("t", 2, 2);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(Engine::PngCodec::Encode(t, bytes));
        std::ofstream(_folder / "icon.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Written before a test's first load, so the address "ItemIcon" resolves to icon.png from
        // the start.
        std::ofstream(_folder / "catalog.json") << R"({"addresses": {"ItemIcon": "icon.png"}})";
        image = Engine::SceneObject::Create("Icon")->AddComponent<Engine::Image>();
    }
    void TearDown() override
    {
        // The loader holds the store by plain pointer, so it has to let go before the store is
        // destroyed. The folder goes last, in the base's TearDown.
        ResourceLoader::SetAssetStore(nullptr);
        store.reset();
        Engine::Runtime::Reset();
        StreamingAssets::TearDown();
    }
    std::unique_ptr<Engine::AssetStore> store;
    // Not owned: it belongs to its scene object and is invalid once that object is destroyed or
    // the runtime is reset.
    Engine::Image* image = nullptr;
    Engine::LogCapture log;
};
} // namespace

TEST_F(SpriteLoads, TheImageIsDisabledWhileItsSpriteLoadsByAddress)
{
    auto old = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>("old", 1, 1), {0, 0, 1, 1});
    image->SetSprite(old);
    // Between this call and Wait the image must be disabled yet still hold the old sprite. The
    // checks in between run before the load has finished.
    auto op = AssetAddressExt::LoadSpriteAsync(image, "ItemIcon", false);
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(image->Enabled());
    EXPECT_EQ(image->GetSprite(), old) << "kept until the new one arrives";
    op->Wait();
    EXPECT_TRUE(image->Enabled());
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->GetRect(), Engine::Rect(0, 0, 2, 2));
    EXPECT_EQ(op->Result(), image->GetSprite());
    EXPECT_TRUE(log.ContainsAnyKind("LoadSpriteAsync success, Icon, key = ItemIcon"));

    {
        // A capture of its own, so that a message from the earlier load cannot satisfy the check.
        Engine::LogCapture empty;
        EXPECT_EQ(AssetAddressExt::LoadSpriteAsync(image, "", false), nullptr);
        EXPECT_TRUE(empty.ContainsAnyKind("LoadSpriteAsync failed: key is null, Icon"));
        EXPECT_TRUE(image->Enabled()) << "an empty key leaves the image untouched";
    }

    // A missing sprite leaves the image disabled with its sprite; a destroyed image is left alone.
    const auto shown = image->GetSprite();
    // The flag asks for the old sprite's release, but a failed load must not act on it.
    auto missing = AssetAddressExt::LoadSpriteAsync(image, "NoSuchIcon", true);
    missing->Wait();
    EXPECT_FALSE(image->Enabled());
    EXPECT_EQ(image->GetSprite(), shown);
    // After a failure the result is the sprite that the image still shows, not null. Only the
    // operation underneath tells that the load failed.
    EXPECT_EQ(missing->Result(), shown);
    EXPECT_FALSE(missing->Operation()->Succeeded());
    auto late = AssetAddressExt::LoadSpriteAsync(image, "ItemIcon", false);
    // Destroyed while the load is pending: the finished load must notice that its target is gone
    // and yield null. The image pointer must not be used from here on.
    Engine::Object::DestroyImmediate(image->GetSceneObject());
    late->Wait();
    EXPECT_EQ(late->Result(), nullptr);
}

// With the release flag the old sprite goes only once the new one is in: a load that fails keeps it.
TEST_F(SpriteLoads, AReleasingLoadKeepsTheOldSpriteUntilTheNewOneIsThere)
{
    std::ofstream(_folder / "catalog.json") << R"({"addresses": {"ItemIcon": "icon.png", "Other": "other.png"}})";
    // Makes the next load read the rewritten catalogue, with its second address, instead of
    // entries remembered from the earlier file.
    ResourceLoader::ResetCatalog();
    {
        // A byte-for-byte copy under another path: the picture is the same, but the store loads it
        // as a separate asset, which lets the test tell the two sprites apart by pointer.
        std::ifstream in(_folder / "icon.png", std::ios::binary);
        std::ofstream(_folder / "other.png", std::ios::binary) << in.rdbuf();
    }
    auto first = AssetAddressExt::LoadSpriteAsync(image, "ItemIcon", false);
    first->Wait();
    const auto loaded = image->GetSprite();
    ASSERT_NE(loaded, nullptr);
    // The baseline with ItemIcon loaded. A failed load must leave the count as it is; a replacing
    // load must return to it, where a missed release would leave it higher.
    const size_t cached = store->CachedCount();

    auto failed = AssetAddressExt::LoadSpriteAsync(image, "NoSuchIcon", true);
    EXPECT_EQ(image->GetSprite(), loaded) << "kept while loading";
    failed->Wait();
    EXPECT_EQ(image->GetSprite(), loaded) << "a failed load keeps the old sprite";
    EXPECT_EQ(store->CachedCount(), cached) << "and does not release it";

    auto replaced = AssetAddressExt::LoadSpriteAsync(image, "Other", true);
    EXPECT_EQ(image->GetSprite(), loaded);
    replaced->Wait();
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_NE(image->GetSprite(), loaded);
    EXPECT_EQ(store->CachedCount(), cached) << "the old sprite's load was released, the new one's added";
}

// The sprite renderer and the material forms show their old asset until the new one is there.
TEST_F(SpriteLoads, SpriteRenderersAndMaterialsTakeTheLoadedAssetOnlyWhenItIsThere)
{
    auto* renderer = Engine::SceneObject::Create("Banner")->AddComponent<Engine::SpriteRenderer>();
    auto old = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>("old", 1, 1), {0, 0, 1, 1});
    renderer->sprite = old;
    // The same call with a renderer as its target: unlike an image, it stays enabled and goes on
    // drawing the old sprite.
    auto op = AssetAddressExt::LoadSpriteAsync(renderer, "ItemIcon", true);
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(renderer->Enabled()) << "a renderer is not hidden";
    EXPECT_EQ(renderer->sprite, old);
    op->Wait();
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->GetRect(), Engine::Rect(0, 0, 2, 2));
    auto missing = AssetAddressExt::LoadSpriteAsync(renderer, "NoSuchIcon", true);
    missing->Wait();
    // The first load's result still equals the renderer's sprite, so the failed second load
    // changed nothing despite its release flag.
    EXPECT_EQ(renderer->sprite, op->Result());

    // Not in the catalogue, so "glow.json" is loaded by its path in the store.
    std::ofstream(_folder / "glow.json") << R"({"name": "Glow", "floats": [{"name": "_Brightness", "value": 2.5}]})";
    auto oldMaterial = std::make_shared<Engine::Material>("Plain");
    image->material = oldMaterial;
    {
        Engine::LogCapture empty;
        EXPECT_EQ(AssetAddressExt::LoadMaterialAsync(image, "", true), nullptr);
        EXPECT_TRUE(empty.ContainsAnyKind("LoadMaterialAsync failed: key is null, Icon"));
    }
    auto none = AssetAddressExt::LoadMaterialAsync(image, "nosuch.json", true);
    none->Wait();
    EXPECT_EQ(image->material, oldMaterial);
    // A material load, unlike a sprite load, leaves the image enabled even when it fails.
    EXPECT_TRUE(image->Enabled());
    auto glow = AssetAddressExt::LoadMaterialAsync(image, "glow.json", true);
    EXPECT_EQ(image->material, oldMaterial);
    glow->Wait();
    ASSERT_NE(image->material, nullptr);
    EXPECT_EQ(image->material->name, "Glow");
    EXPECT_FLOAT_EQ(image->material->GetFloat("_Brightness"), 2.5f);
    // Changes the image's material from 2.5 to 1.0. Loading the record again must still give 2.5,
    // or one image's change would show on others using the same material.
    image->material->SetFloat("_Brightness", 1.0f);
    const auto record = ResourceLoader::Load<Engine::Material>("glow.json");
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->GetFloat("_Brightness"), 2.5f) << "the image writes its own copy";
}

// Released assets: one the loader recorded drops its load; one it has no record of goes only when
// destroying assets is allowed.
TEST_F(SpriteLoads, AssetReleaseHonoursTheDestroyingAssetsFlag)
{
    std::shared_ptr<const Engine::Sprite> loaded = ResourceLoader::Load<Engine::Sprite>("ItemIcon");
    ASSERT_NE(loaded, nullptr);
    // Counted while the sprite is loaded, since releasing it must bring the number down.
    const size_t cached = store->CachedCount();
    AssetAddressExt::AssetAddressRelease(loaded, false);
    // The release takes the pointer by reference and clears it, so the caller keeps no handle to a
    // released asset.
    EXPECT_EQ(loaded, nullptr);
    EXPECT_LT(store->CachedCount(), cached) << "the loader forgot its one load";

    std::shared_ptr<const Engine::Sprite> made =
        Engine::Sprite::Create(std::make_shared<Engine::Texture2D>("made", 1, 1), {0, 0, 1, 1});
    // This sprite was made in code, so the loader has no record of it. Without permission the call
    // logs a refusal and leaves the pointer set; with permission it clears it.
    AssetAddressExt::AssetAddressRelease(made, false);
    EXPECT_NE(made, nullptr) << "not the loader's, not allowed";
    EXPECT_TRUE(log.Contains("destroying an asset the loader did not load is not allowed"));
    AssetAddressExt::AssetAddressRelease(made, true);
    EXPECT_EQ(made, nullptr);

    Engine::SceneObject* plain = Engine::SceneObject::Create("Plain");
    // The reference turns null when its object is destroyed, which allows the check without
    // touching a dead pointer. The flag is false here, yet the object goes: it holds back assets,
    // not scene objects.
    Engine::Ref<Engine::SceneObject> ref(plain);
    AssetAddressExt::AssetAddressRelease(plain, false);
    EXPECT_EQ(ref.Get(), nullptr) << "an object the loader did not make goes at once";
}
