/*
 * Turns touches and setter calls into one stored value and moves the fill and handle anchors to
 * match. A press or drag goes through UpdateDrag and SetNormalizedValue to Set, which refuses
 * non-finite input, clamps, and stores, redraws and notifies only when the value changes. The
 * setters for the limits and for whole numbers run the current value through Set again. OnCreated
 * instead adjusts the loaded value directly, so no listener is called for it.
 */
#include "engine/ui/Slider.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine
{

float Slider::ClampValue(float value) const
{
    float v = Mathf::Clamp(value, minValue_, maxValue_);
    if (wholeNumbers_)
        v = Mathf::Round(v);
    return v;
}

void Slider::Set(float value, bool notify)
{
    if (!std::isfinite(value))
        return;
    const float v = ClampValue(value);
    // A drag inside one whole-number step stays silent: 5.1 and 5.4 both become 5.
    if (v == value_)
        return;
    value_ = v;
    // Stored and drawn before the listeners run, so they see the new value and anchors.
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const
{
    // Equal limits leave no range to divide by, so the position is 0.
    return maxValue_ == minValue_ ? 0.0f : Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float value)
{
    if (std::isfinite(value))
        SetValue(Mathf::Lerp(minValue_, maxValue_, value));
}

void Slider::SetMinValue(float v)
{
    if (!std::isfinite(v))
        return;
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value itself stays the same, yet its position may move: 5 sits at
    // 0.5 in 0..10 and at 0.25 in 0..20.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v)
{
    if (!std::isfinite(v))
        return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v)
{
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d)
{
    direction_ = d;
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    const int axis = Axis();
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get())
    {
        // Starts from the present anchors so that the other axis keeps its own. At n = 0.3 the
        // fill spans 0 to 0.3, or 0.7 to 1 when reversed.
        Vector2 lo = fill->AnchorMin(), hi = fill->AnchorMax();
        lo[axis] = Reversed() ? 1.0f - n : 0.0f;
        hi[axis] = Reversed() ? 1.0f : n;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get())
    {
        Vector2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
        lo[axis] = hi[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData)
{
    // The handle moves in its parent's rectangle; without a handle, in the slider's own.
    RectTransform* area = nullptr;
    if (RectTransform* handle = handleRect.Get())
        area = handle->ParentRect();
    if (area == nullptr)
        area = GetComponent<RectTransform>();
    if (area == nullptr)
        return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                           eventData.pressEventCamera, local))
        return;
    const Rect r = area->GetRect();
    const int axis = Axis();
    const float size = r.Size()[axis];
    // Guards the division below against an empty rectangle.
    if (size <= 0.0f)
        return;
    // A finger past either end counts as at that end. At 50 along a width of 200, t is 0.25, or
    // 0.75 once reversed.
    const float t = Mathf::Clamp01((local[axis] - r.Min()[axis]) / size);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    // The base handler runs whatever the checks below decide; they hold back only the value.
    Selectable::OnPointerDown(eventData);
    if (IsActiveAndEnabled() && IsInteractable() && eventData.button == PointerEventData::InputButton::Left)
        UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData)
{
    // Checked on each drag event, so a slider disabled under the finger stops following it.
    if (IsActiveAndEnabled() && IsInteractable() && eventData.button == PointerEventData::InputButton::Left)
        UpdateDrag(eventData);
}

void Slider::Fields(FieldVisitor& f)
{
    Selectable::Fields(f);
    f.Field("fillRect", fillRect);
    f.Field("handleRect", handleRect);
    f.Field("direction", direction_);
    f.Field("minValue", minValue_);
    f.Field("maxValue", maxValue_);
    f.Field("wholeNumbers", wholeNumbers_);
    f.Field("value", value_);
}

void Slider::OnCreated()
{
    Selectable::OnCreated();
    // The visitor is handed the fields themselves, past the setters, so the limits are applied
    // here.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

} // namespace Engine
