#pragma once
// Gear that reacts to a character's attack rather than to touch (the polarity doors' handle). On clients
// (and hosts) the gear enters itself in the AttackableGearRecorder of every attack volume (a collider
// tagged "AttackTrigger" with a recorder) that overlaps its trigger volume, and leaves it again when the
// volume leaves; an attack calls Attacked on the gear of its recorder. Subclasses say when a strike
// counts (StrikeCondition) and what it does (OnAttacked).
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <vector>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class Attackable : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    static constexpr const char* AttackTriggerTag = "AttackTrigger";

    virtual bool StrikeCondition() = 0;
    virtual void OnAttacked() = 0;

    // OnAttacked when StrikeCondition holds; nothing otherwise.
    void Attacked();

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f);

    float force = 0.0f;
    Engine::Vector3 triggerNormal = Engine::Vector3::Up();

    CORVID_RPC_CLASS(Attackable, NetworkBehaviorAdapter)
};

} // namespace Wobbly
