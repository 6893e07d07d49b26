#pragma once
// Relays of a collider's touch notifications to a first-base gear (`gear`). Entries, exits and the two
// contact notifications reach the gear only while it exists and is enabled; trigger stays reach it
// whenever it exists. The item trigger area derives from CorvidGearTriggerArea and replaces the trigger
// entry and exit.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class CorvidGearBase;

class CorvidGearTriggerArea : public Engine::Component
{
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnContactEnter(const Engine::Contact& contact) override;
    void OnContactExit(const Engine::Contact& contact) override;
    void OnTriggerStay(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<CorvidGearBase> gear;

protected:
    // The gear when it exists and is enabled.
    CorvidGearBase* EnabledGear() const;
};

} // namespace Wobbly
