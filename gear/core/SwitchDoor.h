#pragma once
// Doors that open and close on a fixed timetable by handing a two-waypoint loop to a mover on their
// physics root: sliding (SwitchDoor, SwitchDoorFastOriginal), flattening (SwitchDoorByScale) or turning
// (RotatingSwitchDoor). The server's mover chains its segments and reports each finished one; clients'
// movers wait for that report, so every peer runs the same segment. The game-start reset puts every
// door back and restarts its timetable. A client reset before the server's origin arrived keeps the
// placed pose.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "gear/core/MoveBehaviour.h"
#include "gear/core/RotateBehaviour.h"
#include "gear/core/ScaleBehaviour.h"
#include "gear/core/TransformStruct.h"
#include "gear/core/_CorvidGearBase.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Transform;
} // namespace Engine

namespace Wobbly
{

// Makes its object's local scale follow the weighted local scales of its sources (every frame, late).
class ScaleConstraint : public Engine::Component
{
public:
    struct Source
    {
        Engine::Ref<Engine::Transform> sourceTransform;
        float weight = 1.0f;
    };
    void AddSource(Engine::Transform& source, float weight);
    void OnLateFrame() override;

    std::vector<Source> sources;
    bool constraintActive = false;
    float weight = 1.0f;
};

class SwitchDoorNav : public Engine::Component
{
};

class SwitchDoor : public _CorvidGearBase
{
public:
    enum class SwitchDoorType : int32_t
    {
        Downward = 0,
        Upward = 1,
    };
    enum class CurrentDoorState : int32_t
    {
        Open = 0,
        Close = 1,
    };
    enum class Status : int32_t
    {
        BeforeStart = 0,
        Opening = 1,
        Open = 2,
        Closing = 3,
        Closed = 4,
    };
    static constexpr float kHoldDelay = 3000.0f;

    void InitGearServer() override;
    void InitGearClient() override;
    void ResetGear() override;
    bool IsWaiting(float min, float max) override;
    bool IsReadyToTrigger(float) override { return true; }
    void OnDestroyed() override;

    float Direction() const { return doorType == SwitchDoorType::Upward ? 1.0f : -1.0f; }
    virtual void CalculatePos();
    bool initBehaviour();
    void SyncBorderPos(int32_t preIndex);
    // Logs "<kind>: <name> opened" when the finished segment ended at the open end.
    void LogSegmentEnd(const char* kind, int32_t index);
    void RpcSyncStatusCompressed(uint8_t index);
    void RpcSyncStatus(int32_t index);

    MoveBehaviour* Mover() const { return moveBehaviour.Get(); }

    void Fields(Engine::FieldVisitor& f);

    SwitchDoorType doorType = SwitchDoorType::Downward;
    CurrentDoorState doorState = CurrentDoorState::Open;
    float offset = 0.0f;
    float startDelay = 0.0f;
    float openingTime = 0.0f;
    float closingTime = 0.0f;
    float openStayTime = 0.0f;
    float closeStayTime = 0.0f;
    bool onlyGaming = false;
    bool onlyTrigger = false;
    Engine::Ref<MoveBehaviour> moveBehaviour;
    Engine::Vector3 originPos; // synchronised
    Engine::Vector3 openPos;
    Engine::Vector3 closePos;
    float totalDistance = 0.0f;
    Engine::Ref<Engine::Transform> squzzeArea;
    float squzzePower = 0.0f;
    Status status = Status::BeforeStart;
    float movePercentage = 0.0f;

    CORVID_RPC_CLASS(SwitchDoor, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcSyncStatusCompressed),
                     CORVID_RPC_SERVER_ONLY(RpcSyncStatus))

protected:
    // The end of the physics root's segment the peer reported (clients).
    void FollowSegment(int32_t index);
    void PutBack();
    // The mover's two waypoints in the door's order.
    std::vector<TransformStruct> WayPoints() const;
    virtual bool CloseFirst() const { return true; }

    uint64_t endListener = 0;
    bool listening = false;
};

class SwitchDoorFastOriginal : public SwitchDoor
{
public:
    void InitGearServer() override;
    void InitGearClient() override;
    void ResetGear() override;
    void SelfStay(Engine::SceneObject& characterObject) override;
    void AddForceToChar(PlayerInfo& record, float deltaTime) override;

    void CalculatePos() override;
    void initBehaviour(bool isOnServer);
    void UpdateBehaviour();
    void RpcSyncPos(int32_t index);
    // The squeeze push's direction for a character at `position`.
    Engine::Vector3 PushDirection(Engine::Vector3 position) const;

    void Fields(Engine::FieldVisitor& f);

    bool GearMoveOnlyAfterGameStart = false;
    float interval = 0.0f;
    float movingDeltaTime = 0.0f;
    float stayDeltaTime = 0.0f;
    float maxSpeed = 0.0f;
    float minStayTime = 0.0f;
    float timer = 0.0f;
    TransformStruct closePosition;
    TransformStruct openPosition;

    CORVID_RPC_CLASS(SwitchDoorFastOriginal, SwitchDoor, CORVID_RPC_SERVER_ONLY(RpcSyncPos))

protected:
    bool CloseFirst() const override { return doorType == SwitchDoorType::Upward; }

private:
    Engine::Routine SimulateUpdate();
    Engine::RoutineHandle speedUpRoutine;
};

class SwitchDoorByScale : public _CorvidGearBase
{
public:
    void InitGearServer() override;
    void InitGearClient() override;
    void ResetGear() override;
    void OnDestroyed() override;
    bool IsReadyToTrigger(float) override { return true; }

    void RpcSyncStatus(int32_t index);
    Engine::Vector3 StartScale() const;

    void Fields(Engine::FieldVisitor& f);

    SwitchDoor::CurrentDoorState DoorState = SwitchDoor::CurrentDoorState::Open;
    float startDelay = 0.0f;
    float openingTime = 0.0f;
    float closingTime = 0.0f;
    float openStayTime = 0.0f;
    float closeStayTime = 0.0f;
    bool onlyGaming = false;
    bool onlyTrigger = false;
    Engine::Ref<ScaleBehaviour> scaleBehaviour;
    Engine::Vector3 maxScale = Engine::Vector3::One();
    Engine::Vector3 originPos; // synchronised

    CORVID_RPC_CLASS(SwitchDoorByScale, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcSyncStatus))

private:
    bool SetUp(bool onServer);
    uint64_t endListener = 0;
    bool listening = false;
};

class RotatingSwitchDoor : public _CorvidGearBase
{
public:
    void InitGearServer() override;
    void InitGearClient() override;
    void ResetGear() override;
    bool IsReadyToTrigger(float) override { return true; }

    void Fields(Engine::FieldVisitor& f);

    float angle = 0.0f;
    bool reverse = false;
    Engine::Ease ease = Engine::Ease::Linear;
    float interval = 0.0f;
    float duration = 0.0f;
    Engine::Ref<RotateBehaviour> rotateBehaviour;
    Engine::Quaternion originRotation = Engine::Quaternion::Identity(); // synchronised

    CORVID_RPC_CLASS(RotatingSwitchDoor, _CorvidGearBase)

private:
    void SetUp();
    bool listening = false;
};

} // namespace Wobbly
