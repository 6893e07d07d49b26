#pragma once
// Small moving level furniture: a platform the server moves between waypoints at constant speed, a
// wall that slides (or rises, when broken) once told to, a group that shows its children in turn,
// and the timing shell of a stone pusher.
#include "engine/animation/SignalReceiver.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/_CorvidGearBase.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Wobbly
{

// Moved on the server only; the level gives its object a transform view for the phones.
class MovingPlatform : public CorvidGearBase
{
public:
    struct WayPoint
    {
        Engine::Vector3 position;
        float stayTime = 0.0f;
        void Fields(Engine::FieldVisitor& f);
    };

    void InitGearServer() override;
    bool IsReadyToTrigger(float) override { return false; }
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateWaypoint();
    void Fields(Engine::FieldVisitor& f);

    float movementSpeed = 10.0f; // level data
    float startDelay = 0.0f;     // level data
    // The platform keeps moving while this counts up after each arrival.
    float waitTime = 1.0f; // level data
    bool isWaiting = false;
    float tickTime = 0.0f;
    std::vector<WayPoint> wayPointList; // level data
    int32_t currentWaypointIndex = 0;
    bool isStarted = false;

    CORVID_RPC_CLASS(MovingPlatform, CorvidGearBase)
};

// Level events start it: a volume's or an animation's "Move".
class MoveWall : public CorvidGearBase, public Engine::SignalReceiver
{
public:
    void OnStartServer() override;
    void OnStartClient() override;
    // Replaces the base's per-frame step.
    void OnFrame() override;
    void OnDestroyed() override;
    void StartMove() {}
    void Move();
    bool OnSignal(std::string_view signalName) override;
    void Fields(Engine::FieldVisitor& f);

    float TickTime = 3.0f;
    float MoveSpeed = 2.0f; // level data
    bool _startMove = false;
    bool Broken = false; // level data

    CORVID_RPC_CLASS(MoveWall, CorvidGearBase)

private:
    uint64_t subscription = 0;
    int subscribed = 0; // 1 server event, 2 client event
};

// Plain, on every peer by itself.
class Swap : public Engine::Component
{
public:
    void OnBegin() override;
    void Fields(Engine::FieldVisitor& f);

    float swapTime = 0.0f; // level data
    int32_t current = 0;

private:
    Engine::Routine DoSwap();
};

class PushStone : public _CorvidGearBase
{
public:
    struct StoneRatio
    {
        Engine::Ref<Engine::SceneObject> stone;
        float ratio = 0.0f;
        void Fields(Engine::FieldVisitor& f);
    };
    struct TimeDistance
    {
        float time = 0.0f;
        float distance = 0.0f;
        void Fields(Engine::FieldVisitor& f);
    };

    void InitGearServer() override;
    void Init();
    int32_t GetPoolIndex();
    void DoRound(float, int32_t) {}
    void OnDestroyed() override;
    void Fields(Engine::FieldVisitor& f);

    std::vector<StoneRatio> stonePool; // level data
    std::vector<TimeDistance> rounds;  // level data
    float pushDelay = 2.0f;            // level data
    float pushSpeed = 3.0f;            // level data

    CORVID_RPC_CLASS(PushStone, _CorvidGearBase)

private:
    Engine::Routine WaitToRound();
    uint64_t subscription = 0;
    bool subscribed = false;
};

} // namespace Wobbly
