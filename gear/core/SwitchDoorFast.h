#pragma once
// Fast switch gates: a row of panels that shrink and clip out of sight while opening and grow back
// while closing, on a timer that speeds up during the level. The server runs the cycle and announces
// each change ("RpcInit" with the state before it); every peer animates the change itself. The start
// border changes once, after its start delay, and switches itself off. ModifySwitchDoor merges several
// gates into one (authoring).
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/_CorvidGearBase.h"

#include <vector>

namespace Engine
{
class FieldVisitor;
class Renderer;
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class SquzzeArea;

// One speed-up step of the gates' timings: the opening and closing times shrink to `maxSpeed`, the stay
// times to `minStayTime`, one step per `interval`.
enum class SpeedUpStep
{
    Waiting,
    Changed,
    Finished,
};
template <class T> SpeedUpStep StepSpeedUp(T& gate, float deltaTime)
{
    gate.timer -= deltaTime;
    if (gate.timer > 0.0f)
        return SpeedUpStep::Waiting;
    if (gate.openingTime >= gate.maxSpeed && gate.openStayTime > gate.minStayTime)
    {
        gate.openingTime -= gate.movingDeltaTime;
        gate.closingTime -= gate.movingDeltaTime;
        gate.openStayTime -= gate.stayDeltaTime;
        gate.closeStayTime -= gate.stayDeltaTime;
        gate.timer = gate.interval;
        return SpeedUpStep::Changed;
    }
    if (gate.openingTime < gate.maxSpeed && gate.openStayTime > gate.minStayTime)
    {
        gate.openingTime = gate.closingTime = gate.maxSpeed;
        gate.openStayTime -= gate.stayDeltaTime;
        gate.closeStayTime -= gate.stayDeltaTime;
        gate.timer = gate.interval;
        return SpeedUpStep::Changed;
    }
    if (gate.openStayTime <= gate.minStayTime)
    {
        gate.openStayTime = gate.closeStayTime = gate.minStayTime;
        return SpeedUpStep::Finished;
    }
    return SpeedUpStep::Waiting;
}

class SwitchDoorFast : public _CorvidGearBase
{
public:
    static constexpr const char* kClipProperty = "_Clip";
    static constexpr float kClipShown = -0.1f;
    static constexpr float kClipHidden = 1.0f;

    void InitGearServer() override;
    void InitGearClient() override;
    void ResetGear() override;
    bool IsWaiting(float min, float max) override;
    bool IsReadyToTrigger(float) override { return true; }

    virtual void Init();
    void CalculatePos();
    virtual void CompleteState();
    void UpdateSquzzeArea();
    bool ChangeComplete() const;
    void SyncState(bool open);
    void RpcInit(bool open);
    virtual void Inverse();
    const std::vector<Engine::Renderer*>& DoorRenderList();
    bool Changing() const { return changeRoutine.IsRunning(); }

    void Fields(Engine::FieldVisitor& f);

    float startDelay = 0.0f;
    float openingTime = 0.0f;
    float closingTime = 0.0f;
    float openStayTime = 0.0f;
    float closeStayTime = 0.0f;
    std::vector<Engine::Ref<Engine::SceneObject>> squzzeAreaUpList;
    std::vector<Engine::Ref<Engine::Transform>> squzzeAreaDownList;
    std::vector<Engine::Ref<Engine::Transform>> doorTransformList;
    float interval = 0.0f;
    float movingDeltaTime = 0.0f;
    float stayDeltaTime = 0.0f;
    float maxSpeed = 0.0f;
    float minStayTime = 0.0f;
    float timer = 0.0f;
    float totalDistance = 4.0f;
    bool firstRound = true;
    bool startOpen = false;
    bool isOpen = true;
    std::vector<Engine::Ref<SquzzeArea>> squzzeAreaRefList;

    CORVID_RPC_CLASS(SwitchDoorFast, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcInit))

protected:
    // What differs for the start border.
    virtual bool IsBorder() const { return false; }
    float Progress() const;
    void ApplyProgress(float scale, float clip);
    void SetClip(float clip);
    void StartChange();
    Engine::Routine ChangeDoor();
    Engine::Routine SimulateUpdate();

    Engine::RoutineHandle changeRoutine;
    Engine::RoutineHandle speedUpRoutine;
    std::vector<Engine::Renderer*> doorRenderList;
    bool doorRendersCollected = false;
};

class SwitchDoorStartBorder : public SwitchDoorFast
{
public:
    void InitGearServer() override;
    void InitGearClient() override;
    void Init() override;
    void Inverse() override;

    CORVID_RPC_CLASS(SwitchDoorStartBorder, SwitchDoorFast)

protected:
    bool IsBorder() const override { return true; }

private:
    void Place();
};

// Authoring: merges the gates of its children 1.. into the gate on child 0.
class ModifySwitchDoor : public Engine::Component
{
public:
    // Returns the number of gates merged.
    int Merge();
};

} // namespace Wobbly
