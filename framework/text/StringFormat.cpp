#include "framework/text/StringFormat.h"
#include "framework/text/Utf8.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace FrameWork
{
namespace
{

// A decimal number as 0.d1d2d3... x 10^scale; no leading or trailing zeros, zero has no digits.
struct Decimal
{
    char digits[32];
    int count = 0;
    int scale = 0;
    bool negative = false;
};

constexpr int MaxPrecision = 400;

void StripTrailingZeros(Decimal& d)
{
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    if (d.count == 0)
        d.scale = 0;
}

Decimal FromMagnitude(bool negative, uint64_t magnitude)
{
    Decimal d;
    d.negative = negative;
    char tmp[24];
    auto res = std::to_chars(tmp, tmp + sizeof(tmp), magnitude);
    const int n = static_cast<int>(res.ptr - tmp);
    if (magnitude == 0)
        return d;
    for (int i = 0; i < n; ++i)
        d.digits[i] = tmp[i];
    d.count = n;
    d.scale = n;
    StripTrailingZeros(d);
    return d;
}

// Digits of a float value from to_chars in scientific form ("d.ddde+XX").
template <typename F> Decimal FromScientific(F value, int significant)
{
    Decimal d;
    d.negative = std::signbit(value);
    char buf[64];
    std::to_chars_result res =
        significant < 0
            ? std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific)
            : std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific, significant - 1);
    const char* p = buf;
    const char* end = res.ptr;
    if (*p == '-')
        ++p;
    while (p < end && *p != 'e')
    {
        if (*p != '.' && d.count < static_cast<int>(sizeof(d.digits)))
            d.digits[d.count++] = *p;
        ++p;
    }
    int exponent = 0;
    if (p < end)
    {
        ++p;
        const bool negExp = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        std::from_chars(p, end, exponent);
        if (negExp)
            exponent = -exponent;
    }
    d.scale = exponent + 1;
    StripTrailingZeros(d);
    return d;
}

// Half away from zero on the digits, as the runtime rounds after the significant-digit cut.
void RoundAt(Decimal& d, int pos)
{
    if (pos < 0)
    {
        d.count = 0;
        d.scale = 0;
        return;
    }
    if (pos >= d.count)
        return;
    const bool up = d.digits[pos] >= '5';
    d.count = pos;
    if (up)
    {
        int i = pos - 1;
        while (i >= 0 && d.digits[i] == '9')
            --i;
        if (i < 0)
        {
            d.digits[0] = '1';
            d.count = 1;
            d.scale += 1;
            return;
        }
        d.digits[i] += 1;
        d.count = i + 1;
    }
    StripTrailingZeros(d);
}

void AppendGrouped(std::string& out, std::string_view intDigits)
{
    const size_t n = intDigits.size();
    for (size_t i = 0; i < n; ++i)
    {
        if (i > 0 && (n - i) % 3 == 0)
            out.push_back(',');
        out.push_back(intDigits[i]);
    }
}

void AppendUtf8(std::string& out, uint32_t cp) { Utf8::AppendCodePoint(out, cp); }

// A standard specifier: one letter and an optional precision of digits only.
bool ParseStandard(std::string_view specifier, char& letter, int& precision)
{
    if (specifier.empty())
        return false;
    const char c = specifier[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
        return false;
    precision = -1;
    if (specifier.size() == 1)
    {
        letter = c;
        return true;
    }
    if (specifier.size() > 10)
        return false;
    int p = 0;
    for (size_t i = 1; i < specifier.size(); ++i)
    {
        if (specifier[i] < '0' || specifier[i] > '9')
            return false;
        p = p * 10 + (specifier[i] - '0');
    }
    letter = c;
    precision = p;
    return true;
}

// Custom numeric pattern over a decimal that still carries all its significant digits.
bool ApplyCustom(std::string& out, Decimal d, std::string_view pattern)
{
    int intPlaceholders = 0;
    int firstZeroInt = -1;
    int decPlaceholders = 0;
    int lastZeroDec = 0;
    bool seenPoint = false;
    bool grouping = false;
    int pendingCommas = 0;
    int scaleCommas = 0;
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        const char c = pattern[i];
        if (c == '\'' || c == '"')
        {
            const size_t close = pattern.find(c, i + 1);
            if (close == std::string_view::npos)
                return false;
            i = close;
            continue;
        }
        if (c == '\\')
        {
            ++i;
            continue;
        }
        if (c == ';' || c == '%' || c == 'E' || c == 'e')
            return false;
        if (c == '0' || c == '#')
        {
            if (!seenPoint)
            {
                if (pendingCommas > 0 && intPlaceholders > 0)
                    grouping = true;
                pendingCommas = 0;
                if (c == '0' && firstZeroInt < 0)
                    firstZeroInt = intPlaceholders;
                ++intPlaceholders;
            }
            else
            {
                ++decPlaceholders;
                if (c == '0')
                    lastZeroDec = decPlaceholders;
            }
        }
        else if (c == '.' && !seenPoint)
        {
            seenPoint = true;
            scaleCommas = pendingCommas;
            pendingCommas = 0;
        }
        else if (c == ',' && !seenPoint)
        {
            ++pendingCommas;
        }
    }
    if (!seenPoint)
        scaleCommas = pendingCommas;
    if (d.count > 0)
        d.scale -= 3 * scaleCommas;

    const int minInt = firstZeroInt < 0 ? 0 : intPlaceholders - firstZeroInt;
    RoundAt(d, d.scale + decPlaceholders);

    std::string intDigits;
    for (int k = 0; k < d.scale; ++k)
        intDigits.push_back(k < d.count ? d.digits[k] : '0');
    if (static_cast<int>(intDigits.size()) < minInt)
        intDigits.insert(0, minInt - intDigits.size(), '0');
    std::string frac;
    for (int k = 0; k < decPlaceholders; ++k)
    {
        const int idx = d.scale + k;
        frac.push_back(idx >= 0 && idx < d.count ? d.digits[idx] : '0');
    }
    while (static_cast<int>(frac.size()) > lastZeroDec && frac.back() == '0')
        frac.pop_back();

    if (d.negative && d.count > 0)
        out.push_back('-');

    const int intLen = static_cast<int>(intDigits.size());
    int intIndex = 0;
    int decIndex = 0;
    bool pointDone = false;
    auto emitIntWhole = [&]
    {
        if (grouping)
            AppendGrouped(out, intDigits);
        else
            out += intDigits;
    };
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        const char c = pattern[i];
        if (c == '\'' || c == '"')
        {
            const size_t close = pattern.find(c, i + 1);
            out.append(pattern.substr(i + 1, close - i - 1));
            i = close;
            continue;
        }
        if (c == '\\')
        {
            if (i + 1 < pattern.size())
                out.push_back(pattern[++i]);
            continue;
        }
        if ((c == '0' || c == '#') && !pointDone)
        {
            if (grouping)
            {
                if (intIndex == 0)
                    emitIntWhole();
            }
            else
            {
                if (intIndex == 0 && intLen > intPlaceholders)
                    out.append(intDigits, 0, intLen - intPlaceholders);
                const int k = intIndex - (intPlaceholders - intLen);
                if (k >= 0)
                    out.push_back(intDigits[k]);
            }
            ++intIndex;
            continue;
        }
        if (c == '0' || c == '#')
        {
            if (decIndex < static_cast<int>(frac.size()))
                out.push_back(frac[decIndex]);
            ++decIndex;
            continue;
        }
        if (c == '.' && !pointDone)
        {
            if (intPlaceholders == 0)
                emitIntWhole();
            pointDone = true;
            if (!frac.empty())
                out.push_back('.');
            continue;
        }
        if (c == ',' && !pointDone)
            continue;
        out.push_back(c);
    }
    if (!pointDone && intPlaceholders == 0)
        emitIntWhole();
    return true;
}

void AppendSpecial(std::string& out, double v)
{
    if (std::isnan(v))
        out += "NaN";
    else
        out += v < 0 ? "-Infinity" : "Infinity";
}

// Shortest round-trip digits, laid out as the general format does: fixed unless the exponent is
// beyond the type's precision or below -4.
template <typename F> void AppendShortest(std::string& out, F value, int typePrecision)
{
    Decimal d = FromScientific(value, -1);
    if (d.negative)
        out.push_back('-');
    if (d.count == 0)
    {
        out.push_back('0');
        return;
    }
    const int maxDigits = std::max(d.count, typePrecision);
    if (d.scale > maxDigits || d.scale < -3)
    {
        out.push_back(d.digits[0]);
        if (d.count > 1)
        {
            out.push_back('.');
            out.append(d.digits + 1, d.count - 1);
        }
        const int e = d.scale - 1;
        out.push_back('E');
        out.push_back(e < 0 ? '-' : '+');
        const int a = e < 0 ? -e : e;
        if (a < 10)
            out.push_back('0');
        char buf[8];
        auto r = std::to_chars(buf, buf + sizeof(buf), a);
        out.append(buf, r.ptr);
        return;
    }
    if (d.scale <= 0)
    {
        out += "0.";
        out.append(-d.scale, '0');
        out.append(d.digits, d.count);
        return;
    }
    for (int k = 0; k < std::max(d.scale, d.count); ++k)
    {
        if (k == d.scale)
            out.push_back('.');
        out.push_back(k < d.count ? d.digits[k] : '0');
    }
}

// Fixed-point with the value correctly rounded (ties to even), as the runtime's F and N do.
template <typename F> bool AppendFixed(std::string& out, F value, int precision, bool group)
{
    if (precision > MaxPrecision)
        return false;
    char buf[MaxPrecision + 400];
    auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed, precision);
    if (res.ec != std::errc())
        return false;
    std::string_view text(buf, res.ptr - buf);
    if (!group)
    {
        out += text;
        return true;
    }
    if (!text.empty() && text[0] == '-')
    {
        out.push_back('-');
        text.remove_prefix(1);
    }
    const size_t point = text.find('.');
    AppendGrouped(out, text.substr(0, point));
    if (point != std::string_view::npos)
        out += text.substr(point);
    return true;
}

bool FormatInteger(std::string& out, const FormatArg& v, std::string_view specifier)
{
    const bool isSigned = v.GetKind() == FormatArg::Kind::Signed;
    const bool negative = isSigned && v.Signed() < 0;
    const uint64_t magnitude =
        isSigned ? (negative ? 0 - static_cast<uint64_t>(v.Signed()) : static_cast<uint64_t>(v.Signed()))
                 : v.Unsigned();
    char letter = 0;
    int precision = -1;
    if (specifier.empty())
    {
        letter = 'D';
    }
    else if (!ParseStandard(specifier, letter, precision))
    {
        return ApplyCustom(out, FromMagnitude(negative, magnitude), specifier);
    }
    if (precision > MaxPrecision)
        return false;
    char digits[24];
    switch (letter)
    {
    case 'D':
    case 'd':
    case 'G':
    case 'g':
    {
        if ((letter == 'G' || letter == 'g') && precision >= 0)
            return false;
        auto r = std::to_chars(digits, digits + sizeof(digits), magnitude);
        const int n = static_cast<int>(r.ptr - digits);
        if (negative)
            out.push_back('-');
        if (precision > n)
            out.append(precision - n, '0');
        out.append(digits, n);
        return true;
    }
    case 'X':
    case 'x':
    {
        uint64_t raw = isSigned ? static_cast<uint64_t>(v.Signed()) : v.Unsigned();
        if (v.Bits() < 64)
            raw &= (uint64_t{1} << v.Bits()) - 1;
        auto r = std::to_chars(digits, digits + sizeof(digits), raw, 16);
        const int n = static_cast<int>(r.ptr - digits);
        if (precision > n)
            out.append(precision - n, '0');
        for (int i = 0; i < n; ++i)
            out.push_back(letter == 'X' && digits[i] >= 'a' ? static_cast<char>(digits[i] - 32) : digits[i]);
        return true;
    }
    case 'F':
    case 'f':
    case 'N':
    case 'n':
    {
        auto r = std::to_chars(digits, digits + sizeof(digits), magnitude);
        if (negative)
            out.push_back('-');
        if (letter == 'N' || letter == 'n')
            AppendGrouped(out, std::string_view(digits, r.ptr - digits));
        else
            out.append(digits, r.ptr);
        const int decimals = precision < 0 ? 2 : precision;
        if (decimals > 0)
        {
            out.push_back('.');
            out.append(decimals, '0');
        }
        return true;
    }
    default:
        return false;
    }
}

template <typename F> bool FormatFloating(std::string& out, F value, std::string_view specifier)
{
    constexpr bool isSingle = std::is_same_v<F, float>;
    if (!std::isfinite(value))
    {
        char letter = 0;
        int precision = 0;
        if (!specifier.empty() && ParseStandard(specifier, letter, precision) &&
            (letter == 'D' || letter == 'd' || letter == 'X' || letter == 'x'))
            return false;
        AppendSpecial(out, static_cast<double>(value));
        return true;
    }
    char letter = 0;
    int precision = -1;
    if (specifier.empty())
    {
        AppendShortest(out, value, isSingle ? 7 : 15);
        return true;
    }
    if (!ParseStandard(specifier, letter, precision))
        return ApplyCustom(out, FromScientific(value, isSingle ? 7 : 15), specifier);
    switch (letter)
    {
    case 'G':
    case 'g':
    case 'R':
    case 'r':
        if (precision >= 0)
            return false;
        AppendShortest(out, value, isSingle ? 7 : 15);
        return true;
    case 'F':
    case 'f':
        return AppendFixed(out, value, precision < 0 ? 2 : precision, false);
    case 'N':
    case 'n':
        return AppendFixed(out, value, precision < 0 ? 2 : precision, true);
    default:
        return false;
    }
}

bool ParseNumber(std::string_view format, size_t& i, int& value, int limit)
{
    if (i >= format.size() || format[i] < '0' || format[i] > '9')
        return false;
    value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9')
    {
        value = value * 10 + (format[i] - '0');
        if (value > limit)
            return false;
        ++i;
    }
    return true;
}

void SkipSpaces(std::string_view format, size_t& i)
{
    while (i < format.size() && format[i] == ' ')
        ++i;
}

} // namespace

bool StringFormat::TryFormatValue(std::string& out, const FormatArg& value, std::string_view specifier)
{
    switch (value.GetKind())
    {
    case FormatArg::Kind::Text:
        out += value.Text();
        return true;
    case FormatArg::Kind::Bool:
        out += value.Unsigned() != 0 ? "True" : "False";
        return true;
    case FormatArg::Kind::Char:
        AppendUtf8(out, static_cast<uint32_t>(value.Signed()));
        return true;
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Unsigned:
        return FormatInteger(out, value, specifier);
    case FormatArg::Kind::Single:
        return FormatFloating(out, value.Single(), specifier);
    case FormatArg::Kind::Double:
        return FormatFloating(out, value.Double(), specifier);
    }
    return false;
}

std::string StringFormat::ToString(const FormatArg& value, std::string_view specifier)
{
    std::string out;
    if (!TryFormatValue(out, value, specifier))
        return std::string(specifier);
    return out;
}

bool StringFormat::TryFormatTo(std::string& out, std::string_view format, std::span<const FormatArg> args)
{
    size_t i = 0;
    const size_t n = format.size();
    while (i < n)
    {
        const char c = format[i++];
        if (c == '}')
        {
            if (i < n && format[i] == '}')
            {
                out.push_back('}');
                ++i;
                continue;
            }
            return false;
        }
        if (c != '{')
        {
            out.push_back(c);
            continue;
        }
        if (i < n && format[i] == '{')
        {
            out.push_back('{');
            ++i;
            continue;
        }
        int index = 0;
        if (!ParseNumber(format, i, index, 1000000))
            return false;
        SkipSpaces(format, i);
        int width = 0;
        bool left = false;
        if (i < n && format[i] == ',')
        {
            ++i;
            SkipSpaces(format, i);
            if (i < n && format[i] == '-')
            {
                left = true;
                ++i;
            }
            if (!ParseNumber(format, i, width, 1000000))
                return false;
            SkipSpaces(format, i);
        }
        std::string_view specifier;
        if (i < n && format[i] == ':')
        {
            const size_t start = ++i;
            while (i < n && format[i] != '}')
            {
                if (format[i] == '{')
                    return false;
                ++i;
            }
            specifier = format.substr(start, i - start);
        }
        if (i >= n || format[i] != '}')
            return false;
        ++i;
        if (index >= static_cast<int>(args.size()))
            return false;
        const size_t before = out.size();
        if (!TryFormatValue(out, args[index], specifier))
            return false;
        if (width > 0)
        {
            // Width counts UTF-16 units in the runtime; for our ASCII numbers bytes are the same.
            const size_t written = out.size() - before;
            if (written < static_cast<size_t>(width))
            {
                const size_t pad = width - written;
                if (left)
                    out.append(pad, ' ');
                else
                    out.insert(before, pad, ' ');
            }
        }
    }
    return true;
}

std::string StringFormat::Format(std::string_view format, std::span<const FormatArg> args)
{
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    if (!TryFormatTo(out, format, args))
        return std::string(format);
    return out;
}

} // namespace FrameWork
