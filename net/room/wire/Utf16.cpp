#include "net/room/wire/Utf16.h"

#include "framework/text/Utf8.h"

namespace Corvid::Network
{

std::uint32_t Utf16::NextCodePoint(std::string_view s, std::size_t& pos, bool& valid)
{
    const auto b0 = static_cast<std::uint8_t>(s[pos]);
    if (b0 < 0x80)
    {
        ++pos;
        return b0;
    }
    std::size_t need = 0;
    std::uint32_t cp = 0;
    std::uint32_t min = 0;
    if ((b0 & 0xE0) == 0xC0)
    {
        need = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    }
    else if ((b0 & 0xF0) == 0xE0)
    {
        need = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    }
    else if ((b0 & 0xF8) == 0xF0)
    {
        need = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    }
    else
    {
        valid = false;
        ++pos;
        return 0xFFFD;
    }
    if (pos + need >= s.size())
    {
        valid = false;
        ++pos;
        return 0xFFFD;
    }
    for (std::size_t i = 1; i <= need; ++i)
    {
        const auto b = static_cast<std::uint8_t>(s[pos + i]);
        if ((b & 0xC0) != 0x80)
        {
            valid = false;
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        valid = false;
        ++pos;
        return 0xFFFD;
    }
    pos += need + 1;
    return cp;
}

std::size_t Utf16::CountUnits(std::string_view utf8)
{
    std::size_t units = 0;
    ForEachUnit(utf8, [&units](std::uint32_t) { ++units; });
    return units;
}

void Utf16::AppendUtf16Le(std::string_view utf8, std::uint8_t* out)
{
    ForEachUnit(utf8,
                [&out](std::uint32_t unit)
                {
                    *out++ = static_cast<std::uint8_t>(unit & 0xFF);
                    *out++ = static_cast<std::uint8_t>(unit >> 8);
                });
}

std::u16string Utf16::FromUtf8(std::string_view utf8)
{
    std::u16string result;
    ForEachUnit(utf8, [&result](std::uint32_t unit) { result.push_back(static_cast<char16_t>(unit)); });
    return result;
}

void Utf16::AppendCodePoint(std::uint32_t cp, std::string& out)
{
    FrameWork::Utf8::AppendCodePoint(out, cp);
}

bool Utf16::DecodeLe(std::span<const std::uint8_t> bytes, std::string& out)
{
    out.clear();
    if (bytes.size() % 2 != 0)
    {
        return false;
    }
    const std::size_t n = bytes.size() / 2;
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::uint32_t u = bytes[2 * i] | (static_cast<std::uint32_t>(bytes[2 * i + 1]) << 8);
        if (u >= 0xD800 && u <= 0xDBFF)
        {
            if (i + 1 >= n)
            {
                return false;
            }
            const std::uint32_t lo = bytes[2 * i + 2] | (static_cast<std::uint32_t>(bytes[2 * i + 3]) << 8);
            if (lo < 0xDC00 || lo > 0xDFFF)
            {
                return false;
            }
            AppendCodePoint(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00), out);
            ++i;
        }
        else if (u >= 0xDC00 && u <= 0xDFFF)
        {
            return false;
        }
        else
        {
            AppendCodePoint(u, out);
        }
    }
    return true;
}

bool Utf16::ToUtf8(std::u16string_view units, std::string& out)
{
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const std::uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF)
        {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
            {
                return false;
            }
            AppendCodePoint(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00u), out);
            ++i;
        }
        else if (u >= 0xDC00 && u <= 0xDFFF)
        {
            return false;
        }
        else
        {
            AppendCodePoint(u, out);
        }
    }
    return true;
}

bool Utf16::IsValidUtf8(std::span<const std::uint8_t> bytes)
{
    const std::string_view s(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t pos = 0;
    bool valid = true;
    while (pos < s.size() && valid)
    {
        if (static_cast<std::uint8_t>(s[pos]) < 0x80)
        {
            ++pos;
            continue;
        }
        NextCodePoint(s, pos, valid);
    }
    return valid;
}

std::int32_t GetStableHashCode(std::u16string_view text)
{
    std::uint32_t h = 23;
    for (const char16_t c : text)
    {
        h = h * 31u + static_cast<std::uint32_t>(c);
    }
    return static_cast<std::int32_t>(h);
}

std::int32_t GetStableHashCode(std::string_view utf8)
{
    // The units of FromUtf8, hashed as they are decoded: every remote call hashes its name.
    std::uint32_t h = 23;
    Utf16::ForEachUnit(utf8, [&h](std::uint32_t unit) { h = h * 31u + unit; });
    return static_cast<std::int32_t>(h);
}

} // namespace Corvid::Network
