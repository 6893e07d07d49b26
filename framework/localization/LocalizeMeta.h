#pragma once
// One key of the localisation table with its text per language name.
#include <map>
#include <string>
#include <string_view>

namespace FrameWork::Localization
{

class LocalizeMeta
{
public:
    explicit LocalizeMeta(std::string key) : _key(std::move(key)) {}

    const std::string& Key() const { return _key; }
    // Sets the language's text, replacing an earlier one.
    void Insert(std::string_view language, std::string text)
    {
        _allValues.insert_or_assign(std::string(language), std::move(text));
    }
    // The language's text, or the key itself when the entry has none for it.
    const std::string& operator[](std::string_view language) const
    {
        const auto it = _allValues.find(language);
        return it == _allValues.end() ? _key : it->second;
    }
    size_t LanguageCount() const { return _allValues.size(); }

private:
    std::string _key;
    std::map<std::string, std::string, std::less<>> _allValues;
};

} // namespace FrameWork::Localization
