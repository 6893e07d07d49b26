/*
 * Reads and writes one axis of a rectangle's size delta, chosen by _axis: 0 is x, any other value
 * is y. A missing rectangle reads as 0 and ignores writes.
 */
#include "ui/toolkit/UITweenSizeDelta.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace FrameWork::Tween::UI
{

Engine::SceneObject* UITweenSizeDelta::ObjectOf(Engine::RectTransform* rect)
{
    return rect != nullptr ? rect->GetSceneObject() : nullptr;
}

Engine::RectTransform* UITweenSizeDelta::CachedWidget()
{
    if (_mWidget.Get() == nullptr)
        _mWidget = GetComponent<Engine::RectTransform>();
    return _mWidget.Get();
}

float UITweenSizeDelta::Value()
{
    Engine::RectTransform* rect = CachedWidget();
    if (rect == nullptr)
        return 0.0f;
    return _axis == 0 ? rect->SizeDelta().x : rect->SizeDelta().y;
}

void UITweenSizeDelta::SetValue(float size)
{
    Engine::RectTransform* rect = CachedWidget();
    if (rect == nullptr)
        return;
    // Starts from the full size, so the other axis is written back unchanged.
    Engine::Vector2 s = rect->SizeDelta();
    (_axis == 0 ? s.x : s.y) = size;
    rect->SetSizeDelta(s);
}

// Halfway from 100 to 101 gives 100.5, which is written as 100.
void UITweenSizeDelta::OnUpdate(float f, bool)
{
    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    SetValue(std::nearbyint((1.0f - f) * From + f * To));
}

} // namespace FrameWork::Tween::UI
