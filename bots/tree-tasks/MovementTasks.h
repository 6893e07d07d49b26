#pragma once
// General tree tasks: put the bot input into a state, send it to a point and test its arrival, press
// jump or attack, roll the bot's dice, wait for time, count the players, and a few tasks of particular
// levels (the bomb arena's start and arrival, the pass points, the bulb level's team gates). Server only.
#include "bots/tree-tasks/BotTask.h"
#include "engine/physics/RaycastHit.h"

#include <array>
#include <cstdint>

namespace Engine
{
class Collider;
}

namespace Wobbly
{

class AIMove final : public BotAction
{
public:
    Engine::SharedVector3 Target{this, "Target"};

protected:
    void Begin() override;
    Engine::TaskStatus Tick() override { return _status; }

private:
    Engine::TaskStatus _status = Engine::TaskStatus::Failure;
};

class AIStop final : public BotAction
{
protected:
    Engine::TaskStatus Tick() override;
};

// Sets the wandering state only when the bot is not wandering already: each new setting would start
// another wander routine beside the running ones and drop the current wander goal.
class AIRandomMove final : public BotAction
{
protected:
    Engine::TaskStatus Tick() override;
};

class AIJump final : public BotAction
{
public:
    static constexpr float kBigJumpHold = 1.0f;
    Engine::SharedBool isBigJump{this, "isBigJump"};

protected:
    Engine::TaskStatus Tick() override;
};

class AIAttack final : public BotAction
{
public:
    Engine::SharedFloat delay{this, "delay"};

protected:
    Engine::TaskStatus Tick() override;
};

class BeFool final : public BotCondition
{
protected:
    Engine::TaskStatus Tick() override;
};

class CheckArrival final : public BotCondition
{
public:
    Engine::SharedBool IgnoreYAxis{this, "IgnoreYAxis"};
    float checkDistance = 3.0f;

protected:
    void Begin() override;
    Engine::TaskStatus Tick() override;
    void OwnFields(Engine::FieldVisitor& f) override;
};

// The bomb arena's arrival test: on the way it jumps over bombs and attacks characters in front.
class CheckArrival31 final : public BotCondition
{
public:
    static constexpr float kRayLength = 9.0f;
    static constexpr size_t kHitsPerRay = 16;

    Engine::SharedBool IgnoreYAxis{this, "IgnoreYAxis"};
    float CheckDistance = 3.0f;

protected:
    Engine::TaskStatus Tick() override;
    void OwnFields(Engine::FieldVisitor& f) override;

private:
    // One cast per direction serves both looks (bombs on "Item", characters on "Player"): each look
    // reads its own layer's hits in cast order, at most `kHitsPerRay` of them, as its own cast would.
    std::array<Engine::RaycastHit, 2 * kHitsPerRay> _hits{};
    // A full buffer may have dropped hits: that direction is cast again per layer.
    std::array<Engine::RaycastHit, kHitsPerRay> _layerHits{};
};

// The bomb arena's start: at once when a human is near, else once `DelayTime` has run out (and from
// then on at once).
class AICanStart31 final : public BotCondition
{
public:
    float DelayTime = 10.0f;
    float distance = 10.0f;
    int32_t Layer = -1;
    Engine::TaskStatus _taskStatus = Engine::TaskStatus::Failure;

protected:
    void Begin() override;
    Engine::TaskStatus Tick() override;
    void OwnFields(Engine::FieldVisitor& f) override;

private:
    // The delay runs from the earliest start not yet called off.
    bool timing = false;
    double timingSince = 0.0;
    std::array<Engine::Collider*, 100> _colliders{};
};

class GetCountOfPlayer final : public BotAction
{
public:
    Engine::SharedInt PlayerCount{this, "PlayerCount"};

protected:
    Engine::TaskStatus Tick() override;
};

class GetPassPoint final : public BotAction
{
public:
    Engine::SharedVector3 passPoint{this, "passPoint"};

protected:
    Engine::TaskStatus Tick() override;
};

class IsGameStart final : public BotCondition
{
protected:
    Engine::TaskStatus Tick() override;
};

class Timer final : public BotAction
{
public:
    Engine::SharedFloat limitedTime{this, "limitedTime", 1.0f};
    Engine::SharedBool isScaleTime{this, "isScaleTime", true};
    Engine::SharedBool isRepeat{this, "isRepeat", true};
    float timer = 0.0f;

protected:
    Engine::TaskStatus Tick() override;

private:
    double lastUnscaled = -1.0;
};

// The bulb level's team gates: members of group 1 head for "Goal01", the others for "Goal02".
class SetDestination final : public BotAction
{
public:
    Engine::SharedVector3 Destination{this, "Destination"};
    // Shared by every bot of the process until one of them is destroyed.
    static Engine::Ref<Engine::Transform> _goal01;
    static Engine::Ref<Engine::Transform> _goal02;

protected:
    void Begin() override;
    Engine::TaskStatus Tick() override { return Engine::TaskStatus::Success; }
};

} // namespace Wobbly
