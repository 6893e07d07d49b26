#pragma once
// The base of the localised components: a text key with optional format parameters, registered with
// LocalizeValidateManager from creation to destruction and shown before its first frame.
//
//     auto* label = object->AddComponent<Localize>();
//     label->SetKey("UI_SCORE");
//     label->SetText({int64_t{3}, int64_t{10}});   // "{0}/{1}" shows "3/10"
#include "engine/scene/Component.h"
#include "framework/localization/ILocalizable.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace FrameWork::Localization
{

using LocalizeParam = std::variant<int64_t, double, bool, std::string>;

class LocalizeBase : public Engine::Component, public ILocalizable
{
public:
    SystemLanguage LanguageType = SystemLanguage::English;
    int32_t Index = 0;
    std::string LocalizeKey;
    // Absent: the text is shown as it is, placeholders included.
    std::optional<std::vector<LocalizeParam>> Params;

    const std::string& Key() const override { return LocalizeKey; }
    void SetKey(std::string key) override { LocalizeKey = std::move(key); }
    SystemLanguage Language() const override { return LanguageType; }
    void SetLanguage(SystemLanguage language) override { LanguageType = language; }
    int32_t SelectedIndex() const override { return Index; }
    void SetSelectedIndex(int32_t index) override { Index = index; }
    void SetLocalize(SystemLanguage) override {}
    void SetLocalize() override {}

    // Stores the parameters and shows the text again in the current language.
    void SetText(std::vector<LocalizeParam> params);

    void OnCreated() override;
    void OnBegin() override { SetLocalize(); }
    void OnDestroyed() override;

protected:
    // The looked-up text of LocalizeKey in the language, with Params.
    std::string LookUp(SystemLanguage language) const;
};

} // namespace FrameWork::Localization
