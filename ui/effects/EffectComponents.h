#pragma once
// Components of effect objects that decide when the effect leaves or rests. Effects exist on clients
// only; many are pooled instances of the gear factory, so every timer restarts each time the object is
// enabled again.
// - EffectAutoDestroy: back to the effect pool in the first frame whose accumulated time exceeds
//   `duration`.
// - EffectAutoDestroyWith: `destroyDelay` seconds after being enabled, destroys its own object and every
//   listed object still present (destroyed, not pooled).
// - EffectPause (gear/core/EffectPause.h): its particles pause for a while.
// - EffectPlayer: Play instantiates its effect template under its own object.
// - EffectRelease: detached to the scene root before its first frame, so the effect stays where it was
//   spawned while its spawner moves on.
// - FrameWork::DelayDestroyObject: destroys its object once `_delay` seconds passed since it was enabled.
// - AutoDelay: hidden for `time` seconds each time it is switched on; the timer runs on the framework's
//   routine runner, since hiding its own object stops the object's routines.
// - DecalRender: turns, grows and pulses the three layers of its own copy of the warning-decal material.
// - MaterialRandomOffset: its own copy of the first skinned mesh's material at one of four offsets.
// - ObjectLookAtCamera: takes the main camera's rotation each frame, facing the screen.
// - ComAniEventAdapter, AnimatorExtend: animation events as callbacks.
#include "engine/animation/AnimationEvent.h"
#include "engine/math/Color.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "gear/core/EffectPause.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Animator;
class FieldVisitor;
class Material;
class ObjectTemplate;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class EffectAutoDestroy : public Engine::Component
{
public:
    float duration = 0.0f;
    float durationTimer = 0.0f;

    void OnActivated() override;
    void OnFrame() override;
    void Fields(Engine::FieldVisitor& f);
};

class EffectAutoDestroyWith : public Engine::Component
{
public:
    float destroyDelay = 1.0f;
    std::vector<Engine::Ref<Engine::SceneObject>> destroyWith;

    void OnActivated() override;
    void Fields(Engine::FieldVisitor& f);

private:
    Engine::Routine DestroyLater();
};

class EffectPlayer : public Engine::Component
{
public:
    // The effect's template by address, loaded when the component is created; code may set
    // `effectTemplate` directly.
    std::string effect;
    std::shared_ptr<const Engine::ObjectTemplate> effectTemplate;

    void OnCreated() override;
    void Play();
    void Fields(Engine::FieldVisitor& f);
};

class EffectRelease : public Engine::Component
{
public:
    void OnBegin() override;
};

class AutoDelay : public Engine::Component
{
public:
    float time = 0.0f;

    bool DelayRunning() const { return _delayRunning; }
    void OnActivated() override;
    void Fields(Engine::FieldVisitor& f);

private:
    bool _delayRunning = false;
};

class DecalRender : public Engine::Component
{
public:
    float tex00rotationSpeed = 0.0f;
    float tex01rotationSpeed = 0.0f;
    float tex02rotationSpeed = 0.0f;
    float tex00ScaleSpeed = 0.0f;
    float tex01ScaleSpeed = 0.0f;
    float tex02ScaleSpeed = 0.0f;
    float tex00rotation = 0.0f;
    float tex01rotation = 0.0f;
    float tex02rotation = 0.0f;
    float tex00scale = 0.0f;
    float tex01scale = 0.0f;
    Engine::Color tex00colorstart = Engine::Color::White();
    Engine::Color tex00colorend = Engine::Color::White();
    float duration = 1.0f;

    void OnBegin() override;
    void OnFrame() override;
    void Fields(Engine::FieldVisitor& f);

private:
    std::shared_ptr<Engine::Material> _material;
};

class MaterialRandomOffset : public Engine::Component
{
public:
    void OnCreated() override;
};

class ObjectLookAtCamera : public Engine::Component
{
public:
    void OnFrame() override;

private:
    Engine::Ref<Engine::SceneObject> _camera;
};

class ComAniEventAdapter : public Engine::Component, public Engine::AnimationEventReceiver
{
public:
    Engine::Event EventAction1;
    Engine::Event EventAction2;
    Engine::Event EventAction3;

    void AniEventFunc1();
    void AniEventFunc2();
    void AniEventFunc3();
    bool OnAnimationEvent(std::string_view functionName,
                          const Engine::AnimationEvent& animationEvent) override;
    void OnDeactivated() override;
};

class AnimatorExtend : public Engine::Component, public Engine::AnimationEventReceiver
{
public:
    std::function<void()> CallBack;

    Engine::Animator* GetAnimator();
    void OnCallBack();
    void ResetOnGoToEnd();
    bool OnAnimationEvent(std::string_view functionName,
                          const Engine::AnimationEvent& animationEvent) override;

private:
    Engine::Ref<Engine::Animator> _animator;
};

} // namespace Wobbly

namespace FrameWork
{

class DelayDestroyObject : public Engine::Component
{
public:
    float _delay = 0.0f;

    void OnActivated() override;
    void OnFrame() override;
    void Fields(Engine::FieldVisitor& f);

private:
    float _enabledAt = 0.0f;
};

} // namespace FrameWork

namespace Wobbly
{
// "EffectAutoDestroy", "EffectAutoDestroyWith", "EffectPause", "EffectPlayer", "EffectRelease",
// "GroundPaint", "DelayDestroyObject", "AutoDelay", "DecalRender", "MaterialRandomOffset",
// "ObjectLookAtCamera", "ComAniEventAdapter", "AnimatorExtend".
void RegisterEffectComponents();
} // namespace Wobbly
