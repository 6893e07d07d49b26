#pragma once
// JSON text of the match's records as they travel to the clients: compact writing that never throws,
// and reading that refuses (never throws) an oversized or malformed text.
#include "framework/config/JsonReader.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Wobbly
{

// Text that is not UTF-8 is written with replacement characters.
inline std::string CompactJson(const nlohmann::ordered_json& value)
{
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A record read from a text of at most maxBytes; null with the reason (naming `what`) otherwise.
template <FrameWork::JsonRecord T>
std::optional<T> ParseJsonRecord(std::string_view text, std::string_view what, size_t maxBytes,
                                 std::string* error = nullptr)
{
    std::string reason;
    std::optional<T> record;
    if (text.size() > maxBytes)
    {
        reason = std::string(what) + ": " + std::to_string(text.size()) + " bytes, more than " +
                 std::to_string(maxBytes);
    }
    else if (std::optional<nlohmann::json> doc = FrameWork::JsonReader::Parse(text, what, reason))
    {
        T fresh;
        if (FrameWork::JsonReader::ReadRecord(*doc, what, fresh, reason))
            record = std::move(fresh);
    }
    if (!record && error != nullptr)
        *error = reason;
    return record;
}

} // namespace Wobbly
