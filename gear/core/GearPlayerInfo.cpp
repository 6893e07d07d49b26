/*
 * Copies an engine contact into a GearContact that gear can keep, point by point.
 */
#include "gear/core/GearPlayerInfo.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Wobbly
{

GearContact GearContact::From(const Engine::Contact& contact)
{
    GearContact kept;
    kept.collider = contact.collider;
    kept.rigidbody = contact.rigidbody;
    kept.relativeVelocity = contact.relativeVelocity;
    kept.contactCount = contact.contactCount;
    // Copying stops at kMaxPoints even if the contact reports more, while the kept contactCount
    // remains the reported number.
    for (int i = 0; i < contact.contactCount && i < Engine::Contact::kMaxPoints; ++i)
    {
        const Engine::ContactPoint& point = contact.GetContact(i);
        kept.contacts[static_cast<size_t>(i)] = {point.point, point.normal, point.separation};
    }
    return kept;
}

} // namespace Wobbly
