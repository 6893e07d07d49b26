#pragma once
// File helpers for build steps and tools; paths are joined with '/'.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace FrameWork::Utils
{

class FileUtils
{
public:
    // Extensions with their dot, for example ".meta".
    using Ignores = std::vector<std::string>;

    static void CopyFolder(const std::string& srcPath, const std::string& tarPath, const Ignores* ignores,
                           bool forceClearDestPath);
    static void CopyFile(const std::string& srcPath, const std::string& tarPath, const Ignores* ignores,
                         bool forceClearDestPath);
    static bool CheckIgnores(const std::string& fileName, const Ignores* ignores);
    // Every file whose extension equals `extends`: this folder's first, then each subfolder's.
    static void GetAllPaths(const std::string& dirPath, std::string_view extends,
                            std::vector<std::string>& dirs);
    // Writes path/filename on a background thread (making the folder), then calls callback there.
    static void SaveFile(std::vector<uint8_t> bytes, const std::string& filename, const std::string& path,
                         std::function<void()> callback);
    // The file's lines, each followed by a line end; with trim, empty lines are skipped.
    static std::string ToStringBuilder(const std::string& path, bool trim);
    static std::vector<std::string> ToList(const std::string& path, bool trim);
    // Subfolders first (their path + "/"), then this folder's files matching targetEx ("*.bytes").
    static void GetFileInfos(const std::string& path, std::vector<std::string>& target,
                             std::string_view targetEx);
    // 32 lower-case hex digits; throws std::runtime_error "GetMD5HashFromFile() fail, error:..." on failure.
    static std::string GetFileMD5(const std::string& fileName);
};

} // namespace FrameWork::Utils
