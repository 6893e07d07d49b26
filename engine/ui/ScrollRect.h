#pragma once
// A scroll view: dragging moves the content inside the viewport along the enabled axes. Clamped keeps
// the content covering the viewport; Elastic lets it be pulled past its end and eases it back in the
// late frame (`elasticity` seconds to close most of the gap); inertia keeps it moving after a release,
// slowing by `decelerationRate` per second. The drag handlers are virtual for views that add to them.
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIEvent.h"

namespace Engine
{

class FieldVisitor;
class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler
{
public:
    enum class MovementType : int32_t
    {
        Unrestricted = 0,
        Elastic = 1,
        Clamped = 2,
    };

    static constexpr int kExecutionOrder = 9000;

    Ref<RectTransform> content;
    // Null: this object's rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UIEvent<Vector2> onValueChanged;

    Vector2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vector2::Zero(); }
    bool Dragging() const { return dragging_; }
    // 0..1 per axis: 0 shows the content's left / bottom end.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void Fields(FieldVisitor& f);
    void OnLateFrame() override;

protected:
    RectTransform* ViewRect() const;
    // The content's and the viewport's bounds in the viewport's space; the content's grow to the
    // viewport's size around its pivot when smaller.
    bool Bounds(Rect& view, Rect& contentBounds) const;
    // How far the content must move to be in bounds after moving by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);

private:
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 velocity_;
    Vector2 prevPosition_;
    bool dragging_ = false;
};

} // namespace Engine
