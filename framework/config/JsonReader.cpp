#include "framework/config/JsonReader.h"

namespace FrameWork
{

std::optional<nlohmann::json> JsonReader::Parse(std::string_view text, std::string_view file,
                                                std::string& error)
{
    // A byte-order mark is not part of the document.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    try
    {
        return nlohmann::json::parse(text.begin(), text.end());
    }
    catch (const nlohmann::json::parse_error& e)
    {
        // e.byte counts from 1 and points just past the offending character.
        const size_t at = e.byte == 0 ? 0 : std::min<size_t>(e.byte - 1, text.size());
        size_t line = 1;
        size_t column = 1;
        for (size_t i = 0; i < at; ++i)
        {
            if (text[i] == '\n')
            {
                ++line;
                column = 1;
            }
            else
            {
                ++column;
            }
        }
        std::string reason = e.what();
        // Keep the reason, drop the library's own position prefix.
        if (const size_t colon = reason.find(": "); colon != std::string::npos)
            reason = reason.substr(colon + 2);
        error = std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(column) +
                ": not valid JSON: " + reason;
        return std::nullopt;
    }
    catch (const nlohmann::json::exception& e)
    {
        // A number beyond a double's range ("1e400") is refused as out of range, without a position.
        std::string reason = e.what();
        if (const size_t bracket = reason.find("] "); bracket != std::string::npos)
            reason = reason.substr(bracket + 2);
        error = std::string(file) + ": not valid JSON: " + reason;
        return std::nullopt;
    }
}

} // namespace FrameWork
