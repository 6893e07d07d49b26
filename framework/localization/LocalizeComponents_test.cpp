#include "engine/loop/EngineTest.h"
#include "engine/rendering/Sprite.h"
#include "engine/services/Application.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/io/ByteArray.h"
#include "framework/localization/BytesLocalizeParser.h"
#include "framework/localization/Localize.h"
#include "framework/localization/LocalizeManager.h"
#include "framework/localization/LocalizeValidateManager.h"
#include "framework/localization/RichLabelLocalize.h"
#include "framework/localization/SpriteLocalize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace FrameWork::Localization;

namespace
{
std::vector<uint8_t> Table(const std::vector<std::pair<std::string, std::vector<std::string>>>& entries)
{
    FrameWork::IO::ByteArray data;
    data.Write(static_cast<int32_t>(entries.size()));
    int32_t n = 0;
    for (const auto& [key, texts] : entries)
    {
        data.Write(++n);
        data.Write(key);
        for (const auto& t : texts)
            data.Write(t);
    }
    return data.Bytes();
}

std::shared_ptr<const Engine::Sprite> MakeSprite(int width)
{
    auto texture = std::make_shared<Engine::Texture2D>("flag", width, 8);
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, static_cast<float>(width), 8));
}

class LocalizeComponentsTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        Engine::EngineTest::SetUp();
        _folder = std::filesystem::temp_directory_path() / ("localize_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        Engine::Preferences::UseFolder(_folder.string());
        Engine::Application::SetIdentifier("com.example.party");
        LocalizeManager::Reset();
    }
    void TearDown() override
    {
        Engine::EngineTest::TearDown();
        LocalizeManager::Reset();
        Engine::Preferences::DeleteAll();
        std::filesystem::remove_all(_folder);
        Engine::Application::Reset();
    }
    std::filesystem::path _folder;
};
} // namespace

TEST_F(LocalizeComponentsTest, TheStoredLanguageIsTakenWhenTheTableCarriesIt)
{
    struct Case
    {
        int stored;
        SystemLanguage startUp;
        std::vector<std::string> registered;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {22, SystemLanguage::Chinese, {"English", "Japanese"}, SystemLanguage::Japanese},
        {22, SystemLanguage::Chinese, {"English"}, SystemLanguage::English},
        {-1, SystemLanguage::Chinese, {"English", "ChineseSimplified"}, SystemLanguage::ChineseSimplified},
        {-1, SystemLanguage::Chinese, {"English", "Chinese"}, SystemLanguage::Chinese},
        {40, SystemLanguage::English, {"English", "Chinese"}, SystemLanguage::Chinese},
        {-1, SystemLanguage::Chinese, {"English"}, SystemLanguage::English},
        // A stored number that is no language is ignored.
        {999, SystemLanguage::French, {"English", "French"}, SystemLanguage::French},
    };
    for (const Case& c : cases)
    {
        Engine::Preferences::DeleteAll();
        if (c.stored >= 0)
            Engine::Preferences::SetInt("com.example.party_LanguageType", c.stored);
        LocalizeManager::SetLanguage(c.startUp);
        std::vector<std::string> texts(c.registered.size(), "t");
        ASSERT_TRUE(LocalizeManager::Register(BytesLocalizeParser(Table({{"K", texts}}), c.registered)));
        EXPECT_EQ(LocalizeManager::Language(), c.expected) << c.stored;
    }
}

TEST_F(LocalizeComponentsTest, SwitchingStoresTheLanguageAndRefreshesInRegistrationOrder)
{
    ASSERT_TRUE(LocalizeManager::Register(
        BytesLocalizeParser(Table({{"TITLE", {"Title", "Titel"}}, {"SCORE", {"{0}/{1}", "{0} von {1}"}}}),
                            {"English", "German"})));
    std::vector<std::string> order;
    Engine::SceneObject* a = Engine::SceneObject::Create("a");
    auto* text = a->AddComponent<Engine::Text>();
    auto* title = a->AddComponent<Localize>();
    title->SetKey("TITLE");
    Engine::SceneObject* b = Engine::SceneObject::Create("b");
    auto* rich = b->AddComponent<Engine::RichText>();
    auto* score = b->AddComponent<RichLabelLocalize>();
    score->SetKey("SCORE");
    Engine::SceneObject* c = Engine::SceneObject::Create("c");
    auto* image = c->AddComponent<Engine::Image>();
    auto* flag = c->AddComponent<SpriteLocalize>();
    const auto english = MakeSprite(16), german = MakeSprite(32);
    flag->UpdateSprites(english, "English");
    flag->UpdateSprites(german, "German");
    flag->SetForceNativeSize(true);
    Frames(1); // shown before the first frame
    EXPECT_EQ(text->GetText(), "Title");
    EXPECT_EQ(rich->GetText(), "{0}/{1}");
    EXPECT_EQ(image->GetSprite(), english);
    score->SetText({int64_t{3}, int64_t{10}});
    EXPECT_EQ(rich->GetText(), "3/10");

    ASSERT_EQ(LocalizeValidateManager::Localize().size(), 3u);
    EXPECT_EQ(LocalizeValidateManager::Localize()[0], title);
    EXPECT_EQ(LocalizeValidateManager::Localize()[2], flag);

    LocalizeManager::SwitchLanguage(SystemLanguage::German);
    EXPECT_EQ(Engine::Preferences::GetInt("com.example.party_LanguageType"), 15);
    EXPECT_EQ(text->GetText(), "Titel");
    EXPECT_EQ(rich->GetText(), "3 von 10");
    EXPECT_EQ(image->GetSprite(), german);

    // A language without a descriptor keeps the sprite.
    LocalizeManager::SwitchLanguage(SystemLanguage::French);
    EXPECT_EQ(image->GetSprite(), german);
    EXPECT_EQ(text->GetText(), "TITLE");
    EXPECT_EQ(flag->GetSprite("English"), english);
    EXPECT_EQ(flag->GetSprite("Klingon"), nullptr);

    // Writing the language changes later lookups only.
    LocalizeManager::SetLanguage(SystemLanguage::English);
    EXPECT_EQ(text->GetText(), "TITLE");
    LocalizeManager::SwitchToDefaultLanguage();
    EXPECT_EQ(text->GetText(), "Title");
    EXPECT_EQ(Engine::Preferences::GetInt("com.example.party_LanguageType"), 10);

    Engine::Object::DestroyImmediate(b);
    EXPECT_EQ(LocalizeValidateManager::Localize().size(), 2u);
    LocalizeManager::SwitchLanguage(SystemLanguage::German);
    EXPECT_EQ(text->GetText(), "Titel");
}
