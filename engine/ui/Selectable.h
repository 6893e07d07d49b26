/*
 * Declares a component that takes pointer down, up, enter and exit events and keeps its own
 * interactable, pressed and hovered flags beside a block of tint colours. No field stores the
 * selection state; callers ask CurrentSelectionState for it. Activation runs DoStateTransition
 * with instant set. A derived widget such as Slider calls the base handler first, then checks
 * IsInteractable before it acts on the event.
 */
#pragma once
// The base of the widgets a finger works: interactable or not (canvas groups above can veto), and a
// colour state (normal, highlighted, pressed, selected, disabled) shown by tinting the target graphic.
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIEvent.h"

namespace Engine
{

class FieldVisitor;
class Graphic;

struct ColorBlock
{
    Color normalColor = Color::White();
    // The fractions are 8-bit levels over 255: 245 gives 0.9607843, 200 gives 0.7843137, and the
    // disabled alpha 128 gives 0.5019608.
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    void Fields(FieldVisitor& f);
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler
{
public:
    enum class Transition : int32_t
    {
        None = 0,
        ColorTint = 1,
    };
    enum class SelectionState : int32_t
    {
        Normal = 0,
        Highlighted = 1,
        Pressed = 2,
        Selected = 3,
        Disabled = 4,
    };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    // Reads the widget's own flag alone, so it can be true while IsInteractable() is false under a
    // canvas group that forbids input.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable, and no canvas group above forbids it.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Fields(FieldVisitor& f);
    void OnCreated() override;
    void OnActivated() override { DoStateTransition(true); }
    void OnDeactivated() override;

protected:
    void DoStateTransition(bool instant);

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
};

} // namespace Engine
