/*
 * Keeps a toggle's state, its check graphic and the other toggles of its group in step. Changes
 * made by calls or clicks run through Set, which may refuse to turn off the last toggle that is
 * on, then stores the value, has the group turn the others off, updates the graphic and raises the
 * event. Values read through Fields bypass that path, so OnCreated does the registration and the
 * first drawing.
 */
#include "engine/ui/Toggle.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace Engine
{

// Adding a toggle twice has no effect, so OnCreated and SetGroup may both register the same one.
void ToggleGroup::RegisterToggle(Toggle& toggle)
{
    for (const Ref<Toggle>& t : toggles_)
        if (t.Get() == &toggle)
            return;
    toggles_.emplace_back(&toggle);
}

// Also drops references whose toggle no longer exists, so the list is tidied whenever a toggle
// leaves.
void ToggleGroup::UnregisterToggle(Toggle& toggle)
{
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Ref<Toggle>& t)
                                  { return t.Get() == nullptr || t.Get() == &toggle; }),
                   toggles_.end());
}

// The toggle passed in must already be on and registered: each SetIsOn(false) below asks the group
// whether another toggle is on, and would be refused if none were found.
void ToggleGroup::NotifyToggleOn(Toggle& toggle)
{
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* other = t.Get(); other != nullptr && other != &toggle && other->IsOn())
            other->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const
{
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [](const Ref<Toggle>& t) { return t.Get() && t->IsOn(); });
}

void ToggleGroup::Fields(FieldVisitor& f)
{
    f.Field("allowSwitchOff", allowSwitchOff);
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (ToggleGroup* old = group_.Get())
        old->UnregisterToggle(*this);
    group_ = group;
    if (group != nullptr)
    {
        // Registered before the others are told, so that AnyTogglesOn finds this toggle while they
        // turn off.
        group->RegisterToggle(*this);
        if (isOn_)
            group->NotifyToggleOn(*this);
    }
}

void Toggle::Set(bool value, bool notify)
{
    if (isOn_ == value)
        return;
    ToggleGroup* group = group_.Get();
    // The group's last toggle that is on stays on unless the group allows none.
    if (!value && notify && group != nullptr && !group->allowSwitchOff)
    {
        // Switched off for a moment so that AnyTogglesOn counts only the others. With A on and B
        // off, turning A off finds none and is refused.
        isOn_ = false;
        const bool another = group->AnyTogglesOn();
        isOn_ = true;
        if (!another)
            return;
    }
    // Stored before the group is told, because the others may turn off only once this one counts
    // as on.
    isOn_ = value;
    if (isOn_ && group != nullptr)
        group->NotifyToggleOn(*this);
    ShowGraphic();
    if (notify)
        onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic()
{
    if (Graphic* g = graphic.Get())
        g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.0f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!isOn_);
}

void Toggle::Fields(FieldVisitor& f)
{
    Selectable::Fields(f);
    f.Field("isOn", isOn_);
    f.Field("graphic", graphic);
    f.Field("group", group_);
}

void Toggle::OnCreated()
{
    Selectable::OnCreated();
    if (ToggleGroup* g = group_.Get())
        g->RegisterToggle(*this);
    ShowGraphic();
}

} // namespace Engine
