#pragma once
// Relays of a collider's touch notifications to a second-base gear (`gear`): trigger entry, stay and
// exit, contact entry, stay and exit, each only while the gear exists and is enabled.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class _CorvidGearBase;

class _CorvidGearTriggerArea : public Engine::Component
{
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnContactEnter(const Engine::Contact& contact) override;
    void OnContactStay(const Engine::Contact& contact) override;
    void OnContactExit(const Engine::Contact& contact) override;

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<_CorvidGearBase> gear;

protected:
    _CorvidGearBase* EnabledGear() const;
};

} // namespace Wobbly
