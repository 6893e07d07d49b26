/*
 * Lets the name of each entering object decide whether the point is usable; case matters, and
 * leaving changes nothing.
 */
#include "bots/navigation/AiPoint.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace Wobbly
{

void AiPoint::Fields(Engine::FieldVisitor& f)
{
    f.Field("Score", Score);
}

void AiPoint::OnTriggerEnter(Engine::Collider& other)
{
    CanUse = !other.GetSceneObject()->GetName().starts_with("Alarm");
}

} // namespace Wobbly
