/*
 * Lets the base slider handle the release first, then reports Value().
 */
#include "ui/toolkit/UISlider.h"

namespace FrameWork::UI
{

void UISlider::OnPointerUp(Engine::PointerEventData& eventData)
{
    Engine::Slider::OnPointerUp(eventData);
    _pointerUpEvent.Invoke(Value());
}

} // namespace FrameWork::UI
