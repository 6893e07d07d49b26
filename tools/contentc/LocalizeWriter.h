#pragma once
// Writes the binary localisation table from its authored form: a JSON array of entries, each
// {"key": ..., "<language>": text, ...} with one text for every registered language and no other key.
// The entry number written before each key is its place in the list, from 1.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvid::Tools
{

class LocalizeWriter
{
public:
    static std::optional<std::vector<uint8_t>>
    Write(const nlohmann::json& entries, const std::vector<std::string>& languages, std::string& error);
};

} // namespace Corvid::Tools
