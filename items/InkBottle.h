#pragma once
// The ink bottle: thrown like the bomb (yaw and pitch aim, a scripted curve, then physics), it bursts
// on its first contact or at the end of its life into a short-lived splash. Every other character the
// splash catches in its first `effectTime` is inked for `darkTime` + `cleanTime` (its screen and skin),
// loses its hide flag and its see-through and hide buffs. The server decides every ink with the
// splash's own times; a phone's report of an ink hit decides nothing.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "items/ItemObjectBase.h"
#include "items/ItemTransmitterBase.h"

#include <string>
#include <vector>

namespace Engine
{
class Collider;
}

namespace Wobbly
{

class InkBottleTransmitter : public ItemTransmitterBase
{
public:
    static constexpr const char* kGenerateInkBottle = "GenerateInkBottle";

    InkBottleTransmitter();

    void OnUsed() override;
    float GetItemAngle(float ratio) override;
    void ShowItemController(AdvancedWalkerController& owner) override;
    void GenerateInkBottle();

    void Fields(Engine::FieldVisitor& f);

    std::string inkBottleTemplate;
    float MinAngle = 0.0f;
    float MaxAngle = 0.0f;
    float delayTime = 0.0f;

    CORVID_RPC_CLASS(InkBottleTransmitter, ItemBase)
};

class InkBottle : public ItemObjectBase
{
public:
    InkBottle();

    void InitGearServer() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    void SelfEnter(Engine::SceneObject& object) override;
    void OtherEnter(Engine::SceneObject& object) override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    bool IsHitTarget(PlayerBase& victim) override;
    void OnPlayerEnterServer(PlayerBase& player) override;

    // Server: the splash where the bottle is, flat on the touched object when there is one.
    void TriggerEffect(Engine::SceneObject* touched);
    bool Burst() const { return burst; }

    void Fields(Engine::FieldVisitor& f);

    float flyTime = 1.0f;
    std::string InkBottleAreaTemplate;
    Engine::Vector3 orig;
    bool flying = true;

    CORVID_RPC_CLASS(InkBottle, ItemObjectBase)

private:
    void Step(float deltaTime);
    bool exited = false;
    bool burst = false;
};

class InkBottleArea : public ItemObjectBase
{
public:
    InkBottleArea();

    void InitGearServer() override;
    void InitGearClient() override;
    bool IsReadyToTrigger(float deltaTime) override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    bool IsHitTarget(PlayerBase& victim) override;
    void ApplyHit(PlayerBase& victim, int32_t draw) override;
    void OnPlayerEnterServer(PlayerBase& player) override;

    void Fields(Engine::FieldVisitor& f);

    float radius = 1.0f;
    float effectTime = 0.1f;
    float darkTime = 1.0f;
    float cleanTime = 1.0f;
    bool canTrigger = true;
    std::vector<Engine::Ref<Engine::Collider>> colliders;

    CORVID_RPC_CLASS(InkBottleArea, ItemObjectBase)

private:
    void Init();
    bool inited = false;
};

} // namespace Wobbly
