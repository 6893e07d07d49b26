#pragma once
// Tweens the width of the rectangle's size delta.
#include "ui/toolkit/UITweenSizeDelta.h"

namespace FrameWork::Tween::UI
{

class UITweenSizeDeltaWidth : public UITweenSizeDelta
{
public:
    UITweenSizeDeltaWidth() : UITweenSizeDelta(0) {}
    static UITweenSizeDeltaWidth* Begin(Engine::RectTransform* rect, float duration, int width)
    {
        return BeginSize<UITweenSizeDeltaWidth>(rect, duration, width);
    }
};

} // namespace FrameWork::Tween::UI
