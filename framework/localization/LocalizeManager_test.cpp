#include "framework/localization/BytesLocalizeParser.h"
#include "framework/localization/LocalizeConfigs.h"
#include "framework/localization/LocalizeManager.h"

#include "framework/io/ByteArray.h"
#include "framework/loading/ResourceLoader.h"

#include <gtest/gtest.h>

using namespace FrameWork::Localization;
using FrameWork::IO::ByteArray;

namespace
{
// A table with one text per language for each (key, texts) entry.
std::vector<uint8_t> Table(const std::vector<std::pair<std::string, std::vector<std::string>>>& entries)
{
    ByteArray data;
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

class LocalizeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { LocalizeManager::Reset(); }
    void TearDown() override { LocalizeManager::Reset(); }
};

TEST_F(LocalizeManagerTest, LooksUpByLanguageAndFallsBackToTheKey)
{
    LocalizeManager::SetLanguage(SystemLanguage::English);
    ASSERT_TRUE(
        LocalizeManager::Register(BytesLocalizeParser(Table({{"K", {"A", "B"}}}), {"English", "Chinese"})));
    EXPECT_EQ(LocalizeManager::GetLang("K"), "A");
    EXPECT_EQ(LocalizeManager::GetLang("K", SystemLanguage::Chinese), "B");
    EXPECT_EQ(LocalizeManager::GetLang("K", SystemLanguage::French), "K");
    EXPECT_EQ(LocalizeManager::GetLang("UI_GAMEPLAY_PREPARE_Waiting"), "UI_GAMEPLAY_PREPARE_Waiting");
    EXPECT_EQ(LocalizeManager::GetLang(""), "");
}

TEST_F(LocalizeManagerTest, FormatsOnlyWhenGivenArguments)
{
    ASSERT_TRUE(LocalizeManager::Register(
        BytesLocalizeParser(Table({{"S", {"{0}/{1}"}}, {"Bad", {"{2}"}}}), {"English"})));
    EXPECT_EQ(LocalizeManager::GetLang("S", 3, 10), "3/10");
    EXPECT_EQ(LocalizeManager::GetLang("S"), "{0}/{1}");
    EXPECT_EQ(LocalizeManager::GetLang("Bad", 1), "{2}");
    EXPECT_EQ(LocalizeManager::GetLang("missing {0}", 1), "missing {0}");
}

TEST_F(LocalizeManagerTest, RegistrationFixesTheLanguage)
{
    struct Case
    {
        SystemLanguage before;
        std::vector<std::string> languages;
        SystemLanguage after;
    };
    const Case cases[] = {
        {SystemLanguage::Chinese, {"English", "ChineseSimplified"}, SystemLanguage::ChineseSimplified},
        {SystemLanguage::ChineseSimplified, {"English", "Chinese"}, SystemLanguage::Chinese},
        {SystemLanguage::Chinese, {"English", "Chinese"}, SystemLanguage::Chinese},
        {SystemLanguage::Chinese, {"English"}, SystemLanguage::English},
        {SystemLanguage::Japanese, {"English", "Japanese"}, SystemLanguage::Japanese},
        {SystemLanguage::Japanese, {"English"}, SystemLanguage::English},
        {static_cast<SystemLanguage>(99), {"English"}, SystemLanguage::English},
    };
    for (const Case& c : cases)
    {
        LocalizeManager::SetLanguage(c.before);
        ASSERT_TRUE(LocalizeManager::Register(BytesLocalizeParser(Table({}), c.languages)));
        EXPECT_EQ(LocalizeManager::Language(), c.after) << static_cast<int>(c.before);
    }
}

TEST_F(LocalizeManagerTest, AFaultyTableKeepsTheOldOneButTheLanguageIsAlreadyDecided)
{
    ASSERT_TRUE(LocalizeManager::Register(BytesLocalizeParser(Table({{"K", {"old"}}}), {"English"})));
    LocalizeManager::SetLanguage(SystemLanguage::Chinese);
    const auto repeated = Table({{"K", {"a", "b"}}, {"K", {"c", "d"}}});
    auto truncated = Table({{"K", {"a", "b"}}});
    truncated.pop_back();
    for (const auto& bytes : {repeated, truncated})
    {
        std::string error;
        EXPECT_FALSE(LocalizeManager::Register(BytesLocalizeParser(bytes, {"English", "Chinese"}), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(LocalizeManager::Language(), SystemLanguage::Chinese);
        EXPECT_EQ(LocalizeManager::GetLang("K", SystemLanguage::English), "old");
    }
}

TEST_F(LocalizeManagerTest, ALanguageListedTwiceTakesTheLaterColumn)
{
    const auto table =
        BytesLocalizeParser(Table({{"K", {"first", "second"}}}), {"English", "English"}).Deserialize();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->at("K")["English"], "second");
}

TEST_F(LocalizeManagerTest, AnEmptyTableAndAHugeCountOverNoData)
{
    ASSERT_TRUE(LocalizeManager::Register(BytesLocalizeParser(Table({}), {"English"})));
    EXPECT_TRUE(LocalizeManager::Table().empty());
    ByteArray huge;
    huge.Write(INT32_MAX);
    EXPECT_FALSE(BytesLocalizeParser(huge.Bytes(), {"English"}).Deserialize());
}

TEST_F(LocalizeManagerTest, TheShippedTableCarriesTheRegisteredLanguages)
{
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
    LocalizeConfigs::SetInstance(nullptr);
    const auto configs = LocalizeConfigs::Instance();
    EXPECT_EQ(configs->RegisterLanguage, (std::vector<std::string>{"English", "Chinese"}));
    const auto bytes = FrameWork::ResourceLoader::Load<FrameWork::ResourceLoader::Bytes>("localize");
    ASSERT_NE(bytes, nullptr);
    LocalizeManager::SetLanguage(SystemLanguage::Chinese);
    std::string error;
    ASSERT_TRUE(LocalizeManager::Register(BytesLocalizeParser(*bytes, configs->RegisterLanguage), &error))
        << error;
    EXPECT_EQ(LocalizeManager::GetLang("Level_Name_1020"), "第20关");
    EXPECT_EQ(LocalizeManager::GetLang("Level_Name_1020", SystemLanguage::English), "Level 20");
    EXPECT_EQ(LocalizeManager::GetLang("UI_GAMEPLAY_Score", 3, 10), "3/10");
    LocalizeConfigs::SetInstance(nullptr);
}
} // namespace
