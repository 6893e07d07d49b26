#pragma once
// Shakes the position, scale or rotation around the state it had on first use: each step adds a random
// offset within +-(1 - factor) x Limit per axis, so the shake dies out as the factor reaches 1.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "ui/toolkit/Tweener.h"

namespace Engine
{
class RectTransform;
class Transform;
} // namespace Engine

namespace FrameWork::Tween
{

enum class ShakeType : int32_t
{
    EPosition = 0,
    EScale = 1,
    ERotation = 2,
};

class TweenShake : public Tweener
{
public:
    Engine::Vector3 _eulerAngles;
    Engine::Vector3 _localEulerAngles;
    Engine::Vector3 _localPosition;
    Engine::Vector3 _localScale;
    Engine::Vector3 _position;
    bool _is3D = true;
    bool IsLocal = true;
    Engine::Vector3 Limit;
    Engine::Vector3 _mValue;
    ::FrameWork::Tween::ShakeType ShakeType = ::FrameWork::Tween::ShakeType::EPosition;
    Engine::Vector3 _tempVector3;

    // What a template file sets: the tweener's own fields, then the member's.
    void Fields(Engine::FieldVisitor& f);

    static TweenShake* Begin(Engine::SceneObject* object, Engine::Vector3 limit, float duration, float delay);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    void CacheTarget();
    void Apply();
    Engine::Ref<Engine::RectTransform> _mRectTransform;
    Engine::Ref<Engine::Transform> _mTarget;
};

} // namespace FrameWork::Tween
