#pragma once
// A swing gate that opens away from the character that arms it, swings `doorOpenNumber` times and then
// waits to be armed again. Only the server's copy swings: it turns the physics root, whose pose reaches
// clients through the network transform the level puts on it; clients copy that pose to the look.
#include "engine/tween/Tween.h"
#include "gear/core/CorvidGearBase.h"

namespace Wobbly
{

class Gate_TwoWay : public CorvidGearBase
{
public:
    enum class DoorState : int32_t
    {
        Open = 0,
        Idle = 1,
        Close = 2,
    };
    static constexpr float kPoseTweenTime = 2.0f;

    void InitGearServer() override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    bool IsWaiting(float min, float max) override;
    bool IsReadyToTrigger(float deltaTime) override;
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void OnDestroyed() override;
    virtual void ChangeState(float deltaTime);

    DoorState GetDoorState() const { return doorState; }
    void SetDoorState(DoorState value) { doorState = value; }
    void OpenTheDoor(float deltaTime);
    void CloseTheDoor(float deltaTime);
    void SetRotation(float d);
    float GetRotation() const { return curAngleX; }
    bool InverseRotateDirection() const { return isRight != isForwardTrigger; }

    void Fields(Engine::FieldVisitor& f);

    float startDelay = 0.0f;
    float doorStayOpenDuration = 2.0f;
    float doorStayCloseDuration = 2.0f;
    float doorMaxAngle = 90.0f;
    float doorAngleLimit = 90.0f;
    float doorOpenTime = 1.0f;
    float doorCloseTime = 1.0f;
    bool useZAxisForRotation = false;
    bool isRight = false;
    bool isForwardTrigger = false;
    int32_t doorOpenNumber = 0;
    int32_t alreadyDoorOpenNumber = 0;
    float doorMinAngle = 0.0f;
    float startTime = 0.0f;
    float openTime = 0.0f;
    float closeTime = 0.0f;
    bool isOpen = false;
    float doorOpenSpeed = 0.0f;
    float doorCloseSpeed = 0.0f;
    float curAngleX = 0.0f;
    bool trigger = false;
    Engine::Tween tween;
    DoorState doorState = DoorState::Idle;

    CORVID_RPC_CLASS(Gate_TwoWay, CorvidGearBase)
};

} // namespace Wobbly
