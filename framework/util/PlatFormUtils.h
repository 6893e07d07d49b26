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
    static std::string GetPersistentReadPath();
    static std::string GetPersistentWritePath();
};

} // namespace FrameWork::Utils
