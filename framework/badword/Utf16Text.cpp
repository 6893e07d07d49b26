#include "framework/badword/Utf16Text.h"

#include "framework/text/Utf8.h"

#include <cstdint>

namespace FrameWork
{

std::u16string Utf16Text::FromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        const auto b0 = static_cast<uint8_t>(text[i]);
        uint32_t cp = 0xFFFD;
        size_t length = 1;
        const auto cont = [&](size_t k)
        { return i + k < text.size() && (static_cast<uint8_t>(text[i + k]) & 0xC0) == 0x80; };
        if (b0 < 0x80)
        {
            cp = b0;
        }
        else if (b0 >= 0xC2 && b0 < 0xE0 && cont(1))
        {
            cp = ((b0 & 0x1Fu) << 6) | (static_cast<uint8_t>(text[i + 1]) & 0x3Fu);
            length = 2;
        }
        else if (b0 >= 0xE0 && b0 < 0xF0 && cont(1) && cont(2))
        {
            const uint32_t v = ((b0 & 0x0Fu) << 12) | ((static_cast<uint8_t>(text[i + 1]) & 0x3Fu) << 6) |
                               (static_cast<uint8_t>(text[i + 2]) & 0x3Fu);
            if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF))
            {
                cp = v;
                length = 3;
            }
        }
        else if (b0 >= 0xF0 && b0 < 0xF5 && cont(1) && cont(2) && cont(3))
        {
            const uint32_t v = ((b0 & 0x07u) << 18) | ((static_cast<uint8_t>(text[i + 1]) & 0x3Fu) << 12) |
                               ((static_cast<uint8_t>(text[i + 2]) & 0x3Fu) << 6) |
                               (static_cast<uint8_t>(text[i + 3]) & 0x3Fu);
            if (v >= 0x10000 && v <= 0x10FFFF)
            {
                cp = v;
                length = 4;
            }
        }
        i += length;
        if (cp >= 0x10000)
        {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
        else
        {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16Text::ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        else if (cp >= 0xD800 && cp <= 0xDFFF)
        {
            cp = 0xFFFD;
        }
        Utf8::AppendCodePoint(out, cp);
    }
    return out;
}

} // namespace FrameWork
