#include "engine/ragdoll/RagdollMuscleCollision.h"

#include "engine/physics/Contact.h"
#include "engine/ragdoll/RagdollMaster.h"

namespace Engine
{

void RagdollMuscleCollision::OnContactEnter(const Contact& contact)
{
    if (!master || muscleIndex < 0 || static_cast<size_t>(muscleIndex) >= master->muscles.size())
        return;
    ++master->muscles[static_cast<size_t>(muscleIndex)].collisionCount;
    master->OnMuscleHit(muscleIndex, contact.relativeVelocity.Magnitude());
}

void RagdollMuscleCollision::OnContactExit(const Contact&)
{
    if (!master || muscleIndex < 0 || static_cast<size_t>(muscleIndex) >= master->muscles.size())
        return;
    int32_t& count = master->muscles[static_cast<size_t>(muscleIndex)].collisionCount;
    if (count > 0)
        --count;
}

} // namespace Engine
