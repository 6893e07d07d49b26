#pragma once
// Tweens a slider's value from _from to _to, unclamped. It has no Begin and no current-value capture.
#include "engine/scene/Ref.h"
#include "ui/toolkit/Tweener.h"

namespace Engine
{
class Slider;
}

namespace FrameWork::Tween::UI
{

class UITweenSlider : public Tweener
{
public:
    float _from = 0.0f;
    float _to = 1.0f;

    // What a template file sets: the tweener's own fields, then the member's.
    void Fields(Engine::FieldVisitor& f);

    void OnCreated() override;

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    Engine::Ref<Engine::Slider> _slider;
};

} // namespace FrameWork::Tween::UI
