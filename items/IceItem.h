#pragma once
// The ice item: aimed at a point on the ground (the owner's phone drags the marker, the yaw travels with
// the slot's aim call), placed there by the server as an `IceCycle`. After `waitTime` the ice bursts for
// a tenth of a second: every other character at about the same height is frozen with a chance of
// `ratio` for `effectTime`, loses its active items and stands in an ice cube. The server decides each
// freeze and its draw through the world objects' hit path.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "items/AimedItemTransmitter.h"
#include "items/ItemObjectBase.h"

#include <string>

namespace Wobbly
{

class IceCycleTransmitter : public AimedItemTransmitter
{
public:
    // The snap reaches 20 below the raised point; the marker goes onto any ground under it.
    IceCycleTransmitter() : AimedItemTransmitter(20.0f, false) {}

    void OnUsed() override;
    void ShowItemController(AdvancedWalkerController& owner) override;

    void Fields(Engine::FieldVisitor& f);

    std::string iceCycleTemplate;

    CORVID_RPC_CLASS(IceCycleTransmitter, AimedItemTransmitter)
};

class IceCycle : public ItemObjectBase
{
public:
    IceCycle();

    void InitGearServer() override;
    void InitGearClient() override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    void OnPlayerEnterServer(PlayerBase& player) override;
    bool IsHitTarget(PlayerBase& victim) override;
    void ApplyHit(PlayerBase& victim, int32_t draw) override;

    // The burst's trigger, once it exists.
    Engine::Collider* BurstTrigger() const { return burst.Get(); }

    void Fields(Engine::FieldVisitor& f);

    float waitTime = 1.0f;
    float effectTime = 2.0f;
    float height = 1.5f;
    float ratio = 0.7f;
    Engine::Ref<Engine::SceneObject> releaseEffect;

    CORVID_RPC_CLASS(IceCycle, ItemObjectBase)

private:
    Engine::Routine Burst();
    Engine::Ref<Engine::Collider> burst;
};

} // namespace Wobbly
