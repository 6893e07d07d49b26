#include "framework/localization/SystemLanguage.h"

#include <array>

namespace FrameWork::Localization
{
namespace
{
constexpr std::array<std::string_view, 43> kNames = {"Afrikaans",
                                                     "Arabic",
                                                     "Basque",
                                                     "Belarusian",
                                                     "Bulgarian",
                                                     "Catalan",
                                                     "Chinese",
                                                     "Czech",
                                                     "Danish",
                                                     "Dutch",
                                                     "English",
                                                     "Estonian",
                                                     "Faroese",
                                                     "Finnish",
                                                     "French",
                                                     "German",
                                                     "Greek",
                                                     "Hebrew",
                                                     "Hungarian",
                                                     "Icelandic",
                                                     "Indonesian",
                                                     "Italian",
                                                     "Japanese",
                                                     "Korean",
                                                     "Latvian",
                                                     "Lithuanian",
                                                     "Norwegian",
                                                     "Polish",
                                                     "Portuguese",
                                                     "Romanian",
                                                     "Russian",
                                                     "SerboCroatian",
                                                     "Slovak",
                                                     "Slovenian",
                                                     "Spanish",
                                                     "Swedish",
                                                     "Thai",
                                                     "Turkish",
                                                     "Ukrainian",
                                                     "Vietnamese",
                                                     "ChineseSimplified",
                                                     "ChineseTraditional",
                                                     "Unknown"};
} // namespace

std::string_view SystemLanguageName(SystemLanguage language)
{
    const auto index = static_cast<int32_t>(language);
    if (index < 0 || static_cast<size_t>(index) >= kNames.size())
        return {};
    return kNames[static_cast<size_t>(index)];
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name)
{
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

} // namespace FrameWork::Localization
