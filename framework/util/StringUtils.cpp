#include "framework/util/StringUtils.h"

#include "framework/text/StringFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

namespace FrameWork::Utils
{
namespace
{
bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsWordChar(char c)
{
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Cased(std::string_view str, char (*change)(char))
{
    if (str.size() <= 1)
    {
        std::string s(str);
        for (char& c : s)
            c = change(c);
        return s;
    }
    const size_t at = StringUtils::IsLetter(str);
    std::string s;
    if (at < str.size())
        s.push_back(change(str[at]));
    s.append(str.substr(1));
    return s;
}

// Four numbers, -1 for a missing build or revision.
std::array<int64_t, 4> ParseVersion(std::string_view text)
{
    std::array<int64_t, 4> parts = {-1, -1, -1, -1};
    size_t count = 0;
    size_t start = 0;
    for (;;)
    {
        const size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        int64_t value = 0;
        auto res = std::from_chars(part.data(), part.data() + part.size(), value);
        if (count >= 4 || part.empty() || res.ec != std::errc() || res.ptr != part.data() + part.size() ||
            value < 0 || value > 2147483647)
            throw std::invalid_argument("Version string is invalid: " + std::string(text));
        parts[count++] = value;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    if (count < 2)
        throw std::invalid_argument("Version string is invalid: " + std::string(text));
    return parts;
}
} // namespace

void StringUtils::Append(std::string& buffer, int gap, std::string_view appends)
{
    for (int i = 0; i < gap; ++i)
        buffer += "    ";
    buffer += appends;
}

void StringUtils::AppendLine(std::string& buffer, std::string_view appends)
{
    buffer += appends;
    buffer += '\n';
}

void StringUtils::AppendLine(std::string& buffer, int gap, std::string_view appends)
{
    Append(buffer, gap, appends);
    buffer += '\n';
}

size_t StringUtils::IsLetter(std::string_view validString)
{
    for (size_t i = 0; i < validString.size(); ++i)
    {
        if (IsAsciiLetter(validString[i]))
            return i;
    }
    return validString.size();
}

std::string StringUtils::ToCamel(std::string_view str)
{
    return Cased(str, Lower);
}
std::string StringUtils::ToPascal(std::string_view str)
{
    return Cased(str, Upper);
}

std::string StringUtils::ToPrivate(std::string_view str)
{
    if (str.starts_with('_'))
        return std::string(str);
    std::string result;
    result.reserve(str.size() + 1);
    result.push_back('_');
    result.append(str);
    return result;
}

StringUtils::StringDictionary StringUtils::StringToDic(std::string_view source, std::string_view separator)
{
    StringDictionary result;
    size_t start = 0;
    for (;;)
    {
        const size_t at = source.find_first_of(separator, start);
        const std::string part(source.substr(start, at == std::string_view::npos ? at : at - start));
        if (std::none_of(result.begin(), result.end(), [&](const auto& e) { return e.first == part; }))
            result.emplace_back(part, part);
        if (at == std::string_view::npos)
            break;
        start = at + 1;
    }
    return result;
}

std::string StringUtils::DicToString(const StringDictionary& source, char split)
{
    std::string text;
    for (const auto& entry : source)
    {
        text += entry.first;
        text += split;
    }
    return text;
}

std::vector<StringUtils::StringMatchData> StringUtils::Parse(std::string_view text)
{
    std::vector<StringMatchData> matches;
    for (size_t i = 0; i + 3 < text.size(); ++i)
    {
        if (text[i] == '{' && IsWordChar(text[i + 1]) && text[i + 2] >= '0' && text[i + 2] <= '9' &&
            text[i + 3] == '}')
        {
            StringMatchData m;
            m.Type = std::string(1, text[i + 1]);
            m.Key = std::string(text.substr(i + 1, 2));
            m.Index = text[i + 2] - '0';
            matches.push_back(std::move(m));
            i += 3;
        }
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const StringMatchData& a, const StringMatchData& b) { return a.Index < b.Index; });
    return matches;
}

std::string StringUtils::Parse(std::string_view text, const std::vector<std::string>& replace)
{
    const std::vector<StringMatchData> matches = Parse(text);
    if (matches.size() < replace.size())
        throw std::invalid_argument(Format("替换参数数量不匹配，需要{0}个参数", matches.size()));
    std::string result(text);
    for (size_t k = 0; k < replace.size(); ++k)
    {
        const std::string& key = matches[k].Key;
        size_t at = 0;
        while ((at = result.find(key, at)) != std::string::npos)
        {
            result.replace(at, key.size(), replace[k]);
            at += replace[k].size();
        }
    }
    return result;
}

bool StringUtils::CompareVersion(std::string_view oldVersion, std::string_view newVersion)
{
    return ParseVersion(oldVersion) < ParseVersion(newVersion);
}

} // namespace FrameWork::Utils
