#pragma once
// Animation-event targets of obstacle animations: "FastMoveSpeed" and "SlowMoveSpeed" set the
// animator's playback speed to the two fields (obstacle generators scale them, speed-change volumes copy
// the slow one), "EndDestroy" removes the object over the network.
#include "engine/animation/AnimationEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string_view>

namespace Engine
{
class Animator;
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

class AnimEvents : public Engine::Component, public Engine::AnimationEventReceiver
{
public:
    void OnBegin() override;
    bool OnAnimationEvent(std::string_view functionName,
                          const Engine::AnimationEvent& animationEvent) override;

    void FastMoveSpeed();
    void SlowMoveSpeed();
    void EndDestroy();

    void Fields(Engine::FieldVisitor& f);

    float fastMoveSpeed = 2.0f;
    float slowMoveSpeed = 0.2f;
    Engine::Ref<Engine::Animator> anim;
};

} // namespace Wobbly
