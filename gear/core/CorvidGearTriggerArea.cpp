/*
 * Hands each touch callback of its collider to the matching entry point of the gear it names. The
 * reference is looked up anew on every call, so a missing gear is simply passed over.
 */
#include "gear/core/CorvidGearTriggerArea.h"

#include "engine/assets/FieldVisitor.h"
#include "gear/core/CorvidGearBase.h"

namespace Wobbly
{

CorvidGearBase* CorvidGearTriggerArea::EnabledGear() const
{
    CorvidGearBase* target = gear.Get();
    return target != nullptr && target->Enabled() ? target : nullptr;
}

void CorvidGearTriggerArea::OnTriggerEnter(Engine::Collider& other)
{
    if (CorvidGearBase* target = EnabledGear())
        target->TriggerEnter(other);
}

void CorvidGearTriggerArea::OnTriggerExit(Engine::Collider& other)
{
    if (CorvidGearBase* target = EnabledGear())
        target->TriggerExit(other);
}

void CorvidGearTriggerArea::OnContactEnter(const Engine::Contact& contact)
{
    if (CorvidGearBase* target = EnabledGear())
        target->CollisionEnter(contact);
}

void CorvidGearTriggerArea::OnContactExit(const Engine::Contact& contact)
{
    if (CorvidGearBase* target = EnabledGear())
        target->CollisionExit(contact);
}

void CorvidGearTriggerArea::OnTriggerStay(Engine::Collider& other)
{
    // Does not go through EnabledGear, so a disabled gear still hears stays, though not the entry
    // and exit around them.
    if (CorvidGearBase* target = gear.Get())
        target->TriggerStay(other);
}

void CorvidGearTriggerArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("gear", gear);
}

} // namespace Wobbly
