#pragma once
// An event of a clip: at `time` seconds of the clip the named method is called on the components of
// the animated object. Components take events by implementing AnimationEventReceiver.
#include "engine/assets/FieldVisitor.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

struct AnimationEvent
{
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;

    void Fields(FieldVisitor& f)
    {
        f.Field("time", time);
        f.Field("functionName", functionName);
        f.Field("stringParameter", stringParameter);
        f.Field("floatParameter", floatParameter);
        f.Field("intParameter", intParameter);
    }
};

// Mix-in for components: answers true when it has a method of that name (and ran it).
class AnimationEventReceiver
{
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(std::string_view functionName, const AnimationEvent& animationEvent) = 0;
};

class SceneObject;
// Calls the event's method on every receiver component of the object; false when none took it.
bool SendAnimationEvent(SceneObject* target, const AnimationEvent& animationEvent);

} // namespace Engine
