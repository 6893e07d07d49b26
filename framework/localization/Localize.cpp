#include "framework/localization/Localize.h"

#include "engine/ui/Text.h"
#include "framework/localization/LocalizeManager.h"

namespace FrameWork::Localization
{

void Localize::SetLocalize(SystemLanguage language)
{
    if (auto* label = GetComponent<Engine::Text>())
        label->SetText(LookUp(language));
}

void Localize::SetLocalize()
{
    SetLocalize(LocalizeManager::Language());
}

} // namespace FrameWork::Localization
