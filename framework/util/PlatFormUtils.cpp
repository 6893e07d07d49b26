#include "framework/util/PlatFormUtils.h"

#include "engine/services/Application.h"

#include <filesystem>

namespace FrameWork::Utils
{

std::string PlatFormUtils::GetPath(std::string_view path)
{
    if (path.find("http") != std::string_view::npos)
        return std::string(path);
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
    std::string text = (ec ? std::filesystem::path(path) : absolute).lexically_normal().generic_string();
    // A file URI escapes what a path may hold but a URI may not.
    std::string uri = "file://";
    for (unsigned char c : text)
    {
        if (c == ' ' || c == '%' || c == '#' || c == '?' || c < 0x20)
        {
            static const char hex[] = "0123456789ABCDEF";
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 15]);
        }
        else
        {
            uri.push_back(static_cast<char>(c));
        }
    }
    return uri;
}

std::string PlatFormUtils::GetStreamingAssetPath()
{
    const std::filesystem::path streaming(Engine::Application::StreamingAssetsPath());
    const std::string data = streaming.has_parent_path() ? streaming.parent_path().generic_string() : ".";
    return GetPath(data + "/../AssetBundles/" + PlatForm + "/AssetBundles/");
}

std::string PlatFormUtils::GetPersistentReadPath()
{
    return GetPath(Engine::Application::PersistentDataPath());
}

std::string PlatFormUtils::GetPersistentWritePath()
{
    return Engine::Application::PersistentDataPath();
}

} // namespace FrameWork::Utils
