#pragma once
// The boomerang: thrown along a curve in its own frame for its whole life, spinning, it strikes every
// character it passes once, sideways away from its path; touching level geometry drops it, and a
// dropped one strikes nobody. Launchers of the hazards throw boomerangs of no owner (-1), which strike
// everybody. The server decides each strike (ItemObjectBase) and tells the side to the victim's peer,
// which strikes its own character from its copy's path.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "gear/hazards/ExplosionLinks.h"
#include "items/ItemObjectBase.h"
#include "items/ItemTransmitterBase.h"

#include <string>

namespace Engine
{
class Rigidbody;
}

namespace Wobbly
{

class BoomerangTransmitter : public ItemTransmitterBase
{
public:
    static constexpr const char* kGenerateBoomerang = "GenerateBoomerang";

    void OnUsed() override;
    float GetItemAngle(float ratio) override;
    void ShowItemController(AdvancedWalkerController& owner) override;
    void GenerateBoomerang();

    void Fields(Engine::FieldVisitor& f);

    std::string boomerang;
    float MinAngle = 0.0f;
    float MaxAngle = 0.0f;
    float delayTime = 0.0f;

    CORVID_RPC_CLASS(BoomerangTransmitter, ItemBase)
};

class Boomerang : public ItemObjectBase, public IBoomerang
{
public:
    Boomerang();

    void OnActivated() override;
    void InitGearServer() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    bool IsHitTarget(PlayerBase& victim) override;
    int32_t DrawHit(PlayerBase& victim) override;
    void ApplyHit(PlayerBase& victim, int32_t draw) override;

    // Still flying (kinematic, before the drop).
    bool Flying() const;
    // The drop: gravity, dynamic, falling at `fallSpeed`.
    void Drop(float fallSpeed);
    // The strike impulse on a character: the path's sideways turned to the character's side.
    Engine::Vector3 StrikeOf(Engine::Vector3 characterPosition, bool farSide) const;
    // Whether the character lies on the far side of the path's sideways (angle over 90).
    bool FarSide(Engine::Vector3 characterPosition) const;
    // The victim's peer: the strike sound.
    void RPCPlaySound(Engine::Vector3 position);

    void Fields(Engine::FieldVisitor& f);

    float power = 5.0f;
    Engine::Vector3 orig;
    Engine::Vector3 lastPos;
    int32_t rotationSpeed = 1080;
    int32_t angel = 90;

    CORVID_RPC_CLASS(Boomerang, ItemObjectBase, CORVID_RPC_TARGET_ONLY(RPCPlaySound))

private:
    void Step(float deltaTime);
    Engine::Routine IgnoreOwnerColliders();
    Engine::Vector3 Sideways() const;
};

// On the boomerang's physics body: level geometry drops it.
class BoomerangTriggerArea : public Engine::Component
{
public:
    void OnCreated() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Boomerang> boomerang;
    Engine::Ref<Engine::Rigidbody> rigid;
    int32_t fallSpeed = 20;
};

} // namespace Wobbly
