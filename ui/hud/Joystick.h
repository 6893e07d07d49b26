#pragma once
// The floating thumb-stick of the battle screen. The base jumps to where the finger lands (kept inside
// a placement area), the knob follows the finger inside the base, and the stick reports a two-axis
// input with a dead zone, an optional single axis and optional snapping to whole directions.
// The characters' inputs read it as their IJoystick; `Instance` reads as absent once the stick is gone.
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventData.h"
#include "player/walker/WalkerHooks.h"

#include <cstdint>
#include <functional>

namespace Engine
{
class Canvas;
class FieldVisitor;
class IScreenCamera;
class Image;
class RectTransform;
} // namespace Engine

enum class AxisOptions : int32_t
{
    Both = 0,
    Horizontal = 1,
    Vertical = 2,
};

class Joystick : public Engine::Component,
                 public Engine::IPointerDownHandler,
                 public Engine::IDragHandler,
                 public Engine::IPointerUpHandler,
                 public Wobbly::IJoystick
{
public:
    static constexpr float kKnobShare = 0.6f;
    static constexpr float kPressedAlpha = 0.1f;
    static constexpr float kIdleAlpha = 0.23f;
    static constexpr float kFadeTime = 0.2f;

    // The stick created last, or null once it is destroyed.
    static Joystick* Instance();

    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    Engine::Ref<Engine::RectTransform> background;
    Engine::Ref<Engine::RectTransform> handle;
    Engine::Ref<Engine::RectTransform> movelight;
    float customMoveSize_X = 50.0f;
    float customMoveSize_Y = 75.0f;
    float customMoveSizePos_X = 0.0f;
    float customMoveSizePos_Y = 0.0f;
    std::function<void()> MoveDown;
    std::function<void()> MoveUp;

    bool canPress = true;
    bool isPressing = false;
    int32_t fingerPointerId = -1;

    float HandleRange() const { return handleRange; }
    void SetHandleRange(float value);
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float value);

    float Horizontal() const override;
    float Vertical() const override;
    Engine::Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    float GetHorizontalAxisRaw() const override;
    float GetVerticalAxisRaw() const override;
    Engine::Vector2 Input() const { return input; }

    void Fields(Engine::FieldVisitor& f);
    void OnCreated() override;
    void OnBegin() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    // A release without a finger (the interface hides, the stick is disabled).
    void ForceRelease();

    float SnapFloat(float value, AxisOptions axis) const;
    // The centre of `rect` clamped so that the rect lies inside `area`.
    static Engine::Vector2 ClampInArea(const Engine::Rect& rect, const Engine::Rect& area);
    void JoystickFadeAlpha(float alpha, float duration);

protected:
    virtual void HandleInput(float magnitude, Engine::Vector2 normalised, Engine::Vector2 radius,
                             const Engine::IScreenCamera* cam);

private:
    void Release();
    Engine::Ref<Engine::RectTransform> baseRect;
    Engine::Ref<Engine::Canvas> canvas;
    const Engine::IScreenCamera* cam = nullptr;
    Engine::Vector2 input;
    Engine::Vector2 _backgroundDefaultPosition;
    Engine::Tween _joystickTween;
    bool _setUp = false;
};
