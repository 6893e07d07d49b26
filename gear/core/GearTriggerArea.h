#pragma once
// A relay of a collider's touch notifications to a first-base gear (`gear`), like CorvidGearTriggerArea
// except that trigger stays too reach the gear only while it is enabled.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class CorvidGearBase;

class GearTriggerArea : public Engine::Component
{
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnContactEnter(const Engine::Contact& contact) override;
    void OnContactExit(const Engine::Contact& contact) override;
    void OnTriggerStay(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<CorvidGearBase> gear;

private:
    CorvidGearBase* EnabledGear() const;
};

} // namespace Wobbly
