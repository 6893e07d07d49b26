/*
 * Moves a rectangle between two anchored positions. Begin takes the present position as From, and
 * OnUpdate writes the blend through SetValue. Both sides reach the rectangle through Rect, so
 * without one reads give zero and writes do nothing.
 */
#include "ui/toolkit/UITweenAnchorPosition.h"

#include "engine/ui/RectTransform.h"

namespace FrameWork::Tween::UI
{

void UITweenAnchorPosition::OnCreated()
{
    _mRect = GetComponent<Engine::RectTransform>();
}

Engine::RectTransform* UITweenAnchorPosition::Rect()
{
    // Looks again when the reference is empty, which also covers calls that come before OnCreated.
    if (_mRect.Get() == nullptr)
        _mRect = GetComponent<Engine::RectTransform>();
    return _mRect.Get();
}

Engine::Vector3 UITweenAnchorPosition::Value()
{
    Engine::RectTransform* rect = Rect();
    if (rect == nullptr)
        return Engine::Vector3::Zero();
    const Engine::Vector2 p = rect->AnchoredPosition();
    return {p.x, p.y, 0.0f};
}

void UITweenAnchorPosition::SetValue(Engine::Vector3 position)
{
    if (Engine::RectTransform* rect = Rect())
        rect->SetAnchoredPosition({position.x, position.y});
}

void UITweenAnchorPosition::OnUpdate(float f, bool)
{
    // The factor is not clamped, so an easing may overshoot: from x 0 to x 100, f = 1.2 writes
    // 120.
    SetValue(From * (1.0f - f) + To * f);
}

UITweenAnchorPosition* UITweenAnchorPosition::Begin(Engine::SceneObject* object, float duration,
                                                    Engine::Vector3 position)
{
    UITweenAnchorPosition* comp = Tweener::Begin<UITweenAnchorPosition>(object, duration);
    if (comp == nullptr)
        return nullptr;
    comp->From = comp->Value();
    comp->To = position;
    comp->SettleWhenInstant(duration);
    return comp;
}

UITweenAnchorPosition* UITweenAnchorPosition::Begin(Engine::SceneObject* object, float duration,
                                                    Engine::Vector3 position, bool)
{
    return Begin(object, duration, position);
}

} // namespace FrameWork::Tween::UI
