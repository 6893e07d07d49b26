#pragma once
// Fixed names of the start-up files and the settings asset.
namespace Framework
{

struct ResDefine
{
    static constexpr const char* AppConfigPath = "app_config.bytes";
    static constexpr const char* VersionConfigPath = "version.bytes";
    static constexpr const char* AppSettingsFileName = "app_settings";
    static constexpr const char* ResFolderName = "Project/Settings";
    static constexpr const char* ResFileListFilePath = "res_list.txt";
    // The battle server's version file.
    static constexpr const char* ServerVersionPath = "version.txt";
};

} // namespace Framework
