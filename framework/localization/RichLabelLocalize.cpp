#include "framework/localization/RichLabelLocalize.h"

#include "engine/ui/Text.h"
#include "framework/localization/LocalizeManager.h"

namespace FrameWork::Localization
{

void RichLabelLocalize::SetLocalize(SystemLanguage language)
{
    if (auto* label = GetComponent<Engine::RichText>())
        label->SetText(LookUp(language));
}

void RichLabelLocalize::SetLocalize()
{
    SetLocalize(LocalizeManager::Language());
}

} // namespace FrameWork::Localization
