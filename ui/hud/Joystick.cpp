/*
 * Turns pointer events into a two-axis input and moves the stick's graphics to match. A press
 * claims one finger, places the base and then runs the drag step, which derives the input from the
 * finger's offset to the base's centre. Readers poll the axes, which apply snapping and the dead
 * zone on top of the stored input without changing it. Release, by finger or by force, zeroes the
 * input and puts the graphics back. OnBegin has to run before the first press, because it caches
 * the rect, canvas and resting position that the others use.
 */
#include "ui/hud/Joystick.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace
{
// A handle, so that a stick that is gone reads as absent to every reader.
Engine::Ref<Joystick>& InstanceRef()
{
    // Function-local, so it is built on first use whatever order other statics start in.
    static Engine::Ref<Joystick> instance;
    return instance;
}

Engine::Vector2 WorldSize(Engine::RectTransform& rect)
{
    const Engine::Vector2 size = rect.GetRect().Size();
    const Engine::Vector3 world = rect.GetTransform()->TransformVector(Engine::Vector3(size.x, size.y, 0.0f));
    return {world.x, world.y};
}
} // namespace

Joystick* Joystick::Instance()
{
    return InstanceRef().Get();
}

void Joystick::SetHandleRange(float value)
{
    handleRange = std::fabs(value);
}

void Joystick::SetDeadZone(float value)
{
    deadZone = std::fabs(value);
}

void Joystick::Fields(Engine::FieldVisitor& f)
{
    f.Field("handleRange", handleRange);
    f.Field("deadZone", deadZone);
    f.Field("axisOptions", axisOptions);
    f.Field("snapX", snapX);
    f.Field("snapY", snapY);
    f.Field("background", background);
    f.Field("handle", handle);
    f.Field("movelight", movelight);
    f.Field("customMoveSize_X", customMoveSize_X);
    f.Field("customMoveSize_Y", customMoveSize_Y);
    f.Field("customMoveSizePos_X", customMoveSizePos_X);
    f.Field("customMoveSizePos_Y", customMoveSizePos_Y);
}

void Joystick::OnCreated()
{
    InstanceRef() = this;
}

void Joystick::OnBegin()
{
    // Fields fills the members directly, so the loaded values pass through the setters here to
    // lose a negative sign.
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);
    baseRect = GetComponent<Engine::RectTransform>();
    canvas = GetSceneObject()->GetComponentInParent<Engine::Canvas>(true);
    if (canvas.Get() == nullptr)
        Engine::Log::Error("The Joystick is not placed inside a canvas");
    if (Engine::RectTransform* base = background.Get())
    {
        // A centred pivot makes the base's position its middle, which OnPointerDown and OnDrag
        // both rely on.
        base->SetPivot({0.5f, 0.5f});
        _backgroundDefaultPosition = base->AnchoredPosition();
    }
    if (Engine::RectTransform* knob = handle.Get())
    {
        // With centred anchors and pivot, an anchored position of zero is the middle of the base.
        knob->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        knob->SetPivot({0.5f, 0.5f});
        knob->SetAnchoredPosition(Engine::Vector2::Zero());
    }
    if (Engine::RectTransform* light = movelight.Get())
        light->GetSceneObject()->SetActive(false);
    // Until this is set the resting position has not been read, so Release leaves the base where
    // it is.
    _setUp = true;
}

void Joystick::OnDeactivated()
{
    // Ends a held press, so that readers do not keep the last deflection while the stick is off.
    if (isPressing)
        ForceRelease();
}

void Joystick::OnDestroyed()
{
    _joystickTween.Kill();
    // A stick created later may already hold the slot; only the current holder clears it.
    if (InstanceRef().Get() == this)
        InstanceRef() = nullptr;
}

float Joystick::Horizontal() const
{
    return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x;
}

float Joystick::Vertical() const
{
    return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y;
}

float Joystick::GetHorizontalAxisRaw() const
{
    const float value = Horizontal();
    // The limit counts as zero. This tests one axis where HandleInput tests the length: with a
    // dead zone of 0.25, an input of (0.3, 0.25) passes there, yet its raw vertical is 0.
    return std::fabs(value) <= deadZone ? 0.0f : value;
}

float Joystick::GetVerticalAxisRaw() const
{
    const float value = Vertical();
    return std::fabs(value) <= deadZone ? 0.0f : value;
}

void Joystick::OnPointerDown(Engine::PointerEventData& eventData)
{
    if (!canPress || isPressing)
        return;
    if (MoveDown)
        MoveDown();
    // Flag and finger id must be set before the OnDrag call below, which ignores any other finger.
    isPressing = true;
    fingerPointerId = eventData.pointerId;

    Engine::RectTransform* own = baseRect.Get();
    Engine::RectTransform* base = background.Get();
    if (own != nullptr && base != nullptr)
    {
        const Engine::Vector2 pivot = own->Pivot();
        const Engine::Vector3 pivotWorld = own->GetTransform()->TransformVector({pivot.x, pivot.y, 0.0f});
        const Engine::Vector2 ownSize = WorldSize(*own);
        // The offset is in percent of the screen, the size in percent of the stick's own rect: 960
        // x 1080 with the defaults 50 and 75 gives an area of 480 x 810.
        const Engine::Rect area(
            Engine::Vector2(
                pivotWorld.x + customMoveSizePos_X / 100.0f * static_cast<float>(Engine::Screen::Width()),
                pivotWorld.y + customMoveSizePos_Y / 100.0f * static_cast<float>(Engine::Screen::Height())),
            Engine::Vector2(ownSize.x * customMoveSize_X / 100.0f, ownSize.y * customMoveSize_Y / 100.0f));
        const Engine::Vector2 baseSize = WorldSize(*base);
        const Engine::Rect baseArea(eventData.position - baseSize * 0.5f, baseSize);
        const Engine::Vector2 centre = ClampInArea(baseArea, area);
        base->GetTransform()->SetPosition({centre.x, centre.y, 0.0f});
    }
    // If the clamp moved the base away from the finger, the press itself already deflects the
    // stick.
    OnDrag(eventData);
}

Engine::Vector2 Joystick::ClampInArea(const Engine::Rect& rect, const Engine::Rect& area)
{
    const float halfWidth = rect.width * 0.5f;
    const float halfHeight = rect.height * 0.5f;
    Engine::Vector2 centre = rect.Center();
    // x first, then y; an area narrower than the rect ends on its lower bound.
    centre.x = std::fmax(area.XMin() + halfWidth, std::fmin(centre.x, area.XMax() - halfWidth));
    centre.y = std::fmax(area.YMin() + halfHeight, std::fmin(centre.y, area.YMax() - halfHeight));
    return centre;
}

void Joystick::OnDrag(Engine::PointerEventData& eventData)
{
    if (!canPress || !isPressing || eventData.pointerId != fingerPointerId)
        return;
    Engine::Canvas* c = canvas.Get();
    Engine::RectTransform* base = background.Get();
    if (c == nullptr || base == nullptr)
        return;
    cam = c->renderMode == Engine::RenderMode::ScreenSpaceCamera ? c->ScreenCamera() : nullptr;
    const Engine::Vector2 b =
        Engine::RectTransform::WorldToScreenPoint(cam, base->GetTransform()->Position());
    const Engine::Vector2 radius = base->SizeDelta() * 0.5f;
    const float scale = c->ScaleFactor();
    const Engine::Vector2 offset = eventData.position - b;
    // Offset over the scaled radius: 50 pixels at radius 100 and scale 1 give 0.5. A zero radius
    // or scale gives 0 instead of a division by zero.
    input = {radius.x * scale != 0.0f ? offset.x / (radius.x * scale) : 0.0f,
             radius.y * scale != 0.0f ? offset.y / (radius.y * scale) : 0.0f};
    // Dropped before HandleInput, so the length covers only the axis in use.
    if (axisOptions == AxisOptions::Vertical)
        input.x = 0.0f;
    else if (axisOptions == AxisOptions::Horizontal)
        input.y = 0.0f;
    HandleInput(input.Magnitude(), input.Normalized(), radius, cam);
    // Must follow HandleInput, which rewrites the input. Full deflection at radius 100 and range 1
    // puts the knob at 60.
    const Engine::Vector2 knob(input.x * radius.x * handleRange * kKnobShare,
                               input.y * radius.y * handleRange * kKnobShare);
    if (Engine::RectTransform* h = handle.Get())
        h->SetAnchoredPosition(knob);
    if (Engine::RectTransform* light = movelight.Get())
    {
        light->GetSceneObject()->SetActive(true);
        // The angle is measured from the right, the light's turn from straight up: a knob pointing
        // up gives 90 - 90 = 0.
        const float a = std::atan2(knob.y, knob.x) * Engine::Mathf::Rad2Deg;
        light->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, a - 90.0f});
    }
    JoystickFadeAlpha(kPressedAlpha, kFadeTime);
}

// Between the dead zone and 1 the input stays as it is, without rescaling; beyond 1 it is cut to
// unit length.
void Joystick::HandleInput(float magnitude, Engine::Vector2 normalised, Engine::Vector2,
                           const Engine::IScreenCamera*)
{
    if (magnitude <= deadZone)
        input = Engine::Vector2::Zero();
    else if (magnitude > 1.0f)
        input = normalised;
}

void Joystick::OnPointerUp(Engine::PointerEventData& eventData)
{
    if (eventData.pointerId == fingerPointerId)
        Release();
}

void Joystick::ForceRelease()
{
    Release();
}

void Joystick::Release()
{
    isPressing = false;
    // The callback runs with the press flag already down but the input not yet zeroed.
    if (MoveUp)
        MoveUp();
    input = Engine::Vector2::Zero();
    if (Engine::RectTransform* h = handle.Get())
        h->SetAnchoredPosition(Engine::Vector2::Zero());
    if (_setUp)
        if (Engine::RectTransform* base = background.Get())
            base->SetAnchoredPosition(_backgroundDefaultPosition);
    if (Engine::RectTransform* light = movelight.Get())
        light->GetSceneObject()->SetActive(false);
    JoystickFadeAlpha(kIdleAlpha, kFadeTime);
}

float Joystick::SnapFloat(float value, AxisOptions axis) const
{
    if (value == 0.0f)
        return 0.0f;
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both)
        return sign;
    // The unsigned angle from up runs from 0 to 180. Each axis reads zero within 22.5 degrees of
    // the other axis's line, so 10 degrees gives (0, 1), 45 gives (1, 1) and 80 gives (1, 0).
    const float g = Engine::Vector2::Angle(input, Engine::Vector2::Up());
    if (axis == AxisOptions::Horizontal)
        return g < 22.5f || g > 157.5f ? 0.0f : sign;
    if (axis == AxisOptions::Vertical)
        return g > 67.5f && g < 112.5f ? 0.0f : sign;
    return value;
}

void Joystick::JoystickFadeAlpha(float alpha, float duration)
{
    Engine::RectTransform* base = background.Get();
    Engine::Image* image = base != nullptr ? base->GetComponent<Engine::Image>() : nullptr;
    if (image == nullptr)
        return;
    Engine::Color target = Engine::Color::White();
    target.a = alpha;
    if (duration <= 0.0f)
    {
        image->SetColor(target);
        return;
    }
    Engine::Color from = Engine::Color::White();
    // Starting from the current alpha lets a fade begin without a jump.
    from.a = image->GetColor().a;
    image->SetColor(from);
    Engine::Ref<Engine::Image> ref(image);
    _joystickTween = Engine::Tweens::To(
                         [ref]() { return ref.Get() != nullptr ? ref->GetColor() : Engine::Color::White(); },
                         [ref](Engine::Color c)
                         {
                             if (Engine::Image* i = ref.Get())
                                 i->SetColor(c);
                         },
                         target, duration)
                         .SetTarget([ref]() { return ref.Get() != nullptr; });
}
