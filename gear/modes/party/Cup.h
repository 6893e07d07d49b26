#pragma once
// The cup a player carries in the pearl levels. On the peer with authority over it (a host), it binds to
// its owner, catches pearls that fall into it (they rest there, kinematic) and, each time the owner is
// knocked out of control, throws out up to `pearlNumber` of them, the highest first; it spills again
// only after its owner was back in control. The cup's scoring operations have no caller and are left
// out. Only the gear base's fields are synchronised. Main thread only.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class FieldVisitor;
class MeshRenderer;
class ParentConstraint;
class Transform;
} // namespace Engine

namespace Wobbly
{

class Pearl;
class Player;

class Cup : public CorvidGearBase
{
public:
    void InitGearServer() override;
    void InitGearClient() override;
    void UpdateGearPresentation(float deltaTime) override;
    void OtherEnter(Engine::SceneObject& object) override;
    void OtherExit(Engine::SceneObject& object) override;

    // The cup follows the character from now on.
    void Bind(Player& character);
    size_t PearlsCount() const { return pearlListInCup.size(); }
    Engine::Transform* Trigger();

    void Fields(Engine::FieldVisitor& f);

    Engine::Vector3 cupPosOffset;
    Engine::Ref<Player> owner;
    int32_t pearlNumber = 1;
    Engine::Ref<Engine::MeshRenderer> cupBeltMR;
    float addPearlForce = 10.0f;
    bool enableRagdoll = false;
    std::vector<Engine::Ref<Engine::SceneObject>> pearlListInCup;
    Engine::Ref<Engine::ParentConstraint> pc;
    Engine::Ref<Engine::Transform> _trigger;

    CORVID_RPC_CLASS(Cup, CorvidGearBase)

private:
    void Spill();
    bool _triggerLooked = false;
};

} // namespace Wobbly
