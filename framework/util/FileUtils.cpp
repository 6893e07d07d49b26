#include "framework/util/FileUtils.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <openssl/evp.h>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace FrameWork::Utils
{
namespace
{
std::vector<fs::path> Sorted(const fs::path& dir, bool folders)
{
    std::vector<fs::path> entries;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
    {
        if (folders ? e.is_directory() : e.is_regular_file())
            entries.push_back(e.path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool Glob(std::string_view pattern, std::string_view name)
{
    if (pattern.empty())
        return name.empty();
    if (pattern[0] == '*')
    {
        for (size_t i = 0; i <= name.size(); ++i)
        {
            if (Glob(pattern.substr(1), name.substr(i)))
                return true;
        }
        return false;
    }
    if (name.empty())
        return false;
    if (pattern[0] == '?' || pattern[0] == name[0])
        return Glob(pattern.substr(1), name.substr(1));
    return false;
}

std::vector<std::string> Lines(const std::string& path, bool trim)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (trim && line.empty())
            continue;
        lines.push_back(line);
    }
    return lines;
}
} // namespace

bool FileUtils::CheckIgnores(const std::string& fileName, const Ignores* ignores)
{
    if (ignores == nullptr)
        return false;
    const std::string extension = fs::path(fileName).extension().string();
    return std::find(ignores->begin(), ignores->end(), extension) != ignores->end();
}

void FileUtils::CopyFile(const std::string& srcPath, const std::string& tarPath, const Ignores* ignores,
                         bool forceClearDestPath)
{
    for (const fs::path& file : Sorted(srcPath, false))
    {
        if (CheckIgnores(file.filename().string(), ignores))
            continue;
        const fs::path target = fs::path(tarPath) / file.filename();
        std::error_code ec;
        if (forceClearDestPath || !fs::exists(target, ec))
            fs::copy_file(file, target, fs::copy_options::overwrite_existing, ec);
    }
}

void FileUtils::CopyFolder(const std::string& srcPath, const std::string& tarPath, const Ignores* ignores,
                           bool forceClearDestPath)
{
    std::error_code ec;
    if (forceClearDestPath && fs::exists(tarPath, ec))
        fs::remove_all(tarPath, ec);
    fs::create_directories(srcPath, ec);
    fs::create_directories(tarPath, ec);
    CopyFile(srcPath, tarPath, ignores, forceClearDestPath);
    for (const fs::path& dir : Sorted(srcPath, true))
        CopyFolder(dir.string(), tarPath + "/" + dir.filename().string(), ignores, false);
}

void FileUtils::GetAllPaths(const std::string& dirPath, std::string_view extends,
                            std::vector<std::string>& dirs)
{
    for (const fs::path& file : Sorted(dirPath, false))
    {
        if (file.extension().string() == extends)
            dirs.push_back(dirPath + "/" + file.filename().string());
    }
    for (const fs::path& dir : Sorted(dirPath, true))
        GetAllPaths(dirPath + "/" + dir.filename().string(), extends, dirs);
}

void FileUtils::SaveFile(std::vector<uint8_t> bytes, const std::string& filename, const std::string& path,
                         std::function<void()> callback)
{
    try
    {
        std::thread(
            [bytes = std::move(bytes), target = path + "/" + filename, callback = std::move(callback)]
            {
                std::error_code ec;
                fs::create_directories(fs::path(target).parent_path(), ec);
                {
                    std::ofstream out(target, std::ios::binary | std::ios::trunc);
                    out.write(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<std::streamsize>(bytes.size()));
                }
                if (callback)
                    callback();
            })
            .detach();
    }
    catch (const std::exception& e)
    {
        Engine::Log::Error(e.what());
    }
}

std::string FileUtils::ToStringBuilder(const std::string& path, bool trim)
{
    std::string text;
    for (const std::string& line : Lines(path, trim))
    {
        text += line;
        text += '\n';
    }
    return text;
}

std::vector<std::string> FileUtils::ToList(const std::string& path, bool trim)
{
    return Lines(path, trim);
}

void FileUtils::GetFileInfos(const std::string& path, std::vector<std::string>& target,
                             std::string_view targetEx)
{
    for (const fs::path& dir : Sorted(path, true))
        GetFileInfos(path + "/" + dir.filename().string() + "/", target, targetEx);
    const std::string base = path.ends_with('/') ? path : path + "/";
    for (const fs::path& file : Sorted(path, false))
    {
        if (Glob(targetEx, file.filename().string()))
            target.push_back(base + file.filename().string());
    }
}

std::string FileUtils::GetFileMD5(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw std::runtime_error("GetMD5HashFromFile() fail, error:Could not open file " + fileName);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
        throw std::runtime_error("GetMD5HashFromFile() fail, error:MD5 unavailable");
    char buffer[8192];
    while (in)
    {
        in.read(buffer, sizeof(buffer));
        if (in.gcount() > 0)
            EVP_DigestUpdate(ctx.get(), buffer, static_cast<size_t>(in.gcount()));
    }
    if (in.bad())
        throw std::runtime_error("GetMD5HashFromFile() fail, error:read failed " + fileName);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &length);
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i)
    {
        text.push_back(hex[digest[i] >> 4]);
        text.push_back(hex[digest[i] & 15]);
    }
    return text;
}

} // namespace FrameWork::Utils
