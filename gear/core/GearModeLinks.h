#pragma once
// What the doors reach of gear that other families bring (the survive mode's stages and statistics, the
// battle event log, the wood-log spawners, the cannons and the battle controller's level flow). Each
// family installs its side when it exists; until then the calls are skipped. Main thread only.
#include "engine/math/Vector3.h"

#include <cstdint>

namespace Engine
{
class Component;
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class PlayerBase;

// The survive stages: the stage among an object's parents and the stage after it.
class IHotstageLinks
{
public:
    virtual ~IHotstageLinks() = default;
    // The stage among the object's parents and its type; null when there is none.
    virtual Engine::SceneObject* Stage(const Engine::Transform& from, int32_t& type) = 0;
    // The stage after `stage` and its type; null when there is none.
    virtual Engine::SceneObject* NextStage(Engine::SceneObject& stage, int32_t& nextType) = 0;
    // Clears `hideWoodLogs` on the stage's wood-log spawner, so that its logs show.
    virtual void ShowWoodLogs(Engine::SceneObject& stage) = 0;
    // The stage's direction along the track; its rolling logs roll along the negation.
    virtual Engine::Vector3 Direction(Engine::SceneObject& stage)
    {
        return (void)stage, Engine::Vector3::Forward();
    }

    static IHotstageLinks* Instance();
    static void SetInstance(IHotstageLinks* links);
};

// The survive mode's pass counters and the battle event log's save-point record (server).
class INumberOfStatistics
{
public:
    virtual ~INumberOfStatistics() = default;
    virtual void FirstPass(PlayerBase& player) = 0;
    virtual void PeoplePassSingleWayDoor(PlayerBase& player) = 0;
    // Only when the battle event log exists; `stageType` is the type of the stage holding the door.
    virtual void LogSavePoint(PlayerBase& player, int32_t stageType) = 0;

    static INumberOfStatistics* Instance();
    static void SetInstance(INumberOfStatistics* statistics);
};

// The cannons' shot and whether a level flow runs (the cannon animation's shoot frame).
class ICannonShots
{
public:
    virtual ~ICannonShots() = default;
    virtual bool LevelFlowRuns() const = 0;
    virtual void Shoot(Engine::Component& cannon) = 0;
    virtual void ShootDuck(Engine::Component& duckCannon) = 0;

    static ICannonShots* Instance();
    static void SetInstance(ICannonShots* shots);
};

} // namespace Wobbly
