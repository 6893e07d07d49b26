/*
 * Forwards the trigger and contact notifications that reach this component to the gear in its
 * `gear` field, which may sit on another object. Each handler asks EnabledGear first and drops the
 * notification if there is no gear to take it.
 */
#include "gear/core/GearTriggerArea.h"

#include "engine/assets/FieldVisitor.h"
#include "gear/core/CorvidGearBase.h"

namespace Wobbly
{

// Null for both an absent and a disabled gear. Nothing is queued: an exit that arrives while the
// gear is disabled is not delivered later.
CorvidGearBase* GearTriggerArea::EnabledGear() const
{
    CorvidGearBase* target = gear.Get();
    return target != nullptr && target->Enabled() ? target : nullptr;
}

void GearTriggerArea::OnTriggerEnter(Engine::Collider& other)
{
    if (CorvidGearBase* target = EnabledGear())
        target->TriggerEnter(other);
}

void GearTriggerArea::OnTriggerExit(Engine::Collider& other)
{
    if (CorvidGearBase* target = EnabledGear())
        target->TriggerExit(other);
}

void GearTriggerArea::OnContactEnter(const Engine::Contact& contact)
{
    if (CorvidGearBase* target = EnabledGear())
        target->CollisionEnter(contact);
}

void GearTriggerArea::OnContactExit(const Engine::Contact& contact)
{
    if (CorvidGearBase* target = EnabledGear())
        target->CollisionExit(contact);
}

void GearTriggerArea::OnTriggerStay(Engine::Collider& other)
{
    if (CorvidGearBase* target = EnabledGear())
        target->TriggerStay(other);
}

void GearTriggerArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("gear", gear);
}

} // namespace Wobbly
