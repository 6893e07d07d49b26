/*
 * Filters contacts down to the local player: the object is resolved from the contact, a null
 * result is ignored, and the event fires immediately within the callback.
 */
#include "gear/core/SelfCollider.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/scene/SceneObject.h"
#include "gear/core/GearCommon.h"

namespace Wobbly
{

void SelfCollider::OnContactEnter(const Engine::Contact& contact)
{
    Engine::SceneObject* object = GearCommon::ContactObject(contact);
    if (object != nullptr && GearCommon::IsOwnPlayer(*object))
        triggerEnter.Invoke();
}

void SelfCollider::Fields(Engine::FieldVisitor& f)
{
    f.Field("triggerEnter", triggerEnter);
}

} // namespace Wobbly
