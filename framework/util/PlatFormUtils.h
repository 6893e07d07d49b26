#pragma once
#include <string>
#include <string_view>

namespace FrameWork::Utils
{

class PlatFormUtils
{
public:
    static constexpr const char* PlatForm = "iOS";

    // Unchanged when it contains "http"; otherwise the absolute path as a file URI.
    static std::string GetPath(std::string_view path);
    // The asset bundles beside the application's data folder (the folder that holds the streaming
    // assets), as a location for GetPath: data + "/../AssetBundles/" + PlatForm + "/AssetBundles/".
    static std::string GetStreamingAssetPath();
    static std::string GetPersistentReadPath();
    static std::string GetPersistentWritePath();
};

} // namespace FrameWork::Utils
