#pragma once
// Door leaves and the timed pairs that drive them on the battle server. A leaf moves by steps, one per
// frame, and records at the end whether it now counts as open; a new move replaces the running one so
// the leaf always ends on the target of the move asked last. The pairs run only on the server; the
// level gives the leaves a transform synchronisation so that clients see them.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class Door : public Engine::Component
{
public:
    // `distance` along `direction` (the leaf's own axes), `speed` per frame.
    void Move(Engine::Vector3 direction, float speed, float distance, bool open);
    // The same with the direction normalised and `speed` per second.
    void MoveSmooth(Engine::Vector3 direction, float speed, float distance, bool open);
    bool IsMoving() const { return moveRoutine.IsRunning(); }

    void Fields(Engine::FieldVisitor& f);

    bool isOpen = false;
    float remainDistance = 0.0f;

private:
    Engine::Routine Steps(Engine::Vector3 direction, float speed, float distance, bool open, bool perSecond);

    Engine::RoutineHandle moveRoutine;
};

// A pair of leaves that part sideways: the left one along its local left axis, the right one along its
// local right axis.
class DoorPair : public CorvidGearBase
{
public:
    void InitGearServer() override;
    bool IsReadyToTrigger(float deltaTime) override;

    void OpenLeaves();
    void CloseLeaves();
    bool BothOpen() const;
    bool NoneOpen() const;

    void PairFields(Engine::FieldVisitor& f);

    float firstOpenDelay = 0.0f;
    float switchSpeed = 0.0f;
    float moveDistance = 3.0f;
    Engine::Ref<Door> leftDoor;
    Engine::Ref<Door> rightDoor;
    bool isActive = false;
    float startDelayTick = 0.0f;

    CORVID_RPC_CLASS(DoorPair, CorvidGearBase)

protected:
    // Counts the start delay; starts `routine` once when it has elapsed.
    void CountStart(float elapsed);
    virtual Engine::Routine Cycle() = 0;
};

class RythmedDoor : public DoorPair
{
public:
    void UpdateGearOrientation(float deltaTime) override;
    void Fields(Engine::FieldVisitor& f);

    float openDuration = 0.0f;
    float closeDuration = 0.0f;

    CORVID_RPC_CLASS(RythmedDoor, DoorPair)

protected:
    Engine::Routine Cycle() override;
};

class RandomDoor : public DoorPair
{
public:
    void UpdateGearOrientation(float deltaTime) override;
    bool GetRandomBool() const;
    void Fields(Engine::FieldVisitor& f);

    float randomCycle = 1.0f;
    float switchProbability = 0.7f;

    CORVID_RPC_CLASS(RandomDoor, DoorPair)

protected:
    Engine::Routine Cycle() override;
};

} // namespace Wobbly
