#include "net/room/settings/ServerSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace Corvid::Network
{
namespace
{

std::filesystem::path ScratchFile(const char* name)
{
    auto folder = std::filesystem::temp_directory_path() / ("corvid-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder / name;
}

TEST(ServerSettingsTest, WithoutTheStoreTheDefaultsHold)
{
    const ServerSettings settings = ServerSettings::Load(ScratchFile("absent.json"));
    EXPECT_FALSE(settings.PunchingEnabled());
    EXPECT_EQ(settings.masterServerPort, 7001);
    EXPECT_TRUE(settings.ScenePrefixMapping.empty());
    EXPECT_EQ(settings.PrefixOf("Level01"), 0);
}

TEST(ServerSettingsTest, PresentKeysReplaceDefaultsAndUnknownKeysAreIgnored)
{
    const ServerSettings settings = ServerSettings::FromJson(
        R"({"EnablePunching":true,"masterServerPort":7100,"extra":1,
            "ScenePrefixMapping":[{"sceneName":"Level01","prefix":3}]})");
    EXPECT_TRUE(settings.PunchingEnabled());
    EXPECT_EQ(settings.masterServerPort, 7100);
    EXPECT_EQ(settings.masterServerAddress, ServerSettings().masterServerAddress);
    EXPECT_EQ(settings.PrefixOf("Level01"), 3);
    EXPECT_EQ(settings.PrefixOf("Level02"), 0);
    EXPECT_EQ(ServerSettings::FromJson(settings.ToJson()).PrefixOf("Level01"), 3);
}

TEST(ServerSettingsTest, AFileThatDoesNotParseIsAnErrorNamingIt)
{
    const auto path = ScratchFile("broken.json");
    std::ofstream(path) << "{ not json";
    try
    {
        ServerSettings::Load(path);
        FAIL();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos);
    }
    std::filesystem::remove_all(path.parent_path());
}

} // namespace
} // namespace Corvid::Network
