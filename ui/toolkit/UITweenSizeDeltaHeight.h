#pragma once
// Tweens the height of the rectangle's size delta.
#include "ui/toolkit/UITweenSizeDelta.h"

namespace FrameWork::Tween::UI
{

class UITweenSizeDeltaHeight : public UITweenSizeDelta
{
public:
    UITweenSizeDeltaHeight() : UITweenSizeDelta(1) {}
    static UITweenSizeDeltaHeight* Begin(Engine::RectTransform* rect, float duration, int height)
    {
        return BeginSize<UITweenSizeDeltaHeight>(rect, duration, height);
    }
};

} // namespace FrameWork::Tween::UI
