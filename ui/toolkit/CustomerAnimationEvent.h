#pragma once
// Effects fired by an animated model's animation events: FireEvent(name) instantiates the first listed
// effect of that name, attaches it under a named descendant (or the model), plays its particles after
// their delay and releases it after its forced-release time. Effects that arrive after the component
// was destroyed are released at once.
#include "engine/animation/AnimationEvent.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace FrameWork
{

struct CustomerAnimationParams
{
    std::string EventName;
    std::string TemplatePath;
    float Delay = 0.0f;
    std::string ParentName;
    // 0 or less: never released by time.
    float ForceDestroyTime = 0.0f;
};

class CustomerAnimationEvent : public Engine::Component, public Engine::AnimationEventReceiver
{
public:
    std::vector<CustomerAnimationParams> EventList;
    bool SetLayerToParent = true;

    // Exact, case-sensitive match; nothing without one.
    void FireEvent(std::string_view eventName);
    const std::vector<Engine::RoutineHandle>& Routines() const { return _routines; }

    // "FireEvent" with the event name as its text parameter.
    bool OnAnimationEvent(std::string_view functionName,
                          const Engine::AnimationEvent& animationEvent) override;
    void OnDestroyed() override;

private:
    void Play(const CustomerAnimationParams& params);
    void Place(Engine::SceneObject* effect, const CustomerAnimationParams& params);

    std::vector<Engine::RoutineHandle> _routines;
    bool _waitingDestroy = false;
};

} // namespace FrameWork
