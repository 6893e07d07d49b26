#include "engine/ui/Button.h"

namespace Engine
{

void Button::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    Press();
}

void Button::Press()
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    onClick.Invoke();
}

} // namespace Engine
