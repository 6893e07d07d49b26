/*
 * Blends linearly into the slider found at creation; with no slider there, the updates do nothing.
 */
#include "ui/toolkit/UITweenSlider.h"

#include "engine/ui/Slider.h"

namespace FrameWork::Tween::UI
{

void UITweenSlider::OnCreated()
{
    _slider = GetComponent<Engine::Slider>();
}

void UITweenSlider::OnUpdate(float f, bool)
{
    if (Engine::Slider* slider = _slider.Get())
        slider->SetValue((1.0f - f) * _from + f * _to);
}

} // namespace FrameWork::Tween::UI
