#pragma once
// The animation-event relay of a gear: sits on the animated object, and the clip events
// "OnAnimationEvent" (int parameter: BS_READY 0, BS_TRIGGER 1, BS_RESET 2) reach the gear's
// AnimationEvent, where subclasses see them during one frame.
#include "engine/animation/AnimationEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/GearPlayerInfo.h"

#include <string_view>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class CorvidGearBase;

class AnimationAgent : public Engine::Component, public Engine::AnimationEventReceiver
{
public:
    static constexpr const char* kEventName = "OnAnimationEvent";

    void OnAnimationEvent(GearAnimEvent animEvent);
    bool OnAnimationEvent(std::string_view functionName,
                          const Engine::AnimationEvent& animationEvent) override;

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<CorvidGearBase> gear;
};

} // namespace Wobbly
