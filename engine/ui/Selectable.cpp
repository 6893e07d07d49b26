/*
 * Turns pointer events and the interactable flag into a visual state and fades the target graphic
 * to that state's colour. Handlers update the pressed and hovered flags and then call
 * DoStateTransition, which derives the state afresh instead of storing it. Canvas groups are
 * consulted on each derivation, so they can disable the control without touching its own flag.
 */
#include "engine/ui/Selectable.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine
{

void ColorBlock::Fields(FieldVisitor& f)
{
    f.Field("normalColor", normalColor);
    f.Field("highlightedColor", highlightedColor);
    f.Field("pressedColor", pressedColor);
    f.Field("selectedColor", selectedColor);
    f.Field("disabledColor", disabledColor);
    f.Field("colorMultiplier", colorMultiplier);
    f.Field("fadeDuration", fadeDuration);
}

void Selectable::SetInteractable(bool value)
{
    if (interactable_ == value)
        return;
    interactable_ = value;
    // Drops a press in progress, so enabling the control again does not show it as still held.
    if (!value)
        pressed_ = false;
    DoStateTransition(false);
}

bool Selectable::IsInteractable() const
{
    return interactable_ && CanvasGroup::GroupsAllowInteraction(GetSceneObject());
}

Selectable::SelectionState Selectable::CurrentSelectionState() const
{
    // The order of the tests is the priority: disabled hides a press, and a press hides hovering.
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (pressed_)
        return SelectionState::Pressed;
    if (hovered_)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::DoStateTransition(bool instant)
{
    Graphic* target = targetGraphic.Get();
    // The flags are kept up to date even when there is nothing to tint.
    if (transition != Transition::ColorTint || target == nullptr)
        return;
    Color c = colors.normalColor;
    switch (CurrentSelectionState())
    {
    case SelectionState::Normal:
        c = colors.normalColor;
        break;
    case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
    case SelectionState::Selected:
        c = colors.selectedColor;
        break;
    case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    }
    target->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& eventData)
{
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    // A press that begins while interaction is blocked is not remembered, so it cannot show up if
    // the control is enabled before release.
    pressed_ = IsInteractable();
    DoStateTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData)
{
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    pressed_ = false;
    DoStateTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    // Recorded even while disabled, so a control enabled under the pointer highlights at once.
    hovered_ = true;
    DoStateTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&)
{
    hovered_ = false;
    DoStateTransition(false);
}

void Selectable::Fields(FieldVisitor& f)
{
    f.Field("interactable", interactable_);
    f.Field("transition", transition);
    f.Field("colors", colors);
    f.Field("targetGraphic", targetGraphic);
}

void Selectable::OnCreated()
{
    // An already assigned graphic wins; the object's own graphic is just the fallback.
    if (targetGraphic.Get() == nullptr)
        targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDeactivated()
{
    // Clears both flags so that a reactivated control does not start out pressed or hovered from
    // before. No fade is started here.
    pressed_ = false;
    hovered_ = false;
}

} // namespace Engine
