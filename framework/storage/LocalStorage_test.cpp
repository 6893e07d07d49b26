#include "framework/storage/LocalStorage.h"

#include "engine/services/Log.h"
#include "engine/services/Preferences.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using FrameWork::LocalStorage;

namespace
{

class LocalStorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::Log::SetEchoToStderr(false);
        _folder =
            std::filesystem::temp_directory_path() / ("localstorage_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        Engine::Preferences::UseFolder(_folder.string());
    }
    void TearDown() override
    {
        LocalStorage::DeleteAll();
        std::filesystem::remove_all(_folder);
        Engine::Log::SetEchoToStderr(true);
    }
    std::filesystem::path _folder;
};

TEST_F(LocalStorageTest, BooleansAreTheIntegersOneAndZero)
{
    LocalStorage::SetBool("k", true);
    EXPECT_EQ(LocalStorage::GetInt("k", 0), 1);
    EXPECT_TRUE(LocalStorage::GetBool("k", false));
    LocalStorage::SetBool("k", false);
    EXPECT_EQ(LocalStorage::GetInt("k", 5), 0);
    LocalStorage::SetInt("k", 2);
    EXPECT_FALSE(LocalStorage::GetBool("k", true));
    EXPECT_TRUE(LocalStorage::GetBool("absent", true));
}

TEST_F(LocalStorageTest, LongsAreDecimalTextAndBadTextGivesTheDefault)
{
    struct Case
    {
        const char* stored;
        int64_t expected;
    };
    const Case cases[] = {{"12a", -1}, {"", -1},    {" 1 ", 1},
                          {"+8", 8},   {"+-8", -1}, {"99999999999999999999", -1},
                          {"-42", -42}};
    for (const Case& c : cases)
    {
        LocalStorage::SetString("l", c.stored);
        EXPECT_EQ(LocalStorage::GetLong("l", -1), c.expected) << c.stored;
    }
    const int64_t big = 9007199254740993LL;
    LocalStorage::SetLong("l", big);
    EXPECT_EQ(LocalStorage::GetString("l"), "9007199254740993");
    EXPECT_EQ(LocalStorage::GetLong("l", 0), big);
    EXPECT_EQ(LocalStorage::GetLong("absent", 7), 7);
}

TEST_F(LocalStorageTest, ObjectsAreJsonTextAndMalformedTextGivesTheDefault)
{
    const nlohmann::json value = {{"a", 1}, {"b", {1, 2}}};
    LocalStorage::SetObject("o", value);
    EXPECT_EQ(LocalStorage::GetObject("o"), value);
    LocalStorage::SetString("o", "{");
    EXPECT_EQ(LocalStorage::GetObject("o", {{"d", true}}), (nlohmann::json{{"d", true}}));
}

TEST_F(LocalStorageTest, EncodingsSurviveASaveAndReload)
{
    LocalStorage::SetBool("b", true);
    LocalStorage::SetLong("l", -5000000000LL);
    LocalStorage::SetFloat("f", 0.25f);
    LocalStorage::SetObject("o", nlohmann::json::array({"x"}));
    ASSERT_TRUE(LocalStorage::Save());
    Engine::Preferences::UseFolder(_folder.string());
    EXPECT_TRUE(LocalStorage::GetBool("b"));
    EXPECT_EQ(LocalStorage::GetLong("l"), -5000000000LL);
    EXPECT_EQ(LocalStorage::GetFloat("f"), 0.25f);
    EXPECT_EQ(LocalStorage::GetObject("o"), nlohmann::json::array({"x"}));
    EXPECT_TRUE(LocalStorage::Contains("b"));
    LocalStorage::Delete("b");
    EXPECT_FALSE(LocalStorage::Contains("b"));
}

} // namespace
