#pragma once
// Tweens the local rotation between two sets of Euler angles (degrees), angle by angle or, with
// QuaternionLerp, along the shortest turn between the two rotations.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "ui/toolkit/Tweener.h"

namespace FrameWork::Tween
{

class TweenRotation : public Tweener
{
public:
    Engine::Vector3 From;
    Engine::Vector3 To;
    bool QuaternionLerp = false;

    // What a template file sets: the tweener's own fields, then the member's.
    void Fields(Engine::FieldVisitor& f);

    Engine::Quaternion Value() const;
    void SetValue(Engine::Quaternion rotation);

    static TweenRotation* Begin(Engine::SceneObject* object, float duration, Engine::Quaternion rotation);
    void SetStartToCurrentValue() override { From = Value().EulerAngles(); }
    void SetEndToCurrentValue() override { To = Value().EulerAngles(); }
    void SetCurrentValueToStart() { SetValue(Engine::Quaternion::Euler(From)); }
    void SetCurrentValueToEnd() { SetValue(Engine::Quaternion::Euler(To)); }

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

} // namespace FrameWork::Tween
