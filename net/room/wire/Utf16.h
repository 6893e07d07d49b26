#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Corvid::Network
{

// Text conversions at the wire boundary. Our strings are UTF-8; the message body carries UTF-16
// little-endian. Decoders refuse malformed input instead of guessing.
class Utf16
{
public:
    // Number of UTF-16 units of a UTF-8 text; malformed sequences count as one U+FFFD each.
    static std::size_t CountUnits(std::string_view utf8);

    // Appends the UTF-16LE bytes of a UTF-8 text (malformed sequences become U+FFFD).
    static void AppendUtf16Le(std::string_view utf8, std::uint8_t* out);

    static std::u16string FromUtf8(std::string_view utf8);

    // Decodes UTF-16LE bytes; false on an odd byte count or an unpaired surrogate.
    static bool DecodeLe(std::span<const std::uint8_t> bytes, std::string& out);

    // Appends the UTF-8 form of UTF-16 units; false on an unpaired surrogate.
    static bool ToUtf8(std::u16string_view units, std::string& out);

    // True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
    static bool IsValidUtf8(std::span<const std::uint8_t> bytes);

    // Appends the UTF-8 form of one code point.
    static void AppendCodePoint(std::uint32_t cp, std::string& out);

    // Decodes one code point at `pos`, advancing it; returns U+FFFD (advancing one byte) on a
    // malformed sequence and sets `valid` to false.
    static std::uint32_t NextCodePoint(std::string_view utf8, std::size_t& pos, bool& valid);

    // Calls `unit(std::uint32_t)` for every UTF-16 unit of a UTF-8 text, in order (malformed
    // sequences give U+FFFD).
    template <class Unit> static void ForEachUnit(std::string_view utf8, Unit&& unit)
    {
        std::size_t pos = 0;
        bool valid = true;
        while (pos < utf8.size())
        {
            const auto b = static_cast<std::uint8_t>(utf8[pos]);
            if (b < 0x80)
            {
                ++pos;
                unit(std::uint32_t{b});
                continue;
            }
            const std::uint32_t cp = NextCodePoint(utf8, pos, valid);
            if (cp >= 0x10000)
            {
                const std::uint32_t v = cp - 0x10000;
                unit(0xD800 + (v >> 10));
                unit(0xDC00 + (v & 0x3FF));
            }
            else
            {
                unit(cp);
            }
        }
    }
};

// The remote-call method hash: h = 23, then h = h * 31 + unit for every UTF-16 unit, wrapping.
std::int32_t GetStableHashCode(std::u16string_view text);
std::int32_t GetStableHashCode(std::string_view utf8);

} // namespace Corvid::Network
