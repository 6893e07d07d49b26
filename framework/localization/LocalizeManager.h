#pragma once
// Turns text keys into texts of the current language. Main thread only.
//
//     LocalizeManager::Register(BytesLocalizeParser(bytes, LocalizeConfigs::Instance()->RegisterLanguage));
//     LocalizeManager::GetLang("UI_GAMEPLAY_PREPARE_Waiting");
//     LocalizeManager::GetLang("UI_SCORE", 3, 10);   // "{0}/{1}" gives "3/10"
#include "framework/localization/ILocalizeParser.h"
#include "framework/localization/SystemLanguage.h"
#include "framework/text/StringFormat.h"

#include <span>
#include <string>
#include <string_view>

namespace FrameWork::Localization
{

class LocalizeManager
{
public:
    // English until set.
    static SystemLanguage Language();
    static void SetLanguage(SystemLanguage language);

    // Takes the stored language when there is one, fixes the current language against the parser's
    // languages (Chinese and ChineseSimplified become Chinese when "Chinese" is listed, else
    // ChineseSimplified; an unlisted language becomes English), then replaces the key table. A table that
    // fails to read leaves the old one; false with the reason in `error` when given.
    static bool Register(const ILocalizeParser& parser, std::string* error = nullptr);

    // "" for an empty key; the key itself when it is not in the table (or no table is registered) or its
    // entry has no text for the language; otherwise the text, used as a composite format when arguments
    // are given. A text whose placeholders do not fit the arguments comes back unformatted, with an error
    // logged.
    template <typename... A> static std::string GetLang(std::string_view key, const A&... args)
    {
        return GetLang(key, Language(), args...);
    }
    template <typename... A>
    static std::string GetLang(std::string_view key, SystemLanguage language, const A&... args)
    {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(std::string_view())};
        return Lookup(key, language, std::span<const FormatArg>(list, sizeof...(A)), sizeof...(A) > 0);
    }

    // The language a text forced into `language` is looked up in, by the rule of Register: Chinese and
    // ChineseSimplified become Chinese when the table lists "Chinese", else ChineseSimplified; any other
    // language is itself. Every text shown in a fixed language goes through it.
    static SystemLanguage ForcedLanguage(SystemLanguage language);

    // Makes the language current, stores it and shows every live localised component again, in the order
    // they registered.
    static void SwitchLanguage(SystemLanguage language);
    // Stores the current language again and refreshes.
    static void SwitchToDefaultLanguage();
    // The preference the language is stored under: the application identifier + "_LanguageType".
    static std::string LanguagePreferenceKey();

    // The lookup with arguments already made (format: whether to format at all).
    static std::string GetLangWith(std::string_view key, SystemLanguage language,
                                   std::span<const FormatArg> args, bool format)
    {
        return Lookup(key, language, args, format);
    }

    static const LocalizeTable& Table();
    // Back to English with no table and no live component (for tests).
    static void Reset();

private:
    static std::string Lookup(std::string_view key, SystemLanguage language, std::span<const FormatArg> args,
                              bool format);
};

} // namespace FrameWork::Localization
