/*
 * Passes a collider's trigger and contact callbacks on to one gear. Every callback asks
 * EnabledGear for the target and hands over the engine's argument unchanged. With no target the
 * event is dropped, not queued, so a gear enabled while a body is already inside gets no late
 * enter call from here.
 */
#include "gear/core/_CorvidGearTriggerArea.h"

#include "engine/assets/FieldVisitor.h"
#include "gear/core/_CorvidGearBase.h"

namespace Wobbly
{

// The reference is resolved again at each event, so a gear that was destroyed or switched off
// since the last one yields null.
_CorvidGearBase* _CorvidGearTriggerArea::EnabledGear() const
{
    _CorvidGearBase* target = gear.Get();
    return target != nullptr && target->Enabled() ? target : nullptr;
}

void _CorvidGearTriggerArea::OnTriggerEnter(Engine::Collider& other)
{
    if (_CorvidGearBase* target = EnabledGear())
        target->TriggerEnter(other);
}

void _CorvidGearTriggerArea::OnTriggerStay(Engine::Collider& other)
{
    if (_CorvidGearBase* target = EnabledGear())
        target->TriggerStay(other);
}

void _CorvidGearTriggerArea::OnTriggerExit(Engine::Collider& other)
{
    if (_CorvidGearBase* target = EnabledGear())
        target->TriggerExit(other);
}

void _CorvidGearTriggerArea::OnContactEnter(const Engine::Contact& contact)
{
    if (_CorvidGearBase* target = EnabledGear())
        target->CollisionEnter(contact);
}

void _CorvidGearTriggerArea::OnContactStay(const Engine::Contact& contact)
{
    if (_CorvidGearBase* target = EnabledGear())
        target->CollisionStay(contact);
}

void _CorvidGearTriggerArea::OnContactExit(const Engine::Contact& contact)
{
    if (_CorvidGearBase* target = EnabledGear())
        target->CollisionExit(contact);
}

void _CorvidGearTriggerArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("gear", gear);
}

} // namespace Wobbly
