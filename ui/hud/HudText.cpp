/*
 * Measures and cuts UTF-8 text in UTF-16 units. The public functions walk the text with Next,
 * which decodes one character and says how many bytes to step; Units then splits it where single
 * units matter. Truncation compares its running count with Utf16Length, which works because both
 * decode through Next. No state is kept between calls.
 */
#include "ui/hud/HudText.h"

namespace Wobbly::HudText
{
namespace
{
struct Char
{
    uint32_t cp = 0;
    // At least 1 even for invalid input, so the walking loops always advance and end.
    std::size_t bytes = 1;
};

// The code point at `at`; an invalid sequence gives its first byte alone.
Char Next(std::string_view text, std::size_t at)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = b(at);
    std::size_t length = 0;
    uint32_t cp = 0;
    // Smallest code point that needs this length; C0 80 decodes to 0, below 0x80, and is rejected
    // as overlong.
    uint32_t min = 0;
    if (lead < 0x80)
        return {lead, 1};
    if ((lead & 0xE0) == 0xC0)
        length = 2, cp = lead & 0x1F, min = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, cp = lead & 0x0F, min = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, cp = lead & 0x07, min = 0x10000;
    else
        return {lead, 1};
    if (at + length > text.size())
        return {lead, 1};
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((b(at + i) & 0xC0) != 0x80)
            return {lead, 1};
        // E4 BD A0 goes 0x4, 0x13D, 0x4F60.
        cp = (cp << 6) | (b(at + i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {lead, 1};
    return {cp, length};
}

// The UTF-16 units of a code point (one or a surrogate pair).
int Units(uint32_t cp, uint32_t (&out)[2])
{
    if (cp < 0x10000)
    {
        out[0] = cp;
        return 1;
    }
    // U+1F600 leaves 0xF600, which gives D83D and DE00.
    const uint32_t v = cp - 0x10000;
    out[0] = 0xD800 + (v >> 10);
    out[1] = 0xDC00 + (v & 0x3FF);
    return 2;
}
} // namespace

int32_t Utf16Length(std::string_view text)
{
    int32_t n = 0;
    for (std::size_t at = 0; at < text.size();)
    {
        const Char c = Next(text, at);
        n += c.cp >= 0x10000 ? 2 : 1;
        at += c.bytes;
    }
    return n;
}

int32_t DisplayWidth(std::string_view text)
{
    int32_t n = 0;
    for (std::size_t at = 0; at < text.size();)
    {
        const Char c = Next(text, at);
        uint32_t units[2];
        const int count = Units(c.cp, units);
        // Surrogates lie above 0x9FBB, so a pair counts 2 in total.
        for (int i = 0; i < count; ++i)
            n += units[i] >= 0x4E00 && units[i] <= 0x9FBB ? 2 : 1;
        at += c.bytes;
    }
    return n;
}

std::string Truncation(std::string_view text, int32_t width)
{
    const int32_t total = Utf16Length(text);
    int32_t kept = 0;
    std::size_t keptBytes = text.size();
    for (std::size_t at = 0; at < text.size();)
    {
        const Char c = Next(text, at);
        uint32_t units[2];
        const int count = Units(c.cp, units);
        for (int i = 0; i < count; ++i)
        {
            ++kept;
            // Tested before the width, so a text whose last unit just reaches the limit stays
            // whole: with width 4, "abcd" is unchanged and "abcdef" becomes "abcd...".
            if (kept == total)
                return std::string(text);
            // Six Chinese characters at width 6 are cut after three, where the count has risen to
            // 3 and the width has dropped to 3.
            if (units[i] > 128)
                --width;
            if (kept >= width)
            {
                // Stopping after the first half of a pair drops the pair.
                if (i + 1 < count)
                {
                    kept -= i + 1;
                    keptBytes = at;
                }
                else
                    keptBytes = at + c.bytes;
                return kept < total ? std::string(text.substr(0, keptBytes)) + "..." : std::string(text);
            }
        }
        at += c.bytes;
    }
    return std::string(text);
}

} // namespace Wobbly::HudText
