#pragma once
// Shows the looked-up text on the toolkit text label of its object (nothing without one).
#include "framework/localization/LocalizeBase.h"

namespace FrameWork::Localization
{

class Localize : public LocalizeBase
{
public:
    void SetLocalize(SystemLanguage language) override;
    void SetLocalize() override;
};

} // namespace FrameWork::Localization
