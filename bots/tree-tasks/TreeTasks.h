#pragma once
// The bots' behaviour-tree tasks, registered with the engine's task registry by class name so that the
// level trees ("Level_{scene id}") can name them.
#include <array>
#include <string_view>

namespace Wobbly
{

inline constexpr std::array<std::string_view, 26> kTreeTaskNames = {
    "CanSeeItems",     "CanSeeItems4Target",
    "CanSeeBomb",      "GetSafePosition",
    "ReallyBombed",    "IsCurrBombExplode",
    "Wait4Bombed",     "PutBomb",
    "RandomTarget",    "CanArriveNearby",
    "RayCastFromSelf", "QueriesHitTriggers",
    "AIMove",          "AIStop",
    "AIRandomMove",    "AIJump",
    "AIAttack",        "BeFool",
    "CheckArrival",    "CheckArrival31",
    "AICanStart31",    "GetCountOfPlayer",
    "GetPassPoint",    "IsGameStart",
    "Timer",           "SetDestination",
};

void RegisterTreeTasks();

} // namespace Wobbly
