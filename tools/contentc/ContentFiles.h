#pragma once
// File helpers of the content compiler: whole-file reads, JSON with file and line in its errors, and
// writes that replace the output in one step so that a reader never sees half a file.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvid::Tools
{

class ContentFiles
{
public:
    static std::optional<std::string> ReadText(const std::string& path, std::string& error);
    static std::optional<nlohmann::json> ReadJson(const std::string& path, std::string& error);
    // Writes next to the target, then renames; the folder is created when missing.
    static bool WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                std::string& error);
    // The JSON text of a start-up file, checked and passed through the byte scrambler.
    static std::optional<std::vector<uint8_t>> ScrambleJson(const std::string& path, std::string& error);
};

} // namespace Corvid::Tools
