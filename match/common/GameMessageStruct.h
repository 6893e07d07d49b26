#pragma once
// One battle message: who caused what to whom (a hit, a fall, a score, an item's effect), raised on the
// event hub's GameMessage event. Item effects travel from the battle server to every peer as JSON text
// (GameMessageJson.h); the other kinds are raised on each peer by the handlers that carry the event.
#include "framework/tables/ConfigManager.h"
#include "match/common/GamePlayerInfoStruct.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Wobbly
{

// The kind is also the message's configuration id, except for PropEffect (the item id is).
enum class GameMessageType : int32_t
{
    None = -1,
    Attack = 1,
    PropUse = 2,
    BreakOccupy = 3,
    PlayerDead = 4,
    PlayerDrop = 5,
    PlayerAddScore = 6,
    ReachGoal = 7,
    PropEffect = 20,
};

struct GameMessageStruct
{
    // A message filled field by field: time 0, no targets.
    GameMessageStruct() = default;
    // Stamped with the engine's game time.
    GameMessageStruct(GameMessageType type, const GamePlayerInfoStruct& trigger,
                      std::optional<std::vector<GamePlayerInfoStruct>> targets, int32_t effectValue);

    GameMessageType MessageType{};
    GamePlayerInfoStruct TriggerPlayerInfo;
    // Absent and empty are told apart on the wire (null against []).
    std::optional<std::vector<GamePlayerInfoStruct>> TargetPlayerInfoList;
    int32_t EffectValue = 0;
    float TriggerTime = 0.0f;
    bool IsCombineMessage = false;

    // The configuration of the item (PropEffect) or of the kind; all empty for an unknown id.
    GameMessageConfig GetConfigData() const;
    // The first target, or an all-zero record.
    GamePlayerInfoStruct FirstTarget() const;
    bool HasTargets() const { return TargetPlayerInfoList.has_value() && !TargetPlayerInfoList->empty(); }

    bool operator==(const GameMessageStruct&) const = default;
};

// The all-zero player record of a message without a trigger player.
GamePlayerInfoStruct EmptyPlayerInfo();

} // namespace Wobbly
