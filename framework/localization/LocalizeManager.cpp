#include "framework/localization/LocalizeManager.h"

#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Preferences.h"
#include "framework/localization/LocalizeValidateManager.h"

#include <algorithm>

namespace FrameWork::Localization
{
namespace
{
struct State
{
    SystemLanguage language = SystemLanguage::English;
    LocalizeTable table;
    std::vector<std::string> languages;
};

State& TheState()
{
    static State state;
    return state;
}

bool Listed(const std::vector<std::string>& languages, std::string_view name)
{
    return std::find(languages.begin(), languages.end(), name) != languages.end();
}
} // namespace

SystemLanguage LocalizeManager::Language()
{
    return TheState().language;
}

void LocalizeManager::SetLanguage(SystemLanguage language)
{
    TheState().language = language;
}

bool LocalizeManager::Register(const ILocalizeParser& parser, std::string* error)
{
    State& state = TheState();
    const auto& languages = parser.RegisterLanguage();
    const int stored = Engine::Preferences::GetInt(LanguagePreferenceKey(), -1);
    // The preference file is the phone's: only a known language number counts.
    if (stored >= 0 && stored <= static_cast<int>(SystemLanguage::Unknown))
        state.language = static_cast<SystemLanguage>(stored);
    if (state.language == SystemLanguage::Chinese || state.language == SystemLanguage::ChineseSimplified)
        state.language =
            Listed(languages, "Chinese") ? SystemLanguage::Chinese : SystemLanguage::ChineseSimplified;
    if (!Listed(languages, SystemLanguageName(state.language)))
        state.language = SystemLanguage::English;

    auto table = parser.Deserialize(error);
    if (!table)
        return false;
    state.table = std::move(*table);
    state.languages = languages;
    return true;
}

SystemLanguage LocalizeManager::ForcedLanguage(SystemLanguage language)
{
    if (language != SystemLanguage::Chinese && language != SystemLanguage::ChineseSimplified)
        return language;
    return Listed(TheState().languages, "Chinese") ? SystemLanguage::Chinese : SystemLanguage::ChineseSimplified;
}

std::string LocalizeManager::LanguagePreferenceKey()
{
    return Engine::Application::Identifier() + "_LanguageType";
}

void LocalizeManager::SwitchLanguage(SystemLanguage language)
{
    TheState().language = language;
    SwitchToDefaultLanguage();
}

void LocalizeManager::SwitchToDefaultLanguage()
{
    Engine::Preferences::SetInt(LanguagePreferenceKey(), static_cast<int>(TheState().language));
    LocalizeValidateManager::RefreshAll();
}

const LocalizeTable& LocalizeManager::Table()
{
    return TheState().table;
}

void LocalizeManager::Reset()
{
    TheState() = State{};
    LocalizeValidateManager::Clear();
}

std::string LocalizeManager::Lookup(std::string_view key, SystemLanguage language,
                                    std::span<const FormatArg> args, bool format)
{
    if (key.empty())
        return {};
    const LocalizeTable& table = TheState().table;
    const auto it = table.find(key);
    if (it == table.end())
        return std::string(key);
    const std::string& text = it->second[SystemLanguageName(language)];
    if (!format)
        return text;
    std::string out;
    if (!StringFormat::TryFormatTo(out, text, args))
    {
        Engine::Log::Error("localisation key " + std::string(key) + ": the text does not fit its arguments");
        return text;
    }
    return out;
}

} // namespace FrameWork::Localization
