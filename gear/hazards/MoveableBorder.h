#pragma once
// Borders: floors and walls that travel along a looping waypoint path and carry what stands on them.
// The server's mover runs freely and names each finished segment in one call; a client's mover waits
// at the end of every segment for that call, so all peers step through the path together. The
// server's start position travels in the packed state and every peer restarts from it at game start.
//
// Riders (the own player on its client, bots on the server) are parented under the physics root while
// in control; a rider whose stays stop for two physics steps is released as if it had left.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "gear/core/MoveBehaviour.h"
#include "gear/core/RotateBehaviour.h"
#include "gear/core/_CorvidGearBase.h"
#include "gear/hazards/HazardLog.h"
#include "match/common/GameEventAdapter.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Wobbly
{

// One path point; the mover interprets `position` as its waypoints' targets.
struct BorderWayPoint
{
    Engine::Vector3 position;
    Engine::Ease ease = Engine::Ease::Unset;
    float stayTime = 0.0f;
    float moveDuration = 0.0f;

    void Fields(Engine::FieldVisitor& f);
};

// What every border shares: the path, the mover, the synchronised origin and the lockstep.
class BorderBase : public _CorvidGearBase
{
public:
    using WayPoint = BorderWayPoint;

    bool IsReadyToTrigger(float) override { return true; }
    bool IsWaiting(float min, float max) override;
    void ResetGear() override;
    void Fields(Engine::FieldVisitor& f);

    MoveBehaviour* Mover() const { return moveBehaviour.Get(); }

    std::vector<WayPoint> wayPointList; // level data
    float startDelay = 0.0f;            // level data
    bool isStaying = false;
    float totalDistance = 0.0f;
    float movePercentage = 0.0f;
    // The server's root position at set-up (synchronised); not finite until it is known.
    Engine::Vector3 originPos{kUnknown, kUnknown, kUnknown};
    Engine::Ref<MoveBehaviour> moveBehaviour;

    static constexpr float kUnknown = __builtin_nanf("");

protected:
    // Finds (or, with `addWhenMissing`, adds) the mover and hands it a copy of the path; false
    // without a mover.
    bool SetUpMover(bool addWhenMissing, bool loop, float delay);
    // Server: the origin, the server flag and the end-of-segment subscription.
    void SetUpServer();
    // The clients' side: waiting mover, presentation under the physics root.
    void SetUpClient();
    // Server, at the end of every segment.
    virtual void SyncBorderPos(int32_t preIndex);
    // The mover raised the end of a segment (every peer).
    virtual void OnSegmentEnd(int32_t) {}
    void StartMover();

    void OnDestroyed() override;

    uint64_t endSubscription = 0;
    bool endSubscribed = false;
};

class MoveableBorder : public BorderBase
{
public:
    enum class PhysicType : int32_t
    {
        Normal = 0,
        Better = 1,
        HighSpeed = 2,
    };

    // Moves the record's character by the root's displacement since the record's `preGearPos`.
    void AddMovementToChar(PlayerInfo& record, float deltaTime) override;
    void InitGearServer() override;
    void InitGearClient() override;
    void SelfStay(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void OtherEnter(Engine::SceneObject& object) override;
    void OtherExit(Engine::SceneObject& object) override;
    void OnPhysicsStep() override;

    void initBehaviour();
    void RpcSyncStatusClient(int32_t preIndex);
    void Fields(Engine::FieldVisitor& f);

    // A rider's last stay, in this gear's physics steps.
    struct StayWatch
    {
        Engine::Ref<Engine::SceneObject> character;
        int64_t lastStayStep = 0;
    };

    bool avoidStandOnTrigger = false; // level data
    Engine::Vector3 curMoveVelocity;
    std::map<int32_t, Engine::Vector3> movePYPos;
    std::map<int32_t, StayWatch> avoidTriggerExitBug;
    std::map<int32_t, Engine::Vector3> characterScale;
    PhysicType physicTypeSelect = PhysicType::Normal; // level data
    std::vector<Engine::Ref<Engine::SceneObject>> bananaPeels;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(MoveableBorder, _CorvidGearBase, CORVID_RPC(RpcSyncStatusClient))

protected:
    void SyncBorderPos(int32_t preIndex) override;

private:
    int64_t physicsStep = 0;
};

// A border for statues that ride conveyor belts: no parenting, a full nudge, and the segment's
// velocity kept for the belt.
class MoveableBorderForStatue : public BorderBase
{
public:
    void InitGearServer() override;
    void InitGearClient() override;
    void SelfStay(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void OtherEnter(Engine::SceneObject& object) override;
    void OtherExit(Engine::SceneObject& object) override;

    void UpdateMoveVelocity(int32_t preIndex);
    void RpcSyncStatus(int32_t preIndex);
    void RpcSyncStatusClient(int32_t preIndex);
    // The statue goes 12 s later; its path is cleared when it goes.
    void Destroy();
    void Fields(Engine::FieldVisitor& f);

    bool avoidStandOnTrigger = false; // level data
    Engine::Vector3 curMoveVelocity;
    std::map<int32_t, Engine::Vector3> movePYPos;
    bool isLoop = false; // level data
    std::vector<Engine::Ref<Engine::SceneObject>> bananaPeels;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(MoveableBorderForStatue, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcSyncStatus),
                     CORVID_RPC(RpcSyncStatusClient))

protected:
    void SyncBorderPos(int32_t preIndex) override;
    void OnSegmentEnd(int32_t preIndex) override { UpdateMoveVelocity(preIndex); }
    void OnDestroyed() override;
    // The class name its log lines carry.
    virtual const char* LogType() const { return "MoveableBorderForStatue"; }
    // Shared with the train.
    void StatueStay(Engine::SceneObject& characterObject);
    void StatueExit(Engine::SceneObject& characterObject);
};

// A bare mover: the clients go on at every call without an index check.
class MoveableBorderPlain : public BorderBase
{
public:
    void InitGearServer() override;
    void InitGearClient() override;
    void RpcSyncStatus();

    CORVID_RPC_CLASS(MoveableBorderPlain, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcSyncStatus))

protected:
    void SyncBorderPos(int32_t preIndex) override;
};

// Rider parenting only; what moves it is another gear's mover.
class _MoveableBorder : public _CorvidGearBase
{
public:
    void InitGearClient() override;
    bool IsReadyToTrigger(float) override { return true; }
    bool IsWaiting(float min, float max) override;
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<MoveBehaviour> _moveBehaviour; // level data
    float totalDistance = 0.0f;
    float movePercentage = 0.0f;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(_MoveableBorder, _CorvidGearBase)
};

// A train: the statue border's riders, a rotation mover, and a path that starts with the game.
class TrainMove : public MoveableBorderForStatue
{
public:
    void InitGearServer() override;
    void InitGearClient() override;
    void HandleGameStart();
    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<RotateBehaviour> rotateBehaviour; // level data

    CORVID_RPC_CLASS(TrainMove, MoveableBorderForStatue)

protected:
    void OnDestroyed() override;
    const char* LogType() const override { return "TrainMove"; }

private:
    uint64_t gameStartSubscription = 0;
    bool subscribedServer = false;
    bool subscribedClient = false;
};

} // namespace Wobbly
