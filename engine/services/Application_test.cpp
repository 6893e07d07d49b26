#include "engine/services/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

using namespace Engine;

namespace
{
class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override { Application::Reset(); }
    void TearDown() override
    {
        ::unsetenv("CORVID_CONTENT_DIR");
        Application::Reset();
    }
};
} // namespace

TEST_F(ApplicationTest, QuitSetsFlagAndCallsHandler)
{
    int calls = 0;
    Application::SetQuitHandler(
        [&]
        {
            ++calls;
            EXPECT_TRUE(Application::IsQuitRequested());
        });
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit(3);
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(Application::ExitCode(), 3);
    EXPECT_EQ(calls, 1);
}

TEST_F(ApplicationTest, StreamingAssetsFolderFromEnvironmentOrSetting)
{
    ::setenv("CORVID_CONTENT_DIR", "/tmp/somewhere/content", 1);
    EXPECT_EQ(Application::StreamingAssetsPath(), "/tmp/somewhere/content");
    Application::SetStreamingAssetsPath("/opt/game/content");
    EXPECT_EQ(Application::StreamingAssetsPath(), "/opt/game/content");

    // Without the content variable the source tree's content folder is used (tests set CORVID_SOURCE_DIR).
    ::unsetenv("CORVID_CONTENT_DIR");
    Application::Reset();
    if (const char* src = std::getenv("CORVID_SOURCE_DIR"))
    {
        EXPECT_EQ(Application::StreamingAssetsPath(), std::string(src) + "/content");
    }
}

TEST_F(ApplicationTest, SettingsFolderFollowsPersistentDataUnlessSet)
{
    Application::SetPersistentDataPath("/tmp/p");
    EXPECT_EQ(Application::SettingsPath(), "/tmp/p/settings");
    Application::SetSettingsPath("/tmp/s");
    EXPECT_EQ(Application::SettingsPath(), "/tmp/s");
}

TEST_F(ApplicationTest, CommandLinePlatformAndProcess)
{
    const char* argv[] = {"/bin/battle_server", "-PORT", "7777"};
    Application::SetCommandLineArgs(3, argv);
    ASSERT_EQ(Application::CommandLineArgs().size(), 3u);
    EXPECT_EQ(Application::CommandLineArgs()[1], "-PORT");
    EXPECT_EQ(Application::ProcessId(), static_cast<int>(::getpid()));
    EXPECT_STREQ(Application::PlatformName(), "LinuxPlayer");
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_EQ(static_cast<int>(Application::Platform()), 11);
    EXPECT_STREQ(Application::PlatformName(), "Android");
}
