/*
 * Pushes a touched rigid body along negative z and skips contacts without one; a `force` of 3 adds
 * (0, 0, -3), the default 0 nothing.
 */
#include "gear/core/ForceBehaviour.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"

namespace Wobbly
{

void ForceBehaviour::OnContactEnter(const Engine::Contact& contact)
{
    if (contact.rigidbody != nullptr)
        contact.rigidbody->AddForce(Engine::Vector3(0.0f, 0.0f, -1.0f) * force, Engine::ForceMode::Force);
}

void ForceBehaviour::Fields(Engine::FieldVisitor& f)
{
    f.Field("force", force);
}

} // namespace Wobbly
