#pragma once
// Tweens the anchored position of the object's rectangle (z reads 0 and is dropped when written).
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "ui/toolkit/Tweener.h"

namespace Engine
{
class RectTransform;
}

namespace FrameWork::Tween::UI
{

class UITweenAnchorPosition : public Tweener
{
public:
    Engine::Vector3 From;
    Engine::Vector3 To;

    // What a template file sets: the tweener's own fields, then the member's.
    void Fields(Engine::FieldVisitor& f);

    Engine::Vector3 Value();
    void SetValue(Engine::Vector3 position);
    Engine::Vector3 Position() { return Value(); }
    void SetPosition(Engine::Vector3 position) { SetValue(position); }

    static UITweenAnchorPosition* Begin(Engine::SceneObject* object, float duration,
                                        Engine::Vector3 position);
    // The world-space flag has no effect.
    static UITweenAnchorPosition* Begin(Engine::SceneObject* object, float duration, Engine::Vector3 position,
                                        bool worldSpace);
    void SetStartToCurrentValue() override { From = Value(); }
    void SetEndToCurrentValue() override { To = Value(); }
    void SetCurrentValueToStart() { SetValue(From); }
    void SetCurrentValueToEnd() { SetValue(To); }

    void OnCreated() override;

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    Engine::RectTransform* Rect();
    Engine::Ref<Engine::RectTransform> _mRect;
};

} // namespace FrameWork::Tween::UI
