#include "framework/loading/ResourceLoader.h"

#include "framework/config/startup/AppConfig.h"
#include "framework/config/startup/JsonHelper.h"
#include "framework/config/startup/ResDefine.h"
#include "framework/config/startup/VersionConfig.h"
#include "framework/io/ByteArray.h"

#include "engine/loop/Runtime.h"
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
class StreamingAssets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _folder = std::filesystem::temp_directory_path() /
                  ("corvid_streaming_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_folder);
        Engine::Application::SetStreamingAssetsPath(_folder.string());
    }
    void TearDown() override
    {
        Engine::Application::SetStreamingAssetsPath({});
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    void Write(const std::string& name, std::string bytes, bool scramble)
    {
        if (scramble)
            IO::ByteArray::DeOrEncrypt(bytes);
        std::ofstream(_folder / name, std::ios::binary) << bytes;
    }
    std::filesystem::path _folder;
};

TEST_F(StreamingAssets, ReadsAScrambledVersionFile)
{
    Write("version.bytes", R"({"VersionName":"2.0","VersionCode":15,"Unknown":1})", true);
    const auto version =
        ResourceLoader::LoadJsonFromStreamingAssetsSync<Framework::VersionConfig>("version.bytes");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->FullVersion(), "2.0.15");
    EXPECT_EQ(Framework::VersionConfig::ServerFallback().FullVersion(), "0.0.1.0");
}

TEST_F(StreamingAssets, OnlyTheFirst1024BytesAreScrambled)
{
    std::string json =
        R"({"ChannelId":")" + std::string(1500, 'c') + R"(","DeployEnv":"preview","EnableLog":true})";
    std::string stored = json;
    IO::ByteArray::DeOrEncrypt(stored);
    EXPECT_NE(stored.substr(0, 1024), json.substr(0, 1024));
    EXPECT_EQ(stored.substr(1024), json.substr(1024));
    Write(Framework::ResDefine::AppConfigPath, json, true);
    const auto config =
        ResourceLoader::LoadJsonFromStreamingAssetsSync<Framework::AppConfig>("app_config.bytes");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->ChannelId.size(), 1500u);
    EXPECT_EQ(Framework::AppConfig::ParseDeployEnv(config->DeployEnv), Framework::EDeployEnv::preview);
    EXPECT_TRUE(config->EnableLog);
    EXPECT_FALSE(Framework::AppConfig::ParseDeployEnv("Staging"));
}

TEST_F(StreamingAssets, PlainJsonIsRefusedAndAMissingFileIsNone)
{
    Write("version.txt", R"({"VersionName":"1.0","VersionCode":1})", false);
    std::string error;
    EXPECT_FALSE(
        ResourceLoader::LoadJsonFromStreamingAssetsSync<Framework::VersionConfig>("version.txt", &error));
    EXPECT_NE(error.find("version.txt"), std::string::npos) << error;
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
    EXPECT_FALSE(ResourceLoader::LoadTextFromFileSync(folder + "/empty.txt"));
    EXPECT_EQ(ResourceLoader::LoadBytesFromFileSync(folder + "/empty.txt")->size(), 0u);
    EXPECT_EQ(*ResourceLoader::LoadTextFromFileSync(folder + "/hello.txt"), "hello");
    EXPECT_FALSE(ResourceLoader::LoadBytesFromFileSync(folder + "/none"));
    EXPECT_EQ(ResourceLoader::LoadBytesWithWebRequestSync("file://" + folder + "/hello.txt")->size(), 5u);
    EXPECT_FALSE(ResourceLoader::LoadBytesWithWebRequestSync("https://example.invalid/hello.txt"));
}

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
    ResourceLoader::SetAssetStore(nullptr);
    EXPECT_EQ(ResourceLoader::Resolve("role"), "generated/tables/role.bytes");
    EXPECT_EQ(ResourceLoader::Resolve("config/server.json"), "config/server.json");
    EXPECT_EQ(ResourceLoader::Load<ResourceLoader::Bytes>(""), nullptr);
    EXPECT_EQ(ResourceLoader::Load<ResourceLoader::Bytes>("no/such/asset"), nullptr);
    EXPECT_NE(ResourceLoader::Load<ResourceLoader::Bytes>("BadWord"), nullptr);
}

TEST(JsonHelper, TimeStampsReadTheTimeAsUtcPlusEight)
{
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
    void SetUp() override
    {
        StreamingAssets::SetUp();
        Engine::Log::SetEchoToStderr(false);
        Engine::Runtime::Reset();
        store = std::make_unique<Engine::AssetStore>(_folder.string());
        ResourceLoader::SetAssetStore(store.get());
        Engine::Texture2D t("t", 2, 2);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(Engine::PngCodec::Encode(t, bytes));
        std::ofstream(_folder / "icon.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(_folder / "catalog.json") << R"({"addresses": {"ItemIcon": "icon.png"}})";
        image = Engine::SceneObject::Create("Icon")->AddComponent<Engine::Image>();
    }
    void TearDown() override
    {
        ResourceLoader::SetAssetStore(nullptr);
        store.reset();
        Engine::Runtime::Reset();
        StreamingAssets::TearDown();
    }
    std::unique_ptr<Engine::AssetStore> store;
    Engine::Image* image = nullptr;
};
} // namespace

TEST_F(SpriteLoads, TheImageIsDisabledWhileItsSpriteLoadsByAddress)
{
    auto old = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>("old", 1, 1), {0, 0, 1, 1});
    image->SetSprite(old);
    auto op = AssetAddressExt::LoadSpriteAsync(image, "ItemIcon", false);
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(image->Enabled());
    EXPECT_EQ(image->GetSprite(), old) << "kept until the new one arrives";
    op->Wait();
    EXPECT_TRUE(image->Enabled());
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->GetRect(), Engine::Rect(0, 0, 2, 2));

    AssetAddressExt::LoadSpriteAsync(image, "ItemIcon", true);
    EXPECT_EQ(image->GetSprite(), nullptr) << "released first";
    EXPECT_EQ(AssetAddressExt::LoadSpriteAsync(image, "", false), nullptr);

    // A missing sprite leaves the image disabled; a destroyed image is left alone.
    auto missing = AssetAddressExt::LoadSpriteAsync(image, "NoSuchIcon", false);
    missing->Wait();
    EXPECT_FALSE(image->Enabled());
    auto late = AssetAddressExt::LoadSpriteAsync(image, "ItemIcon", false);
    Engine::Object::DestroyImmediate(image->GetSceneObject());
    late->Wait();
}
