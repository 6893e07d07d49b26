#pragma once
// The bots' small enumerations: what a bot input is doing, how strong a bot plays, and whom a bot's
// sensor and attack habit look at.
#include <cstdint>

namespace Wobbly
{

enum class NpcState : int32_t
{
    Stop = 0,
    ContinuousRandomMove = 1,
    SmallAreaContinuousRandomMove = 2,
    FindPath = 3,
    Chase = 4,
    Goaltender = 5,
};

// Also the index into the level's three tuning assets.
enum class AILevel : int32_t
{
    Strong = 0,
    Medium = 1,
    Weak = 2,
};

enum class AiGroupType : int32_t
{
    SameGroup = 0,
    DiffGroup = 1,
    All = 2,
};

} // namespace Wobbly
