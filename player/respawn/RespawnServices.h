#pragma once
// What the respawn behaviours, the save points and the reset volumes (and the item slot, for its use
// record and game clock) ask of the layers above `player/`, as small interfaces. The level flow, the
// battle event log, the presentation and the level gear install their part when they exist; absent
// parts skip their calls.
//
// - IPlayerLevelFlow: the running level flow (its kind, its game clock, the wave flows' save points).
//   Its state is the walker's `IWalkerLevel::State`.
// - IPlayerEventLog: the battle event log's records of characters (dedicated battle server only).
// - IRespawnPresentation: effects and the follow camera of a phone or host.
// - IStartPointRegister, IWoodenMan, IDuckCharacterInput: level gear and the duck bot's input, which
//   derive from these so that save-point detection and the reset volumes recognise them.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>

namespace Engine
{
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;
class PlayerBase;
class PlayerWrapper;

// The object carries a bot's character (`Player_AI`, or a character that says it is a bot).
bool CarriesBotCharacter(const Engine::SceneObject& object);

// The level flows the respawn code tells apart.
enum class RespawnFlowKind : int32_t
{
    Other = 0,
    // The team ball flow hands out start and respawn points itself.
    Ball = 1,
    // The wave-survival flow and its team variant: reaching a save-point group ends a character's wave.
    Bump = 2,
    TeamBump = 3,
};

class IPlayerLevelFlow
{
public:
    virtual ~IPlayerLevelFlow() = default;
    virtual RespawnFlowKind FlowKind() const = 0;
    // Seconds of play in the current level.
    virtual float GameTimeTick() const = 0;
    // The wave flows: the character reached a save-point group (server).
    virtual void PlayerEnterSavePoint(PlayerBase& character) = 0;

    // Null outside levels.
    static IPlayerLevelFlow* Current();
    static void SetCurrent(IPlayerLevelFlow* flow);
};

// The match side turns the roster record into its log profile (uid, role, battle group ...).
class IPlayerEventLog
{
public:
    virtual ~IPlayerEventLog() = default;
    // item_use: where the character used the item, the item id and the character's battle group.
    virtual void LogItemUse(const PlayerWrapper& record, Engine::Vector3 location, int32_t itemId) = 0;
    // A human entered a save-point group: the pass count, the "SavePoint" record and its first time.
    virtual void SavePlayerEnterSavePoint(const PlayerWrapper& record, int32_t groupIndex) = 0;
    // "SavePointRevive": a human came back on a save point of that index.
    virtual void LogSavePointRevive(const PlayerWrapper& record, int32_t pointIndex) = 0;
    // The save-point activation record of a group crossed during play.
    virtual void LogSavePoint(const PlayerWrapper& record, int32_t groupIndex) = 0;
    // Level_8_fail and Level_13_fail: a human fell out of the wave flow or its team variant.
    virtual void LogLevel8Fail(const PlayerWrapper& record) = 0;
    virtual void LogLevel13Fail(const PlayerWrapper& record) = 0;

    // Null where no event log runs (clients, hosts).
    static IPlayerEventLog* Current();
    static void SetCurrent(IPlayerEventLog* log);
};

class IRespawnPresentation
{
public:
    virtual ~IRespawnPresentation() = default;
    // An effect from the gear factory's pool at a pose.
    virtual void SpawnEffect(const std::string& templateName, Engine::Vector3 position,
                             Engine::Quaternion rotation) = 0;
    // Puts the follow camera behind the target (a save point); it binds to the player again shortly.
    virtual void ResetCamera(Engine::Transform& target) = 0;

    // Null on a dedicated server.
    static IRespawnPresentation* Current();
    static void SetCurrent(IRespawnPresentation* presentation);
};

// A start position of the level (`StartPointRegister`); its object carries a `SavePoint`.
class IStartPointRegister
{
public:
    virtual ~IStartPointRegister() = default;
    // Its save point may replace one that a character already has.
    virtual bool IsReplacable() const = 0;
};

// The red-light level's doll (`WoodenMan`).
class IWoodenMan
{
public:
    virtual ~IWoodenMan() = default;
    // The character's collider ignores the doll for 1.7 s.
    virtual void StartIgnoreWoodenMan(AdvancedWalkerController& walker) = 0;
    // The character's ragdoll gets up and the server's input block on it is lifted.
    virtual void ResetIsBlockFlase(AdvancedWalkerController& walker) = 0;
    // Tells every peer that this human was reset.
    virtual void DoPlayerResetInLevel32(int32_t viewId) = 0;
};

// The duck bot's input (`NpcCharacterInputDuck`): plain reset volumes ignore its characters.
class IDuckCharacterInput
{
public:
    virtual ~IDuckCharacterInput() = default;
};

} // namespace Wobbly
