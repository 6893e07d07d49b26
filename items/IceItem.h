#pragma once
// The ice item: aimed at a point on the ground (the owner's phone drags the marker, the yaw travels with
// the slot's aim call), placed there by the server as an `IceCycle`. After `waitTime` the ice bursts for
// a tenth of a second: every other character at about the same height is frozen with a chance of
// `ratio` for `effectTime`, loses its active items and stands in an ice cube. The server decides each
// freeze and its draw through the world objects' hit path.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "items/ItemBase.h"
#include "items/ItemObjectBase.h"

#include <string>

namespace Wobbly
{

class IceCycleTransmitter : public ItemBase
{
public:
    void OnBegin() override;
    void OnUsed() override;
    Engine::Vector3 GetItemPosition(float ratio) override;
    void ShowItemController(AdvancedWalkerController& owner) override;
    // The aim yaw of the owner's phone (the slot's "CmdSyncVarTransform").
    bool SetItemControllerEuler(Engine::Vector3 euler, float yaw) override;

    void Fields(Engine::FieldVisitor& f);

    float radius = 5.0f;
    float maxDistance = 15.0f;
    std::string iceCycleTemplate;
    Engine::Ref<Engine::SceneObject> itemController;
    int32_t layerMask = 0;
    Engine::Vector3 temp;

    CORVID_RPC_CLASS(IceCycleTransmitter, ItemBase)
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
