/*
 * Turns named events of an animation clip into calls that change the playback speed of the
 * animator on the same object or destroy that object. OnBegin looks the animator up and keeps it
 * in anim; while that reference is empty, the speed events change nothing but still count as
 * handled. A name outside the three is left unhandled.
 */
#include "gear/core/AnimEvents.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "net/objects/facade/CorvidNetwork.h"

namespace Wobbly
{

void AnimEvents::OnBegin()
{
    anim = GetComponent<Engine::Animator>();
}

bool AnimEvents::OnAnimationEvent(std::string_view functionName, const Engine::AnimationEvent&)
{
    if (functionName == "FastMoveSpeed")
        FastMoveSpeed();
    else if (functionName == "SlowMoveSpeed")
        SlowMoveSpeed();
    else if (functionName == "EndDestroy")
        EndDestroy();
    else
        return false;
    return true;
}

void AnimEvents::FastMoveSpeed()
{
    if (Engine::Animator* animator = anim.Get())
        animator->speed = fastMoveSpeed;
}

void AnimEvents::SlowMoveSpeed()
{
    if (Engine::Animator* animator = anim.Get())
        animator->speed = slowMoveSpeed;
}

void AnimEvents::EndDestroy()
{
    Corvid::Network::CorvidNetwork::Destroy(GetSceneObject());
}

void AnimEvents::Fields(Engine::FieldVisitor& f)
{
    f.Field("fastMoveSpeed", fastMoveSpeed);
    f.Field("slowMoveSpeed", slowMoveSpeed);
}

} // namespace Wobbly
