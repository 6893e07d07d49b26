/*
 * Spawns the effect that an animation event names, attaches it to a child of this object and times
 * its start and release. An event goes from OnAnimationEvent through FireEvent to Play, which
 * starts an asynchronous load; Place runs from the load's callback. The owner may be gone by then,
 * so the callback holds a Ref to it and checks both that and the destroy flag. Delayed calls are
 * kept in _routines, so that OnDestroyed can stop those still pending.
 */
#include "ui/toolkit/CustomerAnimationEvent.h"

#include "engine/rendering/ParticleSystem.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/loading/AssetAddressExt.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/routine/RoutineManager.h"
#include "framework/util/EngineUtil.h"

#include <vector>

namespace FrameWork
{

void CustomerAnimationEvent::FireEvent(std::string_view eventName)
{
    // The first entry with the name wins and later ones with the same name are never played. An
    // unknown name does nothing.
    for (const CustomerAnimationParams& p : EventList)
        if (p.EventName == eventName)
        {
            Play(p);
            return;
        }
}

bool CustomerAnimationEvent::OnAnimationEvent(std::string_view functionName,
                                              const Engine::AnimationEvent& animationEvent)
{
    // Returning false leaves the event unclaimed; only FireEvent is handled here, with its string
    // parameter as the name to look up.
    if (functionName != "FireEvent")
        return false;
    FireEvent(animationEvent.stringParameter);
    return true;
}

void CustomerAnimationEvent::Play(const CustomerAnimationParams& params)
{
    // A captured raw this could dangle if the component is destroyed while the template loads; the
    // Ref gives null instead.
    Engine::Ref<CustomerAnimationEvent> self(this);
    // params is captured by copy, because the callback may run after the caller's reference has
    // stopped being valid.
    ResourceLoader::InstantiateAsync(params.TemplatePath,
                                     [self, params](Engine::SceneObject* effect)
                                     {
                                         if (effect == nullptr)
                                             return;
                                         CustomerAnimationEvent* owner = self.Get();
                                         // The flag covers an owner that the Ref can still reach
                                         // but whose OnDestroyed has already run.
                                         if (owner == nullptr || owner->_waitingDestroy)
                                         {
                                             // Nobody will place it: do not leave it in the scene.
                                             AssetAddressExt::AssetAddressRelease(effect);
                                             return;
                                         }
                                         owner->Place(effect, params);
                                     });
}

void CustomerAnimationEvent::Place(Engine::SceneObject* effect, const CustomerAnimationParams& params)
{
    Engine::ParticleSystem* particles = effect->GetComponentInChildren<Engine::ParticleSystem>(true);
    Engine::SceneObject* parent = nullptr;
    if (!params.ParentName.empty())
        parent = Utils::EngineUtil::FindChild(GetSceneObject(), params.ParentName);
    // Used both when no parent name is set and when the named child isn't found, so the effect
    // always gets a parent.
    if (parent == nullptr)
        parent = GetSceneObject();
    Engine::Transform* t = effect->GetTransform();
    t->SetParent(parent->GetTransform(), false);
    if (SetLayerToParent)
        Utils::EngineUtil::SetLayer(effect, parent->GetLayer(), true);
    // Set after the parenting, so the values are relative to the parent: the effect sits at its
    // origin with its rotation and scale.
    t->SetLocalPosition(Engine::Vector3::Zero());
    t->SetLocalRotation(Engine::Quaternion::Identity());
    t->SetLocalScale(Engine::Vector3::One());
    // Without the manager nothing can be timed: the effect stays placed, but neither its delayed
    // start nor its release is scheduled.
    RoutineManager* runner = RoutineManager::Instance();
    if (runner == nullptr)
        return;
    // Calls that have run are dropped, so a model that fires events all battle keeps only the pending ones.
    std::erase_if(_routines, [](const Engine::RoutineHandle& h) { return !h.IsRunning(); });
    // The effect can disappear before the delay ends, so the call looks the particle system up
    // again and does nothing if it is gone.
    Engine::Ref<Engine::ParticleSystem> system(particles);
    _routines.push_back(runner->DelayCall(params.Delay,
                                          [system]
                                          {
                                              if (Engine::ParticleSystem* p = system.Get())
                                                  p->Play(true);
                                          }));
    // Zero or less means no timed release. Both times count from this point and not from the start
    // of play: a Delay of 0.5 and a ForceDestroyTime of 2 leave 1.5 of playing.
    if (params.ForceDestroyTime > 0.0f)
    {
        Engine::Ref<Engine::SceneObject> object(effect);
        _routines.push_back(runner->DelayCall(params.ForceDestroyTime,
                                              [object]
                                              {
                                                  if (Engine::SceneObject* o = object.Get())
                                                      AssetAddressExt::AssetAddressRelease(o);
                                              }));
    }
}

void CustomerAnimationEvent::OnDestroyed()
{
    // Makes a load that finishes later release its effect instead of placing it on this object.
    _waitingDestroy = true;
    // Stops the calls still waiting, so none fires for a component that is gone; empty handles are
    // passed over.
    for (const Engine::RoutineHandle& h : _routines)
        if (h)
            h.Stop();
    _routines.clear();
}

} // namespace FrameWork
