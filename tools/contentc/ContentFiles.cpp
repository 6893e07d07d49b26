#include "tools/contentc/ContentFiles.h"

#include "framework/config/JsonReader.h"
#include "framework/io/ByteArray.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Corvid::Tools
{

std::optional<std::string> ContentFiles::ReadText(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<nlohmann::json> ContentFiles::ReadJson(const std::string& path, std::string& error)
{
    const auto text = ReadText(path, error);
    if (!text)
        return std::nullopt;
    return FrameWork::JsonReader::Parse(*text, path, error);
}

bool ContentFiles::WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                   std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    // Unique per process: two build folders may write the same content at once.
    const fs::path temp = target.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
        {
            error = temp.string() + ": cannot be written";
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec)
    {
        fs::remove(temp, ec);
        error = path + ": cannot be replaced";
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> ContentFiles::ScrambleJson(const std::string& path, std::string& error)
{
    const auto text = ReadText(path, error);
    if (!text)
        return std::nullopt;
    if (!FrameWork::JsonReader::Parse(*text, path, error))
        return std::nullopt;
    std::vector<uint8_t> bytes(text->begin(), text->end());
    FrameWork::IO::ByteArray::DeOrEncrypt(bytes);
    return bytes;
}

} // namespace Corvid::Tools
