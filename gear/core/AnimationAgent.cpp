#include "gear/core/AnimationAgent.h"

#include "engine/assets/FieldVisitor.h"
#include "gear/core/CorvidGearBase.h"

namespace Wobbly
{

void AnimationAgent::OnAnimationEvent(GearAnimEvent animEvent)
{
    if (CorvidGearBase* target = gear.Get())
        target->AnimationEvent(animEvent);
}

bool AnimationAgent::OnAnimationEvent(std::string_view functionName,
                                      const Engine::AnimationEvent& animationEvent)
{
    if (functionName != kEventName)
        return false;
    // Authored clips carry the event as a number; one outside the set is a clip fault and does nothing.
    const int32_t value = animationEvent.intParameter;
    if (value >= static_cast<int32_t>(GearAnimEvent::BS_READY) &&
        value <= static_cast<int32_t>(GearAnimEvent::BS_RESET))
        OnAnimationEvent(static_cast<GearAnimEvent>(value));
    return true;
}

void AnimationAgent::Fields(Engine::FieldVisitor& f)
{
    f.Field("gear", gear);
}

} // namespace Wobbly
