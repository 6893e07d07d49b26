#pragma once
// Text building with four-space indents, case helpers, "{x0}" placeholder parsing and version
// comparison.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace FrameWork::Utils
{

class StringUtils
{
public:
    struct StringMatchData
    {
        int32_t Index = 0;
        std::string Key;
        std::string Type;
    };

    // Keys in insertion order, as the map of StringToDic enumerates them.
    using StringDictionary = std::vector<std::pair<std::string, std::string>>;

    static void Append(std::string& buffer, int gap, std::string_view appends);
    static void Append(std::string& buffer, std::string_view appends) { buffer += appends; }
    static void AppendLine(std::string& buffer) { buffer += '\n'; }
    static void AppendLine(std::string& buffer, std::string_view appends);
    static void AppendLine(std::string& buffer, int gap, std::string_view appends);

    static size_t IsLetter(std::string_view validString);
    static std::string ToCamel(std::string_view str);
    static std::string ToPascal(std::string_view str);
    static std::string ToPrivate(std::string_view str);

    static StringDictionary StringToDic(std::string_view source, std::string_view separator);
    static std::string DicToString(const StringDictionary& source, char split);

    // Every "{x0}" (a word character and a digit in braces), sorted by the digit.
    static std::vector<StringMatchData> Parse(std::string_view text);
    // Replaces the k-th key (sorted) by replace[k]. Throws std::invalid_argument
    // ("替换参数数量不匹配，需要<n>个参数") when there are fewer keys than replacements.
    static std::string Parse(std::string_view text, const std::vector<std::string>& replace);

    // True when oldVersion is lower. Versions are 2 to 4 dot-separated non-negative integers; a
    // missing part counts below 0. Throws std::invalid_argument for any other text.
    static bool CompareVersion(std::string_view oldVersion, std::string_view newVersion);
};

} // namespace FrameWork::Utils
