#pragma once
// Trap doors that tip open under the characters and close again. Trap_Rectangle swings along a
// two-step run of the rotation mover on its physics root, by itself (Timer) or one step per switch
// signal (Trigger); the server re-aligns its clients at every step end ("RpcInit") or names the step a
// switch started ("RpcMoveNext"). Trap_Ring turns at constant speeds on the server, frame by frame; its
// clients see the physics root through the level's transform synchronisation and copy it to the
// presentation root. Trap_Sector is a Trap_Rectangle that waits until the sector trap starts it.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/RotateBehaviour.h"
#include "gear/core/_CorvidGearBase.h"

#include <cstdint>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class Trap_Rectangle : public _CorvidGearBase
{
public:
    enum class DoorState : int32_t
    {
        Open = 0,
        Idle = 1,
        Close = 2,
    };
    enum class GearState : int32_t
    {
        UsingNetworkTransform = 0,
        NotUsingNetworkTransform = 1,
    };

    void InitGearServer() override;
    void InitGearClient() override;
    void ResetGear() override;
    bool IsWaiting(float min, float max) override;
    virtual void initScorMask();
    virtual void ChangeState(float deltaTime);

    // Server: a switch's step. otherState false swings to the open pose, true back to the original one.
    void MoveToNext(bool otherState);
    void SyncStatus(int32_t pointIndex);
    DoorState GetDoorState() const { return doorState; }
    void SetRotation(float eulerX);
    float GetRotation() const { return curAngleX; }
    Engine::Vector3 GetRotationVector(float angle) const;

    // Clients.
    void RpcInit(Engine::Quaternion rotation);
    void RpcMoveNext(int32_t index);

    void Fields(Engine::FieldVisitor& f);

    RotateBehaviour::TriggerMode mode = RotateBehaviour::TriggerMode::Timer;
    bool isLoop = true;
    float startDelay = 0.0f;
    float doorStayOpenDuration = 2.0f;
    float doorStayCloseDuration = 2.0f;
    float doorMaxAngle = 90.0f;
    float doorOpenTime = 1.0f;
    float doorCloseTime = 1.0f;
    bool useZAxisForRotation = false;
    bool inverseRotateDirection = false;
    float doorMinAngle = 0.0f;
    float startTime = 0.0f;
    float openTime = 0.0f;
    float closeTime = 0.0f;
    float doorOpenSpeed = 0.0f;
    float doorCloseSpeed = 0.0f;
    float curAngleX = 0.0f;
    bool isOpen = true;
    Engine::Ref<RotateBehaviour> rotateBehaviour;
    Engine::Quaternion originRotation = Engine::Quaternion::Identity(); // synchronised
    DoorState doorState = DoorState::Idle;
    GearState gearState = GearState::NotUsingNetworkTransform;
    Engine::Quaternion maxRotation = Engine::Quaternion::Identity();
    bool originalState = true;

    CORVID_RPC_CLASS(Trap_Rectangle, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcInit),
                     CORVID_RPC_SERVER_ONLY(RpcMoveNext))

protected:
    // The two-step swing on the physics root's rotation mover; false without one.
    bool InitInformation();
    void InitBehaviour(bool onServer);
    bool OnRemotePeer() const { return !isServer(); }

private:
    bool subscribed = false;
};

class Trap_Sector : public Trap_Rectangle
{
public:
    void ChangeState(float) override {}
    void initScorMask() override;
    void ResetGear() override {}
    // Back to the origin, the rotation mover enabled and started (server, and clients on the call).
    void StartGear();
    void RpcStartGear();

    CORVID_RPC_CLASS(Trap_Sector, Trap_Rectangle, CORVID_RPC_SERVER_ONLY(RpcStartGear))
};

class Trap_Ring : public CorvidGearBase
{
public:
    using DoorState = Trap_Rectangle::DoorState;

    void InitGearServer() override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    bool IsWaiting(float, float) override { return isOpen; }
    virtual void ChangeState(float deltaTime);

    DoorState GetDoorState() const { return doorState; }
    void SetDoorState(DoorState state) { doorState = state; }
    void OpenTheDoor(float deltaTime);
    void CloseTheDoor(float deltaTime);
    void SetRotation(float eulerX);
    float GetRotation() const { return curAngleX; }
    // Clients: the opening's sound.
    void RpcOpenDoorSound();

    void Fields(Engine::FieldVisitor& f);

    float startDelay = 0.0f;
    float doorStayOpenDuration = 2.0f;
    float doorStayCloseDuration = 2.0f;
    float doorMaxAngle = 90.0f;
    float doorOpenTime = 1.0f;
    float doorCloseTime = 1.0f;
    bool useZAxisForRotation = false;
    bool inverseRotateDirection = false;
    float doorMinAngle = 0.0f;
    float startTime = 0.0f;
    float openTime = 0.0f;
    float closeTime = 0.0f;
    bool isOpen = false;
    float doorOpenSpeed = 0.0f;
    float doorCloseSpeed = 0.0f;
    float curAngleX = 0.0f;
    DoorState doorState = DoorState::Idle;

    CORVID_RPC_CLASS(Trap_Ring, CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcOpenDoorSound))

private:
    // The opening's sound went out (once per opening).
    bool openingSounded = false;
};

// The ring arithmetic both kinds share: turns `root` so that its angle about the door's axis is `angle`.
void SetTrapAngle(Engine::Transform& root, bool useZAxisForRotation, float angle);

} // namespace Wobbly
