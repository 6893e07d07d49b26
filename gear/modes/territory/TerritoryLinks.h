#pragma once
// What the territory grid asks of the classes that lie above it: the bulb flow's scoring and revive
// rules for this level, the territory bot's input, the phone's death camera rig and the character
// effects. Each is a small interface its owner implements when it lands; tests install doubles.
// Main thread only.
#include "engine/math/Vector2.h"

#include <cstdint>

namespace Engine
{
class Transform;
}

namespace Wobbly
{

class PlayerBase;

// The territory level's rule object (the bulb flow). Server calls unless said.
class ITerritoryFlow
{
public:
    virtual ~ITerritoryFlow() = default;
    // While Gaming: the team's score changes by `points` unless that takes it past `maxCount` (then the
    // whole addition is dropped).
    virtual void AddGroupPoint(int32_t points, int32_t teamIndex, int32_t maxCount) = 0;
    // A player's personal score; ignored for a number of 0 or less.
    virtual void AddRelatePlayerScore(int32_t playerNr, int32_t score) = 0;
    // Seconds before an eliminated character is revived.
    virtual float PlayerReviveTime() const = 0;
    // Every peer: false switches jumping and attacking off on the phones from the count-down on.
    virtual void SetPlayerCanJump(bool canJump) = 0;
    // The phone: the local character was cut down.
    virtual void ShowDeathCountDown() = 0;

    // The current rule object when it offers these rules, else null.
    static ITerritoryFlow* Current();
};

// The territory bot's input, a component of a bot character.
class ITerritoryBotInput
{
public:
    virtual ~ITerritoryBotInput() = default;
    // The grid index of the cell the bot last entered.
    virtual void SetCurrentIndex(Engine::Vector2 index) = 0;
    virtual void SetStop(bool stop) = 0;
    // Back to its idle state, from which it asks for a new path.
    virtual void SetIdle() = 0;
};

// The phone's camera rig as the death camera drives it; the follow camera offers it besides its binding
// (ICameraBinding). Absent on a battle server.
class ITerritoryCameraRig
{
public:
    static constexpr int kFixedUpdate = 0;
    static constexpr int kLateUpdate = 1;

    virtual ~ITerritoryCameraRig() = default;
    // The blend between rigs: ease in and out over `seconds`, or a cut.
    virtual void SetBlend(bool easeInOut, float seconds) = 0;
    // The follow camera follows and looks at the target.
    virtual void FollowAndLookAt(Engine::Transform* target) = 0;
    virtual Engine::Transform* Following() const = 0;
    virtual void SetFollowEnabled(bool enabled) = 0;
    // The free-look rig follows and looks at the target with the priority.
    virtual void FreeLookAt(Engine::Transform* target, int priority) = 0;
    virtual void SetFreeLookPriority(int priority) = 0;
    // The follow camera's binding becomes simple follow with world up.
    virtual void SimpleFollowWorldUp() = 0;

    // The rig of the current follow camera, or null.
    static ITerritoryCameraRig* Current();
};

// The character effects the grid plays (every peer where a presentation registered one).
class ITerritoryEffects
{
public:
    virtual ~ITerritoryEffects() = default;
    virtual void SpawnBeAttackByGhostEffect(PlayerBase& character) = 0;

    static ITerritoryEffects* Current();
    static void SetCurrent(ITerritoryEffects* effects);
};

} // namespace Wobbly
