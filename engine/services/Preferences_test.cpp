#include "engine/services/Preferences.h"

#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Engine;

namespace
{
class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = (std::filesystem::temp_directory_path() /
                   ("corvid_prefs_" + std::to_string(::getpid()) + "_" + info->name()))
                      .string();
        std::filesystem::remove_all(folder_);
        Log::SetEchoToStderr(false);
        Preferences::UseFolder(folder_);
    }
    void TearDown() override
    {
        Log::ClearListeners();
        Log::SetEchoToStderr(true);
        std::filesystem::remove_all(folder_);
    }

    void WriteFile(const std::string& text)
    {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ + "/preferences.json") << text;
    }

    std::string folder_;
};
} // namespace

TEST_F(PreferencesTest, AbsentKeysGiveDefaults)
{
    EXPECT_FALSE(Preferences::HasKey("SOUND_MAIN"));
    EXPECT_EQ(Preferences::GetInt("SOUND_MAIN", 100), 100);
    EXPECT_EQ(Preferences::GetFloat("GAME_MUSIC", 0.5f), 0.5f);
    EXPECT_EQ(Preferences::GetString("DeviceUniqueIdentifier", "none"), "none");
}

TEST_F(PreferencesTest, SavedValuesSurviveReopening)
{
    Preferences::SetInt("SPEAKER_STATE", 1);
    Preferences::SetInt("big", -2147483647 - 1);
    Preferences::SetFloat("BGMVol", 0.1f);
    Preferences::SetString("name", "päivä \"quoted\"");
    ASSERT_TRUE(Preferences::Save());
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/preferences.json"));

    Preferences::UseFolder(folder_);
    EXPECT_EQ(Preferences::GetInt("SPEAKER_STATE", 0), 1);
    EXPECT_EQ(Preferences::GetInt("big", 0), -2147483647 - 1);
    EXPECT_EQ(Preferences::GetFloat("BGMVol", 0.0f), 0.1f);
    EXPECT_EQ(Preferences::GetString("name"), "päivä \"quoted\"");
}

TEST_F(PreferencesTest, UnsavedChangesAreLostOnReopen)
{
    Preferences::SetInt("kept", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("lost", 2);
    Preferences::DeleteKey("kept");
    Preferences::UseFolder(folder_);
    EXPECT_TRUE(Preferences::HasKey("kept"));
    EXPECT_FALSE(Preferences::HasKey("lost"));
}

TEST_F(PreferencesTest, KindsStayApartAndMismatchGivesDefault)
{
    Preferences::SetInt("i", 1);
    Preferences::SetFloat("f", 1.0f);
    Preferences::SetString("s", "1");
    ASSERT_TRUE(Preferences::Save());
    Preferences::UseFolder(folder_);
    EXPECT_EQ(Preferences::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(Preferences::GetInt("f", -1), -1);
    EXPECT_EQ(Preferences::GetInt("s", -1), -1);
    EXPECT_EQ(Preferences::GetString("i", "d"), "d");
    // Setting another kind replaces the value.
    Preferences::SetString("i", "now text");
    EXPECT_EQ(Preferences::GetInt("i", -1), -1);
    EXPECT_EQ(Preferences::GetString("i"), "now text");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll)
{
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    Preferences::DeleteKey("a");
    Preferences::DeleteKey("never there");
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::HasKey("b"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("b"));
    ASSERT_TRUE(Preferences::Save());
    Preferences::UseFolder(folder_);
    EXPECT_FALSE(Preferences::HasKey("b"));
}

TEST_F(PreferencesTest, BadFilesAreLoggedWithPathAndReadAsEmptyOrPartial)
{
    std::vector<std::string> errors;
    Log::AddMainThreadListener(
        [&](std::string_view m, std::string_view, LogKind k)
        {
            if (k == LogKind::Error)
                errors.emplace_back(m);
        });

    for (const char* text : {"{", "[1, 2]", "", "\xff\xfe"})
    {
        errors.clear();
        WriteFile(text);
        Preferences::UseFolder(folder_);
        EXPECT_FALSE(Preferences::HasKey("x"));
        ASSERT_EQ(errors.size(), 1u) << "input: " << text;
        EXPECT_NE(errors[0].find(folder_ + "/preferences.json"), std::string::npos);
    }

    // Entries of the wrong shape are skipped; good ones next to them are kept.
    errors.clear();
    WriteFile(R"({"good": {"int": 3}, "wrong": 5, "two": {"int": 1, "float": 2.0},
                 "huge": {"int": 99999999999}, "inf": {"float": 1e300}, "mixed": {"int": "7"},
                 "f": {"float": 2.5}})");
    Preferences::UseFolder(folder_);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Preferences::GetInt("good", 0), 3);
    EXPECT_EQ(Preferences::GetFloat("f", 0.0f), 2.5f);
    for (const char* key : {"wrong", "two", "huge", "inf", "mixed"})
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
}
