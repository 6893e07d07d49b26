/*
 * Turns the eased factor into a local rotation between two sets of Euler angles.
 */
#include "ui/toolkit/TweenRotation.h"

#include "engine/scene/Transform.h"

namespace FrameWork::Tween
{

Engine::Quaternion TweenRotation::Value() const
{
    return GetTransform()->LocalRotation();
}

void TweenRotation::SetValue(Engine::Quaternion rotation)
{
    GetTransform()->SetLocalRotation(rotation);
}

void TweenRotation::OnUpdate(float f, bool)
{
    const float t = std::clamp(f, 0.0f, 1.0f);
    // From 0 to 350 degrees about one axis, the plain branch turns through all 350 degrees while
    // Slerp takes the 10 degrees the other way.
    if (QuaternionLerp)
        SetValue(
            Engine::Quaternion::Slerp(Engine::Quaternion::Euler(From), Engine::Quaternion::Euler(To), t));
    else
        SetValue(Engine::Quaternion::Euler(Engine::Vector3::LerpUnclamped(From, To, t)));
}

TweenRotation* TweenRotation::Begin(Engine::SceneObject* object, float duration, Engine::Quaternion rotation)
{
    TweenRotation* comp = Tweener::Begin<TweenRotation>(object, duration);
    if (comp == nullptr)
        return nullptr;
    comp->From = comp->Value().EulerAngles();
    comp->To = rotation.EulerAngles();
    // Needs From and To in place, as it may sample at once.
    comp->SettleWhenInstant(duration);
    return comp;
}

} // namespace FrameWork::Tween
