#pragma once

#include <string>
#include <string_view>

namespace Corvid::Network
{

// The character check of room names, user ids and passwords. Judged per UTF-16 unit, so a
// character outside the basic plane (two surrogate units) is never valid.
class CorvidStringUtilities
{
public:
    // Letters (L), numbers (N) and punctuation (P); symbols, spaces and controls are not.
    static bool IsValid(char16_t character);
    static bool ContainsInvalidCharacter(std::string_view text);
    // The text without its invalid units, in order.
    static std::string StripInvalidChars(std::string_view text);
};

} // namespace Corvid::Network
