#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Corvid::Network::Models
{

using Json = nlohmann::ordered_json;

// Bounds on a JSON text from outside. They are checked as the parser goes, before a value is
// built, so a hostile text costs at most what the bounds allow.
struct JsonLimits
{
    std::size_t maxDepth = 32;
    // Members of one object or elements of one array.
    std::size_t maxElements = 10000;
    // Values of the whole text.
    std::size_t maxValues = 200000;
    // Bytes of one string or key.
    std::size_t maxStringBytes = 1u << 20;
};

// The value of `text`, or none with the reason in `error`. Never throws.
std::optional<Json> ParseBoundedJson(std::string_view text, std::string& error,
                                     const JsonLimits& limits = {});

// The text of a value; text that is not UTF-8 is replaced, never thrown on.
std::string DumpJson(const Json& value);

} // namespace Corvid::Network::Models
