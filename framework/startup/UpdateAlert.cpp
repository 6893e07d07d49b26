#include "framework/startup/UpdateAlert.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/localization/Localize.h"
#include "framework/localization/LocalizeManager.h"

namespace FrameWork
{

void UpdateAlert::Fields(Engine::FieldVisitor& f)
{
    f.Field("_buttonConfirm", _buttonConfirm);
    f.Field("_desc", _desc);
    f.Field("_txtConfirm", _txtConfirm);
}

bool UpdateAlert::IsShow() const
{
    return GetSceneObject()->ActiveSelf();
}

void UpdateAlert::Show()
{
    GetSceneObject()->SetActive(true);
}

void UpdateAlert::Hide()
{
    GetSceneObject()->SetActive(false);
}

void UpdateAlert::SetData(const std::string& descKey)
{
    _descKey = descKey;
    if (Engine::Text* desc = _desc.Get())
        desc->SetText(Localization::LocalizeManager::GetLang(descKey));
    if (Localization::Localize* caption = _txtConfirm.Get())
        caption->SetLocalize();
}

void UpdateAlert::OnConfirmClick()
{
    if (OnConfirm)
    {
        auto confirm = OnConfirm; // the handler may replace itself
        confirm();
    }
}

void UpdateAlert::OnCreated()
{
    if (Engine::Button* button = _buttonConfirm.Get(); button != nullptr && _listener == 0)
        _listener = button->onClick.AddListener([this] { OnConfirmClick(); });
}

} // namespace FrameWork
