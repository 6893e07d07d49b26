/*
 * Both volumes keep a tracked set of bots, filled and emptied by the trigger events, and overwrite
 * `reviseTarget` of the live ones every physics step. One derives the offset per bot from its
 * position and target, the other computes a single push for the whole set. Because the field is
 * written anew each step, changes of position or rotation take effect at the next one.
 */
#include "bots/navigation/DodgeArea.h"

#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/ServerOnlyVolume.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Transform.h"

namespace Wobbly
{

using Engine::Vector3;

void DodgeArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("factor", factor);
}

void DodgeArea::OnCreated()
{
    SwitchOffOnPureClient(*this);
}

Vector3 DodgeArea::Sidestep(Vector3 center, Vector3 bot, Vector3 target, float factor)
{
    const Vector3 d = center - bot;
    const float length = d.Magnitude();
    // A bot exactly on the centre has no sideways direction, and the division by length below
    // needs a positive value.
    if (!(length > 0.0f))
        return Vector3::Zero();
    // The sign of the vertical part of d x (target - bot): which side of the centre the target lies.
    const float s = d.z * (target.x - bot.x) - d.x * (target.z - bot.z);
    // Centre (0, 0, 2), bot at the origin and target (1, 0, 5) give s = 2 * 1 - 0 * 5 = 2, so side
    // is 1 and a factor of 1.5 yields (1.5, 0, 0). A target straight ahead gives s = 0 and takes
    // the -1 side.
    const float side = s > 0.0f ? 1.0f : -1.0f;
    return Vector3(d.z, 0.0f, -d.x) * (factor * side / length);
}

void DodgeArea::OnPhysicsStep()
{
    const Vector3 center = GetTransform()->Position();
    for (TrackedBots::Entry& entry : npcCharaterInputDict.Entries())
    {
        if (NpcCharacterInput* input = entry.input.Get())
            input->reviseTarget = Sidestep(center, input->Position(), input->target, factor);
    }
}

void DodgeArea::OnTriggerEnter(Engine::Collider& other)
{
    npcCharaterInputDict.Enter(other);
}

void DodgeArea::OnTriggerExit(Engine::Collider& other)
{
    if (NpcCharacterInput* input = npcCharaterInputDict.Exit(other))
        input->reviseTarget = Vector3::Zero();
}

void ParallelDodgeArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("direction", direction);
    f.Field("isLocalDirection", isLocalDirection);
}

void ParallelDodgeArea::OnCreated()
{
    SwitchOffOnPureClient(*this);
}

void ParallelDodgeArea::OnPhysicsStep()
{
    // The direction is not normalised, so its length sets the strength of the push.
    const Vector3 push = isLocalDirection ? GetTransform()->Rotation() * direction : direction;
    for (TrackedBots::Entry& entry : npcCharaterInputDict.Entries())
    {
        if (NpcCharacterInput* input = entry.input.Get())
            input->reviseTarget = push;
    }
}

void ParallelDodgeArea::OnTriggerEnter(Engine::Collider& other)
{
    npcCharaterInputDict.Enter(other);
}

void ParallelDodgeArea::OnTriggerExit(Engine::Collider& other)
{
    if (NpcCharacterInput* input = npcCharaterInputDict.Exit(other))
        input->reviseTarget = Vector3::Zero();
}

} // namespace Wobbly
