#pragma once
// Level gear that turns: sweeping arms, rolling wheels, spinning plates that carry their riders, a
// ring of plates turning in steps and a cross pushed around by hand. The mover-driven ones turn their
// physics root in one looping step of a fixed angle; the server names each finished step with the
// root's rotation, and the clients snap to it before they start the next one.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/RotateBehaviour.h"
#include "gear/core/_CorvidGearBase.h"
#include "gear/hazards/HazardLog.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
class Material;
class Rigidbody;
} // namespace Engine

namespace Wobbly
{

// Whether a bot's wandering is locked while it rides a plate.
void LockBotWandering(Engine::SceneObject& character, bool locked);

// The fields and mover set-up the mover-driven rotators share.
class RotatorGear : public _CorvidGearBase
{
public:
    void InitGearServer() override;
    void InitGearClient() override;
    void ResetGear() override;
    void Fields(Engine::FieldVisitor& f);

    // The mover's one looping step; false (the gear stays still) without a mover on the root.
    bool initBehaviour(bool isOnServer);
    // Server, at the end of every step: the root's rotation to the clients.
    void SyncStatus(int32_t pointIndex);
    // A received rotation: the root snaps to it and the mover starts its next step.
    void ApplyRotation(Engine::Quaternion rotation);
    // Received rotations refused as unusable (not finite or not of unit length).
    int refusedRotations = 0;

    float angle = 0.0f;                                       // level data, degrees
    bool reverse = false;                                     // level data
    float interval = 0.0f;                                    // level data
    float startDelay = 0.0f;                                  // level data
    std::vector<Engine::Ref<Engine::SceneObject>> childGears; // level data
    float duration = 0.0f;                                    // level data
    Engine::Ease ease = Engine::Ease::Linear;                 // level data
    Engine::Ref<RotateBehaviour> rotateBehaviour;
    Engine::Quaternion originRotation = Engine::Quaternion::Identity(); // synchronised

protected:
    virtual float MoverStartDelay() const { return startDelay; }
    virtual Engine::Vector3 StepOffset() const;
    virtual void Configure(RotateBehaviour&) {}
    // Plates listen to the step's start and end as well.
    virtual void Subscribe(RotateBehaviour&) {}
    virtual const char* SyncCallName() const { return "RpcSyncStatus"; }
    void OnDestroyed() override;

    bool serverSubscribed = false;
    uint64_t endSubscription = 0;
};

class RotationPointer : public RotatorGear
{
public:
    bool IsReadyToTrigger(float) override { return true; }
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfStay(Engine::SceneObject& characterObject) override;
    void RpcSyncStatus(Engine::Quaternion rotation);
    void Fields(Engine::FieldVisitor& f);

    float ForcePower = 0.0f;
    bool useBetterPhysic = false; // level data

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(RotationPointer, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcSyncStatus))

protected:
    void Configure(RotateBehaviour& mover) override { mover.useBetterPhysic = useBetterPhysic; }
};

class ScrollWheel : public RotatorGear
{
public:
    enum class _rotateAxi : int32_t
    {
        X = 0,
        Z = 1,
    };

    void ResetGear() override;
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfStay(Engine::SceneObject& characterObject) override;
    void RotateBehaviour_onEndRotate(int32_t pointIndex) { SyncStatus(pointIndex); }
    void RpcSyncRotation(Engine::Quaternion rotation);
    void Fields(Engine::FieldVisitor& f);

    bool readyRoll = true;                // level data
    _rotateAxi rotateAxi = _rotateAxi::X; // level data

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(ScrollWheel, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcSyncRotation))

protected:
    float MoverStartDelay() const override;
    Engine::Vector3 StepOffset() const override;
    const char* SyncCallName() const override { return "RpcSyncRotation"; }
};

class SpinningWheelArea : public RotatorGear
{
public:
    void InitGearServer() override;
    void InitGearClient() override;
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfStay(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void OtherEnter(Engine::SceneObject& object) override;
    void OtherExit(Engine::SceneObject& object) override;
    void RpcSyncStatus(Engine::Quaternion rotation);
    void EnableTrigger(int32_t) { canTrigger = true; }
    void DisableTrigger(int32_t) { canTrigger = false; }
    void Fields(Engine::FieldVisitor& f);

    // The plate's speed at the rider's horizontal offset from the centre (no vertical part).
    Engine::Vector3 CarryVelocity(Engine::Vector3 riderPosition) const;

    Engine::Ref<Engine::SceneObject> Plate;           // level data
    bool useXForFlip = false;                         // level data
    Engine::Ref<Engine::SceneObject> radiusTransform; // level data
    float rotateRadius = 0.0f;                        // level data
    bool canTrigger = true;                           // level data
    std::vector<Engine::Ref<Engine::SceneObject>> bananaPeels;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(SpinningWheelArea, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcSyncStatus))

protected:
    void Subscribe(RotateBehaviour& mover) override;
    virtual bool DisableBetweenSteps() const { return interval > 0.0f; }
    // The class name its log lines carry.
    virtual const char* LogType() const { return "SpinningWheelArea"; }
    void ComputeRadius();

private:
    bool plateSubscribed = false;
    bool flipped = false;
};

class SpinningWheelAreaForMutipleTrigger : public SpinningWheelArea
{
public:
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void TriggerStay(Engine::Collider& collider) override;
    void Fields(Engine::FieldVisitor& f);

    std::shared_ptr<Engine::Material> positive;
    std::shared_ptr<Engine::Material> negative;

    CORVID_RPC_CLASS(SpinningWheelAreaForMutipleTrigger, SpinningWheelArea)

protected:
    bool DisableBetweenSteps() const override { return true; }
    const char* LogType() const override { return "SpinningWheelAreaForMutipleTrigger"; }
};

// Turns its child plates and itself in steps with its own tweens on the server; the level gives
// each turning root a transform view for the phones.
class SpinningWheelRing : public CorvidGearBase
{
public:
    void AddMovementToChar(PlayerInfo& record, float deltaTime) override;
    void InitGearServer() override;
    void InitGearClient() override;
    bool IsReadyToTrigger(float) override { return true; }
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void Move(Engine::SceneObject* target);
    void OnDestroyed() override;
    void Fields(Engine::FieldVisitor& f);

    float angle = 0.0f;                                       // level data
    float interval = 0.0f;                                    // level data
    float startDelay = 0.0f;                                  // level data
    std::vector<Engine::Ref<Engine::SceneObject>> childGears; // level data
    float duration = 0.0f;                                    // level data
    Engine::Ease ease = Engine::Ease::Linear;                 // level data
    float intervalTick = 0.0f;
    float delayTick = 0.0f;
    Engine::Ref<Engine::SceneObject> Plate; // level data
    std::shared_ptr<Engine::Material> positive;
    std::shared_ptr<Engine::Material> negative;
    std::vector<Engine::Tween> tweens;
    int32_t _index = 0;
    bool isFirstime = false;   // level data
    float rotatedAngle = 0.0f; // level data

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(SpinningWheelRing, CorvidGearBase)
};

// A physical cross on the server (a hinge turns it when characters push), mirrored by angle on the
// phones.
class _SpinningCrossManual : public _CorvidGearBase
{
public:
    void InitGearServer() override;
    void InitGearClient() override;
    void OnFrame() override;
    void Fields(Engine::FieldVisitor& f);

    Engine::Vector3 rotateAngle;          // synchronised, Euler angles
    Engine::Ref<Engine::Rigidbody> rigid; // level data

    CORVID_RPC_CLASS(_SpinningCrossManual, _CorvidGearBase)

private:
    bool recording = false;
    bool mirroring = false;
    // The server's yaw turned since the last logged quarter turn, and the yaw of the last frame.
    float turned = 0.0f;
    float lastYaw = 0.0f;
    bool haveYaw = false;
};

// Parents riders to its physics root; shows its children only after network start.
class _SpinningWheelArea : public _CorvidGearBase
{
public:
    void OnStartInit() override;
    void InitGearServer() override;
    void InitGearClient() override;
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void Fields(Engine::FieldVisitor& f);

    std::vector<Engine::Ref<Engine::SceneObject>> childs; // level data

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(_SpinningWheelArea, _CorvidGearBase)

private:
    void ShowChildren(bool show);
};

} // namespace Wobbly
