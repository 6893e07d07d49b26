#pragma once
// The bomb: its transmitter aims yaw and pitch on the owner's phone and throws after `delayTime`; the
// bomb flies a scripted curve (u = 2.5τ − τ², overshooting the last point to 1.5), goes over to
// physics at its first solid contact or at `flyTime`, and at the end of its life leaves a blast area.
//
// The blast area (also released by cannon shells) wakes its colliders `startDelay` after its start
// and launches every character it reaches outwards and upwards, the thrower included. Each character
// is launched once per area; the server decides the hit (ItemObjectBase), applies it to what it
// simulates and tells a human victim's peer.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "gear/hazards/ExplosionLinks.h"
#include "items/ItemObjectBase.h"
#include "items/ItemTransmitterBase.h"

#include <string>
#include <vector>

namespace Engine
{
class Animator;
class Collider;
} // namespace Engine

namespace Wobbly
{

class BombTransmitter : public ItemTransmitterBase
{
public:
    static constexpr const char* kGenerateBomb = "GenerateBomb";

    void OnUsed() override;
    float GetItemAngle(float ratio) override;
    void ShowItemController(AdvancedWalkerController& owner) override;
    // Server: the throw.
    void GenerateBomb();

    void Fields(Engine::FieldVisitor& f);

    std::string bombTemplate;
    float MinAngle = 0.0f;
    float MaxAngle = 0.0f;
    float delayTime = 0.0f;

    CORVID_RPC_CLASS(BombTransmitter, ItemBase)
};

class Bomb : public ItemObjectBase
{
public:
    // Physics steps between the server's drop and its re-sync to the phones.
    static constexpr int kSyncSteps = 2;

    Bomb();

    void OnCreated() override;
    void OnActivated() override;
    void InitGearServer() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    void OtherEnter(Engine::SceneObject& object) override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    bool IsHitTarget(PlayerBase& victim) override;

    // Still on the scripted curve (the body does not use gravity).
    bool InScriptedFlight() const;
    // The spin animation off, the body dynamic under gravity, the trigger colliders solid.
    void UsePhysics();
    void RpcSetCollision(Engine::Vector3 position, Engine::Vector3 velocity, Engine::Vector3 angularVelocity);
    void RpcSetCollisionClient(Engine::Vector3 position, Engine::Vector3 velocity,
                               Engine::Vector3 angularVelocity);
    bool Exploded() const { return exploded; }

    void Fields(Engine::FieldVisitor& f);

    float flyTime = 1.0f;
    std::string BoomAreaTemplate;
    Engine::Vector3 orig;
    Engine::Ref<Engine::Animator> anim;

    CORVID_RPC_CLASS(Bomb, ItemObjectBase, CORVID_RPC(RpcSetCollisionClient))

private:
    void Step(float deltaTime);
    void Explode();
    void DropWith(Engine::Vector3 localDelta);
    Engine::Routine SyncAfterSteps();
    Engine::Routine ApplySync(Engine::Vector3 position, Engine::Vector3 velocity, Engine::Vector3 angular);
    // The explosion sound plays once per bomb on each peer.
    bool exploded = false;
};

class BoomArea : public ItemObjectBase, public IBoomArea
{
public:
    BoomArea();

    // ---------------- IBoomArea ----------------
    float EffectTime() const override { return effectTime; }
    void SetStartDelay(float seconds) override { startDelay = seconds; }

    void InitGearServer() override;
    void InitGearClient() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    bool IsHitTarget(PlayerBase& victim) override;
    void ApplyHit(PlayerBase& victim, int32_t draw) override;
    void OnDestroyed() override;

    // The push of one character: its velocity cancelled, then 2 × (h·d̂ + VerticalForce·up).
    Engine::Vector3 PushOf(Engine::Vector3 characterPosition) const;
    // All peers (sent to All by the server): the colliders wake after the delay.
    void StartWaitToEffect(float delay);
    bool Effecting() const { return effecting; }
    // A releaser's `liveTime` of `startDelay` + `effectTime` keeps the area acting until it goes.
    bool ActsUntilRemoved() const;

    void Fields(Engine::FieldVisitor& f);

    float Radius = 1.0f;
    float HorizonForceMax = 0.0f;
    float HorizonForceMin = 0.0f;
    float VerticalForce = 0.0f;
    float startDelay = 0.0f;
    float effectTime = 0.1f;
    std::string boomEffectTemplate;
    float pr_tickTimer = 0.0f;
    std::vector<Engine::Ref<Engine::Collider>> colliders;

    CORVID_RPC_CLASS(BoomArea, ItemObjectBase, CORVID_RPC_SERVER_ONLY(StartWaitToEffect))

private:
    // Character bodies (layer 8) the wake-up looks for, and how many at most.
    static constexpr int32_t kCharacterMask = 1 << 8;
    static constexpr size_t kMaxInside = 64;
    void Init();
    void EnableColliders();
    void EnterCharactersInside();
    bool inited = false;
    bool effecting = false;
};

} // namespace Wobbly
