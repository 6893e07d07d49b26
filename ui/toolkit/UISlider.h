#pragma once
// A slider that also reports its value when the finger is lifted.
#include "engine/ui/Slider.h"
#include "engine/ui/UIEvent.h"

namespace FrameWork::UI
{

class UISlider : public Engine::Slider
{
public:
    Engine::UIEvent<float>& onPointerUp() { return _pointerUpEvent; }
    void OnPointerUp(Engine::PointerEventData& eventData) override;

private:
    Engine::UIEvent<float> _pointerUpEvent;
};

} // namespace FrameWork::UI
