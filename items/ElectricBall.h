#pragma once
// The electric shield: for the buff's lifetime its owner cannot be shocked, and every other character
// whose body enters the shield's trigger is shocked: frozen for `effectTime` with its active items
// removed and the electric-shock effect on it. The shock is decided on the server (the electric
// stones' shared list keeps a character from being shocked twice until its restore frees it), applied
// there to the characters it simulates and told to a human victim's own phone by one targeted call.
#include "engine/scene/Ref.h"
#include "items/ItemBuffBase.h"

namespace Engine
{
class CapsuleCollider;
class Collider;
} // namespace Engine

namespace Wobbly
{

class ElectricBall : public ItemBuffBase
{
public:
    void OnUsed() override;
    void OnFrame() override;
    void Use() override;
    void DoClean() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    // Owner immune; the trigger capsule around the owner's capsule, scaled by `shieldMutiplier`.
    void OpenShield();
    // The character of a touching object that may be shocked, or null.
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object);
    // Server: shocks the character unless it is already in the shocked list.
    bool Shock(AdvancedWalkerController& target);
    // The victim's own phone: the shock the server decided.
    void TargetRpcShockTarget(int32_t victimViewId);

    void Fields(Engine::FieldVisitor& f);

    float effectTime = 1.0f;
    float shieldMutiplier = 1.01f;
    Engine::Ref<Engine::CapsuleCollider> cc;

    CORVID_RPC_CLASS(ElectricBall, ItemBuffBase, CORVID_RPC_TARGET_ONLY(TargetRpcShockTarget))
};

} // namespace Wobbly
