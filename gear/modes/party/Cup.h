#pragma once
// The cup a character carries in the pearl levels. On the peer with authority over it (the battle
// server, which makes every cup, or a host) it binds to its owner, human or bot, and catches pearls of
// that peer that fall into it: the cup stops a pearl, which then rests there, kinematic. Each time the
// owner is knocked out of control it throws out up to `pearlNumber` of them, the highest first; it spills
// again only after its owner was back in control. A scoring area banks what the cup holds. The phones are
// told the owner and follow it. Only the gear base's fields are synchronised. Main thread only.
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
class PlayerBase;

class Cup : public CorvidGearBase
{
public:
    void InitGearServer() override;
    void InitGearClient() override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    void OtherEnter(Engine::SceneObject& object) override;
    void OtherExit(Engine::SceneObject& object) override;

    // The cup follows the character from now on; a server tells the phones.
    void Bind(PlayerBase& character);
    // Client: the cup follows the character of that view.
    void RpcSetOwnerClient(int32_t viewId);
    size_t PearlsCount() const { return pearlListInCup.size(); }
    Engine::Transform* Trigger();
    // The points of the listed pearls, up to the first that no longer exists.
    int32_t GetPearlScore();
    // Server: the listed pearls are banked: removed through the gear factory, the list emptied.
    void BankAllPearls();
    // The cup the character carries, or null.
    static Cup* Of(const PlayerBase& character);

    void Fields(Engine::FieldVisitor& f);

    Engine::Vector3 cupPosOffset;
    Engine::Ref<PlayerBase> owner;
    int32_t pearlNumber = 1;
    Engine::Ref<Engine::MeshRenderer> cupBeltMR;
    float addPearlForce = 10.0f;
    bool enableRagdoll = false;
    std::vector<Engine::Ref<Engine::SceneObject>> pearlListInCup;
    Engine::Ref<Engine::ParentConstraint> pc;
    Engine::Ref<Engine::Transform> _trigger;

    CORVID_RPC_CLASS(Cup, CorvidGearBase, CORVID_RPC(RpcSetOwnerClient))

private:
    // The owner's knock-overs spill pearls; run on the peer with authority over the cup.
    void FollowControl();
    void Spill();
    bool _triggerLooked = false;
};

} // namespace Wobbly
