#pragma once
// A toggle: a click flips isOn (a group may keep one of its toggles on); the graphic (a check mark)
// shows while it is on.
#include "engine/ui/Selectable.h"

#include <vector>

namespace Engine
{

class Toggle;

// At most one toggle of the group is on; with allowSwitchOff the last one may be turned off too.
class ToggleGroup : public Component
{
public:
    bool allowSwitchOff = false;

    void NotifyToggleOn(Toggle& toggle);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    bool AnyTogglesOn() const;

    void Fields(FieldVisitor& f);

private:
    std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler
{
public:
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

    void Fields(FieldVisitor& f);
    void OnCreated() override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

} // namespace Engine
