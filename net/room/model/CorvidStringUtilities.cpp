#include "net/room/model/CorvidStringUtilities.h"

#include <algorithm>
#include <utility>

#include "net/room/wire/Utf16.h"

namespace Corvid::Network
{

namespace
{
struct Range
{
    char16_t lo;
    char16_t hi;
};

constexpr Range ValidRanges[] = {
#include "net/room/model/UnicodeRanges.inc"
};
} // namespace

bool CorvidStringUtilities::IsValid(char16_t character)
{
    const auto it = std::upper_bound(std::begin(ValidRanges), std::end(ValidRanges), character,
                                     [](char16_t c, const Range& r) { return c < r.lo; });
    return it != std::begin(ValidRanges) && character <= std::prev(it)->hi;
}

bool CorvidStringUtilities::ContainsInvalidCharacter(std::string_view text)
{
    const std::u16string units = Utf16::FromUtf8(text);
    return std::any_of(units.begin(), units.end(), [](char16_t c) { return !IsValid(c); });
}

std::string CorvidStringUtilities::StripInvalidChars(std::string_view text)
{
    std::u16string units = Utf16::FromUtf8(text);
    units.erase(std::remove_if(units.begin(), units.end(), [](char16_t c) { return !IsValid(c); }),
                units.end());
    std::string out;
    Utf16::ToUtf8(units, out);
    return out;
}

} // namespace Corvid::Network
