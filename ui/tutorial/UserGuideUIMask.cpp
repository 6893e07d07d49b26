/*
 * Draws a tinted rectangle with an axis-aligned hole around a target and decides which touches it
 * catches. SetTarget and OnFrame both arm canRefresh and call Refresh, which measures the target
 * in the mask's space, stores the bounds in targetMin and targetMax and moves the markers.
 * OnPopulateMesh builds the mesh from those stored bounds, while IsRaycastLocationValid tests the
 * target itself. Blinking only switches target on and off; the next refresh makes it visible.
 */
#include "ui/tutorial/UserGuideUIMask.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <limits>

namespace Game
{

void UserGuideUIMask::OnCreated()
{
    Engine::MaskableGraphic::OnCreated();
    // Bounds measures relative to this transform and fails without it, so no hole can open before
    // this runs.
    cacheTrans = GetComponent<Engine::RectTransform>();
}

void UserGuideUIMask::SetTarget(Engine::RectTransform* newTarget,
                                Engine::RectTransform* newCircleFocuseTarget)
{
    target = newTarget;
    circleFocuseTarget = newCircleFocuseTarget;
    canRefresh = true;
    Refresh();
}

void UserGuideUIMask::OnClickAnywhere()
{
    if (CanClickAnywhere && onClickAnywhere)
        onClickAnywhere();
}

void UserGuideUIMask::CircleDoScale(Engine::Vector3 from, Engine::Vector3 to, float duration,
                                    std::function<void()> onComplete)
{
    Engine::RectTransform* circle = circleTransform.Get();
    // Without a circle nothing is scaled and onComplete is never called, so a caller must not
    // depend on it.
    if (circle == nullptr)
        return;
    circle->GetSceneObject()->SetActive(true);
    circle->GetTransform()->SetLocalScale(from);
    Engine::Tween tween = Engine::Tweens::Scale(circle->GetTransform(), to, duration);
    if (onComplete)
        tween.OnComplete(std::move(onComplete));
}

void UserGuideUIMask::BlinkTarget(Engine::RectTransform* rect, float interval)
{
    // Two blinks running at once would both toggle the same target.
    StopBlink();
    _blink = StartRoutine(Blink(Engine::Ref<Engine::RectTransform>(rect), interval));
}

void UserGuideUIMask::StopBlink()
{
    // The target stays in whichever phase the blink had reached, so stopping while closed leaves
    // no hole.
    _blink.Stop();
    _blink = {};
}

Engine::Routine UserGuideUIMask::Blink(Engine::Ref<Engine::RectTransform> rect, float interval)
{
    for (;;)
    {
        // The phase is read from target itself, so a blink started while a target is set begins by
        // closing the hole.
        target = target.Get() == nullptr ? rect : Engine::Ref<Engine::RectTransform>();
        // An interval of 0 or less would toggle without end inside one frame: at most once a frame.
        if (interval > 0.0f)
            co_await Engine::WaitForSeconds(interval);
        else
            co_yield {};
    }
}

bool UserGuideUIMask::HasHole() const
{
    // Two zero corners stand for "no hole", the state Refresh writes when there is no target.
    return !(targetMin == Engine::Vector3() && targetMax == Engine::Vector3());
}

bool UserGuideUIMask::Bounds(const Engine::RectTransform& rect, Engine::Vector3& min,
                             Engine::Vector3& max) const
{
    const Engine::RectTransform* self = cacheTrans.Get();
    if (self == nullptr)
        return false;
    constexpr float kBig = std::numeric_limits<float>::max();
    // Starting inverted lets the first corner replace both limits. A rotated rectangle yields its
    // enclosing upright box.
    min = {kBig, kBig, kBig};
    max = {-kBig, -kBig, -kBig};
    for (const Engine::Vector3& corner : rect.GetWorldCorners())
    {
        const Engine::Vector3 p = self->GetTransform()->InverseTransformPoint(corner);
        min = Engine::Vector3::Min(min, p);
        max = Engine::Vector3::Max(max, p);
    }
    return true;
}

void UserGuideUIMask::Refresh()
{
    if (!canRefresh)
        return;
    canRefresh = false;
    Engine::RectTransform* hole = target.Get();
    Engine::Vector3 min, max;
    // The markers are not moved here; they stay at their last position.
    if (hole == nullptr || !Bounds(*hole, min, max))
    {
        targetMin = {};
        targetMax = {};
        SetAllDirty();
        return;
    }
    // A target at rest must not cause a mesh rebuild every frame.
    if (!(min == targetMin) || !(max == targetMax))
    {
        targetMin = min;
        targetMax = max;
        SetVerticesDirty();
    }
    auto centre = [](Engine::Vector3 a, Engine::Vector3 b)
    { return Engine::Vector2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f); };
    if (Engine::RectTransform* finger = fingerClickTransform.Get())
        finger->SetAnchoredPosition(centre(min, max) + fingerOffset);
    // This overwrites min and max after the finger has used them, so the circle and the effect
    // centre on the focus target while the finger stays on the hole.
    if (Engine::RectTransform* focus = circleFocuseTarget.Get())
        Bounds(*focus, min, max);
    if (Engine::RectTransform* circle = circleTransform.Get())
        circle->SetAnchoredPosition(centre(min, max) + circleOffset);
    if (Engine::RectTransform* effect = effectTransform.Get())
        effect->SetAnchoredPosition(centre(min, max) + effectOffset);
}

void UserGuideUIMask::OnFrame()
{
    // The hole follows a moving (or blinking) target.
    canRefresh = true;
    Refresh();
}

bool UserGuideUIMask::IsRaycastLocationValid(Engine::Vector2 screenPoint,
                                             const Engine::IScreenCamera* eventCamera)
{
    Engine::RectTransform* hole = target.Get();
    // True means the mask takes the touch; with MaskAll on, the hole is visible but still blocks.
    if (hole == nullptr || MaskAll)
        return true;
    return !Engine::RectTransform::RectangleContainsScreenPoint(*hole, screenPoint, eventCamera);
}

void UserGuideUIMask::OnPopulateMesh(Engine::VertexHelper& vh)
{
    if (!HasHole())
    {
        Engine::MaskableGraphic::OnPopulateMesh(vh);
        return;
    }
    vh.Clear();
    const Engine::RectTransform* rect = GetRectTransform();
    const Engine::Rect r = rect != nullptr ? rect->GetRect() : Engine::Rect();
    const float left = r.x, right = r.x + r.width, bottom = r.y, top = r.y + r.height;
    const Engine::Color32 c = Engine::Color32(color);
    // Outer corners 0 to 3 run clockwise from top left and inner corners 4 to 7 in the same order,
    // so inner i + 4 faces outer i.
    const Engine::Vector3 corners[8] = {
        {left, top, 0.0f},
        {right, top, 0.0f},
        {right, bottom, 0.0f},
        {left, bottom, 0.0f},
        {targetMin.x, targetMax.y, 0.0f},
        {targetMax.x, targetMax.y, 0.0f},
        {targetMax.x, targetMin.y, 0.0f},
        {targetMin.x, targetMin.y, 0.0f},
    };
    for (const Engine::Vector3& p : corners)
        vh.AddVert(p, c, Engine::Vector2());
    // Each pair of triangles fills one band: top, right, bottom, left. The top one joins outer
    // edge 0-1 to inner edge 4-5.
    constexpr int kTriangles[8][3] = {{4, 0, 1}, {4, 1, 5}, {5, 1, 2}, {5, 2, 6},
                                      {6, 2, 3}, {6, 3, 7}, {7, 3, 0}, {7, 0, 4}};
    for (const auto& t : kTriangles)
        vh.AddTriangle(t[0], t[1], t[2]);
}

void UserGuideUIMask::Fields(Engine::FieldVisitor& f)
{
    // MaskAll and CanClickAnywhere are not visited below, so they start true and are changed from
    // code.
    Engine::Graphic::Fields(f);
    f.Field("target", target);
    f.Field("circleFocuseTarget", circleFocuseTarget);
    f.Field("fingerClickTransform", fingerClickTransform);
    f.Field("circleTransform", circleTransform);
    f.Field("effectTransform", effectTransform);
    f.Field("fingerOffset", fingerOffset);
    f.Field("circleOffset", circleOffset);
    f.Field("effectOffset", effectOffset);
    f.Field("useCircle", useCircle);
}

} // namespace Game
