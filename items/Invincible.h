#pragma once
// The invincibility buff: the owner cannot be knocked over while it lasts, its debuffs and ink end, and
// a solid shield around it pushes other characters away. The server sets the walker's flag and the
// shield in `OnUsed` already (so it holds for every owner there); clients add theirs in `Use`.
#include "engine/scene/Ref.h"
#include "items/ItemBuffBase.h"

namespace Engine
{
class CapsuleCollider;
}

namespace Wobbly
{

class Invincible : public ItemBuffBase
{
public:
    // An effect with more than this left when the buff ends early is removed at once.
    static constexpr float kEffectKeepTime = 0.5f;

    Invincible();
    ~Invincible() override;

    void OnUsed() override;
    void OnFrame() override;
    void Use() override;
    void DoClean() override;
    void OnContactEnter(const Engine::Contact& contact) override;
    // Adds the kinematic body and the shield's capsule, and rides on the owner.
    void OpenShield();

    void Fields(Engine::FieldVisitor& f);

    float shieldMutiplier = 1.2f;
    Engine::Ref<Engine::CapsuleCollider> cc;
    bool startUse = false;
    float currentLiveTime = 0.0f;

protected:
    // Another invincibility of the same owner is alive on this peer (an override's removal may come
    // after the new one's start): the flag stays.
    bool AnotherOneActive(AdvancedWalkerController& walker) const;
    void UseWalker(AdvancedWalkerController& walker) override;
    void CleanWalker(AdvancedWalkerController& walker) override;
};

} // namespace Wobbly
