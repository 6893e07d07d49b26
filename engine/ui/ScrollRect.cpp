/*
 * Scrolls a content rectangle behind a viewport by writing its anchored position. A drag records
 * where pointer and content started, OnDrag places the content from those starts, and OnLateFrame
 * measures speed during the drag and afterwards coasts, eases back or clamps. Bounds and
 * CalculateOffset supply the geometry in the viewport's local space. Moves go through
 * SetContentAnchoredPosition, which holds disabled axes still and raises the change event.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine
{

RectTransform* ScrollRect::ViewRect() const
{
    if (RectTransform* v = viewport.Get())
        return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Rect& view, Rect& contentBounds) const
{
    const RectTransform* v = ViewRect();
    const RectTransform* c = content.Get();
    if (v == nullptr || c == nullptr)
        return false;
    view = v->GetRect();
    Vector2 lo = Vector2::PositiveInfinity(), hi = Vector2::NegativeInfinity();
    // Going through world corners counts the content's own scale and rotation; the result is the
    // upright box around it in viewport space.
    for (const Vector3& corner : c->GetWorldCorners())
    {
        const Vector3 p = v->GetTransform()->InverseTransformPoint(corner);
        lo = Vector2::Min(lo, {p.x, p.y});
        hi = Vector2::Max(hi, {p.x, p.y});
    }
    const Vector2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis)
    {
        // Content smaller than the view is padded around its pivot. A 120-high content in a
        // 200-high view with pivot y 1 gets all 80 units added below, so it rests at the top.
        const float excess = view.Size()[axis] - (hi[axis] - lo[axis]);
        if (excess > 0.0f)
        {
            lo[axis] -= excess * pivot[axis];
            hi[axis] += excess * (1.0f - pivot[axis]);
        }
    }
    contentBounds = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    return true;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const
{
    Vector2 offset;
    Rect view, bounds;
    if (movementType == MovementType::Unrestricted || !Bounds(view, bounds))
        return offset;
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!enabled[axis])
            continue;
        const float lo = bounds.Min()[axis] + delta[axis], hi = bounds.Max()[axis] + delta[axis];
        const float minOffset = view.Min()[axis] - lo;
        const float maxOffset = view.Max()[axis] - hi;
        // A negative minimum gap means the low edge has come inside the view; a positive maximum
        // gap means the high edge falls short. With view 0 to 100 and content 0 to 300, a delta of
        // 20 gives an offset of -20. The small thresholds keep rounding noise from counting as out
        // of bounds.
        if (minOffset < -0.001f)
            offset[axis] = minOffset;
        else if (maxOffset > 0.001f)
            offset[axis] = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    RectTransform* c = content.Get();
    if (c == nullptr)
        return;
    if (!horizontal)
        position.x = c->AnchoredPosition().x;
    if (!vertical)
        position.y = c->AnchoredPosition().y;
    // The event fires only on a real change and after the move, so listeners read the new
    // position.
    if (position != c->AnchoredPosition())
    {
        c->SetAnchoredPosition(position);
        onValueChanged.Invoke(NormalizedPosition());
    }
}

Vector2 ScrollRect::NormalizedPosition() const
{
    Rect view, bounds;
    if (!Bounds(view, bounds))
        return Vector2::Zero();
    Vector2 n;
    for (int axis = 0; axis < 2; ++axis)
    {
        const float range = bounds.Size()[axis] - view.Size()[axis];
        // View 0 to 100 over content -50 to 250 has a range of 200 and gives 50 / 200 = 0.25.
        // Content with nothing to scroll reports 0 instead of dividing by zero.
        n[axis] = range <= 0.0f ? 0.0f : (view.Min()[axis] - bounds.Min()[axis]) / range;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 position)
{
    Rect view, bounds;
    RectTransform* c = content.Get();
    if (c == nullptr || !Bounds(view, bounds) || !std::isfinite(position.x) || !std::isfinite(position.y))
        return;
    Vector2 target = c->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis)
    {
        const float range = bounds.Size()[axis] - view.Size()[axis];
        // The inverse of NormalizedPosition: 0.25 of a 200 range wants the low edge at -50, and
        // the content moves by the difference from its present edge. Values outside 0 to 1 are not
        // clamped and go past the ends.
        const float wanted = view.Min()[axis] - position[axis] * Mathf::Max(range, 0.0f);
        target[axis] += wanted - bounds.Min()[axis];
    }
    SetContentAnchoredPosition(target);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData)
{
    if (eventData.button == PointerEventData::InputButton::Left)
        velocity_ = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || view == nullptr ||
        c == nullptr)
        return;
    // Zeroed first because the conversion leaves its output alone when it fails.
    pointerStart_ = Vector2::Zero();
    RectTransform::ScreenPointToLocalPointInRectangle(*view, eventData.position, eventData.pressEventCamera,
                                                      pointerStart_);
    contentStart_ = c->AnchoredPosition();
    // Makes the first speed sample measure from the start of the drag, not from an older position.
    prevPosition_ = contentStart_;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    RectTransform* view = ViewRect();
    if (!dragging_ || eventData.button != PointerEventData::InputButton::Left || view == nullptr)
        return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                           eventData.pressEventCamera, local))
        return;
    // Computed from the drag's start rather than added up per event, so overshoot taken away by
    // the limits is not lost when the pointer comes back.
    Vector2 position = contentStart_ + (local - pointerStart_);
    const RectTransform* c = content.Get();
    // CalculateOffset works from the content's present bounds, so it is given the step from there,
    // not the position itself.
    const Vector2 offset = CalculateOffset(position - c->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic)
    {
        // Past the end the content follows the finger less and less.
        Rect viewBounds, bounds;
        if (Bounds(viewBounds, bounds))
            for (int axis = 0; axis < 2; ++axis)
                if (offset[axis] != 0.0f)
                {
                    // The offset has already put the content at its limit; this gives back part of
                    // the overshoot. In a 100-unit view, 100 units of overshoot give (1 - 1 /
                    // 1.55) * 100, about 35.5, and the result stays below the view's size however
                    // far the pointer goes.
                    const float size = viewBounds.Size()[axis];
                    const float o = -offset[axis];
                    const float rubber = size > 0.0f ? (1.0f - 1.0f / (std::fabs(o) * 0.55f / size + 1.0f)) *
                                                           size * (o < 0.0f ? -1.0f : 1.0f)
                                                     : 0.0f;
                    position[axis] += rubber;
                }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData)
{
    if (eventData.button == PointerEventData::InputButton::Left)
        dragging_ = false;
}

void ScrollRect::OnLateFrame()
{
    RectTransform* c = content.Get();
    if (c == nullptr)
        return;
    // Unscaled time keeps the view moving while game time is slowed or stopped.
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::Zero());
    if (!dragging_ && (offset != Vector2::Zero() || velocity_ != Vector2::Zero()))
    {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis)
        {
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f)
            {
                // Eases back into bounds; no speed is kept.
                const float k = elasticity > 0.0f ? 1.0f - std::exp(-3.0f * dt / elasticity) : 1.0f;
                // With elasticity 0.1 and a 0.1 second frame, k is 1 - e^-3, about 0.95. The
                // exponential form closes the same share of the gap over a given time at different
                // frame rates.
                position[axis] += offset[axis] * k;
                // Adds the rest once it is under 0.01 units, so the ease ends at the limit instead
                // of creeping towards it.
                if (std::fabs(offset[axis] * (1.0f - k)) < 0.01f)
                    position[axis] += offset[axis] * (1.0f - k);
                velocity_[axis] = 0.0f;
            }
            else if (inertia)
            {
                // The rate is the share of speed left after one second: at 0.135, 1000 units per
                // second drop to 135.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                // The decay alone would approach zero without reaching it, so slow movement is cut
                // off.
                if (std::fabs(velocity_[axis]) < 1.0f)
                    velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            }
            else
            {
                velocity_[axis] = 0.0f;
            }
        }
        // Trims the step just computed, so coasting cannot carry clamped content past its end.
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f)
    {
        const Vector2 now = c->AnchoredPosition();
        const Vector2 v = (now - prevPosition_) / dt;
        // Blends towards the newest sample to smooth uneven pointer input: a 0.02 second frame
        // moves 20% of the way, and the cap stops overshoot on frames longer than 0.1 seconds.
        velocity_ = Vector2::LerpUnclamped(velocity_, v, Mathf::Min(1.0f, dt * 10.0f));
    }
    // Taken after this frame's movement, so that the next sample covers one frame only.
    prevPosition_ = c->AnchoredPosition();
}

void ScrollRect::Fields(FieldVisitor& f)
{
    f.Field("content", content);
    f.Field("viewport", viewport);
    f.Field("horizontal", horizontal);
    f.Field("vertical", vertical);
    f.Field("movementType", movementType);
    f.Field("elasticity", elasticity);
    f.Field("inertia", inertia);
    f.Field("decelerationRate", decelerationRate);
}

} // namespace Engine
