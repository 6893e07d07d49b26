#pragma once
// A component that shows a localised text or sprite and can be shown again in another language.
#include "framework/localization/SystemLanguage.h"

#include <string>

namespace FrameWork::Localization
{

class ILocalizable
{
public:
    virtual ~ILocalizable() = default;
    virtual const std::string& Key() const = 0;
    virtual void SetKey(std::string key) = 0;
    virtual SystemLanguage Language() const = 0;
    virtual void SetLanguage(SystemLanguage language) = 0;
    virtual int32_t SelectedIndex() const = 0;
    virtual void SetSelectedIndex(int32_t index) = 0;
    virtual void SetLocalize(SystemLanguage language) = 0;
    // In the current language.
    virtual void SetLocalize() = 0;
};

} // namespace FrameWork::Localization
