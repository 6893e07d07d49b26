#pragma once
// What bots ask of the match layer, as two small interfaces. Without a registered one they answer from
// the battle itself: the battle controller (`GameFlowController`) and the level flow of the current
// level scene (`CorvidGameFlowManager.instance`), and none exists while those do not. Without a level
// flow no bot is spawned, and bot inputs read no tuning. Tests register their own.
#include "bots/BotEnums.h"
#include "match/common/MatchEnums.h"

#include <cstdint>
#include <memory>

namespace Wobbly
{

class AIConfigData;

// The battle controller and the match definition.
class IBotMatch
{
public:
    virtual ~IBotMatch() = default;

    // While the battle waits and the playing participants are fewer than the match's player count.
    virtual bool CanAddNewPlayer() const = 0;
    // The backend battle API is in use (a dedicated server not configured as independent): bots then
    // take the backend's profiles.
    virtual bool IsLobbyServiceAvailable() const = 0;
    // The scene id of the current level.
    virtual uint16_t SceneId() const = 0;

    // The registered one, else the battle controller's while it exists.
    static IBotMatch* Current();
    static void SetCurrent(IBotMatch* match);
};

// The level flow of the current level scene; registered from its creation to its destruction.
class IBotLevel
{
public:
    virtual ~IBotLevel() = default;

    // Which input the level's bots take.
    virtual NPCType NpcInputType() const = 0;
    // The level's tuning asset of a strength; null when the level lists none for it. The battle's level
    // answers with the three shared assets (`AIConfigData::kLevelAssets`).
    virtual std::shared_ptr<const AIConfigData> AIConfig(AILevel level) const = 0;
    // The level has sped its bots up.
    virtual bool IsAccelerated() const = 0;
    // The ball game's bot director has a ball in play (false outside the ball level).
    virtual bool DirectorHasBall() const = 0;

    // The registered one, else the current level flow's while it exists.
    static IBotLevel* Current();
    static void SetCurrent(IBotLevel* level);
};

} // namespace Wobbly
