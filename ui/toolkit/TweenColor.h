#pragma once
// Tweens the colour of the material of the renderer on the object (black when read without one).
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"
#include "ui/toolkit/Tweener.h"

namespace Engine
{
class Renderer;
}

namespace FrameWork::Tween
{

class TweenColor : public Tweener
{
public:
    Engine::Color From = Engine::Color::White();
    Engine::Color To = Engine::Color::White();

    // What a template file sets: the tweener's own fields, then the member's.
    void Fields(Engine::FieldVisitor& f);

    Engine::Color Value();
    void SetValue(Engine::Color color);

    static TweenColor* Begin(Engine::SceneObject* object, float duration, Engine::Color color);
    void SetStartToCurrentValue() override { From = Value(); }
    void SetEndToCurrentValue() override { To = Value(); }
    void SetCurrentValueToStart() { SetValue(From); }
    void SetCurrentValueToEnd() { SetValue(To); }

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    Engine::Renderer* Cached();
    bool _mCached = false;
    Engine::Ref<Engine::Renderer> _mSr;
};

} // namespace FrameWork::Tween
