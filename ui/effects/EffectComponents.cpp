/*
 * Times, spawns and animates effect objects from the engine's activation, begin and frame hooks.
 * The timers take different routes: some add up frame time or compare timestamps, one waits in a
 * routine of its own object, and one hands its wait to the shared routine runner because it hides
 * the object it sits on. The material components write to the material their renderer hands out.
 * Animation events arrive by name and are passed on to listeners or a callback. The registration
 * function at the end makes the components available under string names.
 */
#include "ui/effects/EffectComponents.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/routine/RoutineManager.h"
#include "gear/core/GearFactory.h"

namespace Wobbly
{

// An instance switched off halfway through would otherwise bring its elapsed time into its next
// use.
void EffectAutoDestroy::OnActivated()
{
    durationTimer = 0.0f;
}

// The comparison is strict: with a duration of 2 and frames of 0.5 s, the fourth frame reaches
// exactly 2.0 and stays, and the fifth returns the object.
void EffectAutoDestroy::OnFrame()
{
    durationTimer += Engine::Time::DeltaTime();
    if (durationTimer <= duration)
        return;
    durationTimer = 0.0f;
    GearFactory::Instance()->ReturnEffectInstance(GetSceneObject());
}

void EffectAutoDestroy::Fields(Engine::FieldVisitor& f)
{
    f.Field("duration", duration);
}

void EffectAutoDestroyWith::OnActivated()
{
    StartRoutine(DestroyLater());
}

// The listed objects may be destroyed by others during the wait, so each reference is resolved
// only afterwards and empty ones are skipped. The own object goes last, once the list that belongs
// to it has been read.
Engine::Routine EffectAutoDestroyWith::DestroyLater()
{
    co_await Engine::WaitForSeconds(destroyDelay);
    for (const Engine::Ref<Engine::SceneObject>& other : destroyWith)
        if (Engine::SceneObject* object = other.Get())
            Engine::Object::Destroy(object);
    Engine::Object::Destroy(GetSceneObject());
}

void EffectAutoDestroyWith::Fields(Engine::FieldVisitor& f)
{
    f.Field("destroyDelay", destroyDelay);
    f.Field("destroyWith", destroyWith);
}

// A template that is already set wins over the address. An address assigned after creation has no
// effect, since Play looks at the template alone.
void EffectPlayer::OnCreated()
{
    if (!effectTemplate && !effect.empty())
        effectTemplate = FrameWork::ResourceLoader::Store().LoadTemplate(FrameWork::ResourceLoader::Resolve(effect));
}

// Each call adds another instance and keeps no reference to it, so the spawned effect has to end
// by itself.
void EffectPlayer::Play()
{
    if (effectTemplate)
        effectTemplate->Instantiate(GetTransform(), false);
}

void EffectPlayer::Fields(Engine::FieldVisitor& f)
{
    f.Field("effect", effect);
}

void EffectRelease::OnBegin()
{
    // Passing true keeps the world position: an effect at local x 1 under a spawner at x 5 stays
    // at x 6.
    GetTransform()->SetParent(nullptr, true);
}

// Showing the object again at the end of the wait runs this method a second time. The running flag
// makes that pass return at once; without it the object would hide itself over and over. Without a
// runner the object simply stays visible, as nothing could bring it back.
void AutoDelay::OnActivated()
{
    if (_delayRunning)
        return;
    FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance();
    if (runner == nullptr)
        return;
    _delayRunning = true;
    GetSceneObject()->SetActive(false);
    // Its own routines stop with the hidden object: the framework's runner keeps the time.
    runner->DelayCall(time,
                      [self = Engine::Ref<AutoDelay>(this)]
                      {
                          AutoDelay* delay = self.Get();
                          if (delay == nullptr)
                              return;
                          // The flag is cleared only after the object is shown, because activation
                          // calls OnActivated, which must still find it set. This also shows an
                          // object that was switched off again during the wait.
                          delay->GetSceneObject()->SetActive(true);
                          delay->_delayRunning = false;
                      });
}

void AutoDelay::Fields(Engine::FieldVisitor& f)
{
    f.Field("time", time);
}

void DecalRender::OnBegin()
{
    if (auto* renderer = GetComponent<Engine::Renderer>())
        _material = renderer->GetMaterial();
}

// The phase runs from 0 to 1 and back, taken from global time, so decals of equal duration pulse
// together. With a duration of 2, second 3 gives 1 and a phase of 0.5. A duration of zero or less
// fixes the phase at 0 and avoids the division.
void DecalRender::OnFrame()
{
    if (!_material)
        return;
    constexpr float kDegreesToRadians = 0.017453292f;
    const float dt = Engine::Time::DeltaTime();
    const float t =
        duration > 0.0f ? Engine::Mathf::PingPong(Engine::Time::TimeSinceStart(), duration) : 0.0f;
    const float phase = duration > 0.0f ? t / duration : 0.0f;
    tex00rotation += tex00rotationSpeed * kDegreesToRadians * dt;
    tex01rotation += tex01rotationSpeed * kDegreesToRadians * dt;
    tex02rotation += tex02rotationSpeed * kDegreesToRadians * dt;
    _material->SetFloat("_MainRotation", tex00rotation);
    _material->SetFloat("_Tex01Rotation", tex01rotation);
    _material->SetFloat("_Tex02Rotation", tex02rotation);
    // The value restarts in the frame after it passes 1. At speed 4 and 0.1 s frames it goes 0.4,
    // 0.8, 1.2, 0, so the shader gets 1.4, 1.8, 2.2, 1.
    tex00scale = tex00scale > 1.0f ? 0.0f : tex00scale + tex00ScaleSpeed * dt;
    tex01scale = tex01scale > 1.0f ? 0.0f : tex01scale + tex01ScaleSpeed * dt;
    _material->SetFloat("_MainScale", tex00scale + 1.0f);
    _material->SetFloat("_Tex01Scale", tex01scale + 1.0f);
    _material->SetFloat("_Tex02Scale", phase * 0.24f + 1.04f);
    _material->SetColor("_MainColor", Engine::Color::Lerp(tex00colorstart, tex00colorend, phase));
}

void DecalRender::Fields(Engine::FieldVisitor& f)
{
    f.Field("tex00rotationSpeed", tex00rotationSpeed);
    f.Field("tex01rotationSpeed", tex01rotationSpeed);
    f.Field("tex02rotationSpeed", tex02rotationSpeed);
    f.Field("tex00ScaleSpeed", tex00ScaleSpeed);
    f.Field("tex01ScaleSpeed", tex01ScaleSpeed);
    f.Field("tex02ScaleSpeed", tex02ScaleSpeed);
    f.Field("tex00colorstart", tex00colorstart);
    f.Field("tex00colorend", tex00colorend);
    f.Field("duration", duration);
}

void MaterialRandomOffset::OnCreated()
{
    auto* mesh = GetComponentInChildren<Engine::SkinnedMeshRenderer>(true);
    if (mesh == nullptr)
        return;
    std::shared_ptr<Engine::Material> own = mesh->GetMaterial();
    if (!own)
        return;
    // The integer range leaves out its upper bound, so each draw is 0 or 1 and each offset 0 or
    // 0.5, four combinations in all.
    const float a = Engine::Random::Range(0, 2) * 0.5f;
    const float b = Engine::Random::Range(0, 2) * 0.5f;
    own->SetVector("_Offset", Engine::Vector4(a, b, 0.0f, 0.0f));
}

// The tag search repeats only while no camera is held. Copying the rotation, instead of turning
// towards the camera's position, keeps the object parallel to the screen even at its edges.
void ObjectLookAtCamera::OnFrame()
{
    if (!_camera)
        _camera = Engine::SceneObject::FindWithTag("MainCamera");
    if (Engine::SceneObject* camera = _camera.Get())
        GetTransform()->SetRotation(camera->GetTransform()->Rotation());
}

void ComAniEventAdapter::AniEventFunc1()
{
    if (EventAction1.HasListeners())
        EventAction1.Invoke();
}

void ComAniEventAdapter::AniEventFunc2()
{
    if (EventAction2.HasListeners())
        EventAction2.Invoke();
}

void ComAniEventAdapter::AniEventFunc3()
{
    if (EventAction3.HasListeners())
        EventAction3.Invoke();
}

// The result says whether the name is known here, not whether anyone listened: a known event
// without listeners still returns true.
bool ComAniEventAdapter::OnAnimationEvent(std::string_view functionName, const Engine::AnimationEvent&)
{
    if (functionName == "AniEventFunc1")
        AniEventFunc1();
    else if (functionName == "AniEventFunc2")
        AniEventFunc2();
    else if (functionName == "AniEventFunc3")
        AniEventFunc3();
    else
        return false;
    return true;
}

// Listeners last for one enabled period and have to be added again after the component is switched
// back on.
void ComAniEventAdapter::OnDeactivated()
{
    EventAction1.Clear();
    EventAction2.Clear();
    EventAction3.Clear();
}

Engine::Animator* AnimatorExtend::GetAnimator()
{
    if (!_animator)
        _animator = GetComponent<Engine::Animator>();
    return _animator.Get();
}

void AnimatorExtend::OnCallBack()
{
    if (CallBack)
        CallBack();
}

// Clears the flag only while layer 2 is in its Idle state; an event arriving in another state
// leaves it set.
void AnimatorExtend::ResetOnGoToEnd()
{
    Engine::Animator* animator = GetAnimator();
    if (animator != nullptr && animator->GetCurrentAnimatorStateInfo(2).IsName("Idle"))
        animator->SetBool("OnGoToEnd", false);
}

bool AnimatorExtend::OnAnimationEvent(std::string_view functionName, const Engine::AnimationEvent&)
{
    if (functionName == "OnCallBack")
        OnCallBack();
    else if (functionName == "ResetOnGoToEnd")
        ResetOnGoToEnd();
    else
        return false;
    return true;
}

} // namespace Wobbly

namespace FrameWork
{

void DelayDestroyObject::OnActivated()
{
    _enabledAt = Engine::Time::TimeSinceStart();
}

void DelayDestroyObject::OnFrame()
{
    if (Engine::Time::TimeSinceStart() - _enabledAt < _delay)
        return;
    // Switched off first, so a further frame before the object is really gone cannot request the
    // destruction again.
    SetEnabled(false);
    Engine::Object::Destroy(GetSceneObject());
}

void DelayDestroyObject::Fields(Engine::FieldVisitor& f)
{
    f.Field("_delay", _delay);
}

} // namespace FrameWork

#include "engine/assets/ComponentRegistry.h"
#include "ui/effects/GroundPaint.h"

namespace Wobbly
{

// The strings are the keys: DelayDestroyObject is registered without its namespace, so a C++
// rename must leave them alone.
void RegisterEffectComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<EffectAutoDestroy>("EffectAutoDestroy");
    ComponentRegistry::Register<EffectAutoDestroyWith>("EffectAutoDestroyWith");
    ComponentRegistry::Register<EffectPause>("EffectPause");
    ComponentRegistry::Register<EffectPlayer>("EffectPlayer");
    ComponentRegistry::Register<EffectRelease>("EffectRelease");
    ComponentRegistry::Register<GroundPaint>("GroundPaint");
    ComponentRegistry::Register<FrameWork::DelayDestroyObject>("DelayDestroyObject");
    ComponentRegistry::Register<AutoDelay>("AutoDelay");
    ComponentRegistry::Register<DecalRender>("DecalRender");
    ComponentRegistry::Register<MaterialRandomOffset>("MaterialRandomOffset");
    ComponentRegistry::Register<ObjectLookAtCamera>("ObjectLookAtCamera");
    ComponentRegistry::Register<ComAniEventAdapter>("ComAniEventAdapter");
    ComponentRegistry::Register<AnimatorExtend>("AnimatorExtend");
}

} // namespace Wobbly
