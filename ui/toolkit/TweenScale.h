#pragma once
// Tweens the local scale, unclamped; with UpdatePosition the local position follows so that the point
// at Anchor (in half mesh sizes) stays put. Without a mesh the position stays as it is.
#include "engine/math/Vector3.h"
#include "ui/toolkit/Tweener.h"

namespace FrameWork::Tween
{

class TweenScale : public Tweener
{
public:
    Engine::Vector3 From = Engine::Vector3::One();
    Engine::Vector3 To = Engine::Vector3::One();
    Engine::Vector3 Anchor;
    Engine::Vector3 _lastScale;
    Engine::Vector3 _defaultPosition;
    Engine::Vector3 _defaultScale;
    bool UpdatePosition = false;

    // What a template file sets: the tweener's own fields, then the member's.
    void Fields(Engine::FieldVisitor& f);

    Engine::Vector3 Value() const;
    void SetValue(Engine::Vector3 scale);

    static TweenScale* Begin(Engine::SceneObject* object, float duration, Engine::Vector3 scale);
    void SetStartToCurrentValue() override { From = Value(); }
    void SetEndToCurrentValue() override { To = Value(); }
    void SetCurrentValueToStart() { SetValue(From); }
    void SetCurrentValueToEnd() { SetValue(To); }

    void OnCreated() override;

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    bool _warned = false;
};

} // namespace FrameWork::Tween
