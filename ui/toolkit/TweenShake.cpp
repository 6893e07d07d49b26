/*
 * Offsets a transform by a fresh random amount on each update, fading with the eased factor. The
 * first update records the resting state, and later offsets are added to that record rather than
 * to the current state, so the shake does not drift.
 */
#include "ui/toolkit/TweenShake.h"

#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/ui/RectTransform.h"

namespace FrameWork::Tween
{

void TweenShake::CacheTarget()
{
    // While the target lives, the recorded state is kept. An object moved elsewhere after its
    // first shake is therefore shaken around the old place.
    if (_mTarget.Get() != nullptr)
        return;
    Engine::Transform* t = GetTransform();
    _mTarget = t;
    _mRectTransform = GetComponent<Engine::RectTransform>();
    _is3D = _mRectTransform.Get() == nullptr;
    _localPosition = t->LocalPosition();
    _position = t->Position();
    _localScale = t->LocalScale();
    _localEulerAngles = t->LocalEulerAngles();
    _eulerAngles = t->EulerAngles();
}

void TweenShake::OnUpdate(float f, bool)
{
    CacheTarget();
    // With Limit.x 8, a factor of 0.75 leaves k = 0.25 and a range of -2 to 2. At 1 the offset is
    // zero, which puts the resting state back.
    const float k = 1.0f - f;
    _mValue = {Engine::Random::Range(-k * Limit.x, k * Limit.x),
               Engine::Random::Range(-k * Limit.y, k * Limit.y),
               Engine::Random::Range(-k * Limit.z, k * Limit.z)};
    Apply();
}

void TweenShake::Apply()
{
    Engine::Transform* t = _mTarget.Get();
    if (t == nullptr)
        return;
    Engine::RectTransform* rect = _mRectTransform.Get();
    switch (ShakeType)
    {
    case ShakeType::EPosition:
        // With a RectTransform only x and y of the sum are used, and they go to the anchored
        // position.
        _tempVector3 = _mValue + (IsLocal ? _localPosition : _position);
        if (rect != nullptr)
            rect->SetAnchoredPosition({_tempVector3.x, _tempVector3.y});
        else if (IsLocal)
            t->SetLocalPosition(_tempVector3);
        else
            t->SetPosition(_tempVector3);
        break;
    case ShakeType::EScale:
        // Scale has no world variant here, so IsLocal plays no part.
        t->SetLocalScale(_mValue + _localScale);
        break;
    case ShakeType::ERotation:
        if (IsLocal)
            t->SetLocalEulerAngles(_mValue + _localEulerAngles);
        else
            t->SetEulerAngles(_mValue + _eulerAngles);
        break;
    }
}

TweenShake* TweenShake::Begin(Engine::SceneObject* object, Engine::Vector3 limit, float duration, float delay)
{
    TweenShake* comp = Tweener::Begin<TweenShake>(object, duration);
    if (comp == nullptr)
        return nullptr;
    comp->Limit = limit;
    comp->Duration = duration;
    comp->Delay = delay;
    // A duration of 0 or less samples at factor 1, so the object gets no visible shake.
    comp->SettleWhenInstant(duration);
    return comp;
}

} // namespace FrameWork::Tween
