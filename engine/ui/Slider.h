/*
 * Declares the slider on top of Selectable, with its value private behind setters that meet in
 * Set. The notify argument there decides whether onValueChanged fires, and touches take the
 * notifying path. Axis and Reversed split the four directions into two questions, so dragging and
 * drawing share the same arithmetic for all of them.
 */
#pragma once
// A slider: a value between minValue and maxValue (whole numbers on request) that a finger sets by
// pressing or dragging along the slider's axis; the fill and handle rectangles follow it.
#include "engine/ui/Selectable.h"

namespace Engine
{

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler
{
public:
    enum class Direction : int32_t
    {
        LeftToRight = 0,
        RightToLeft = 1,
        BottomToTop = 2,
        TopToBottom = 3,
    };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    // Still clamps and moves the fill and handle; only the listeners are skipped.
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override
    {
        // Lets the value follow the finger from its first small movement instead of waiting for
        // the drag threshold.
        eventData.useDragThreshold = false;
    }

    void Fields(FieldVisitor& f);
    void OnCreated() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    // Index into a Vector2: 0 is x, 1 is y.
    int Axis() const
    {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }
    // True where the value grows against the coordinate, that is leftwards or downwards.
    bool Reversed() const
    {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
};

} // namespace Engine
