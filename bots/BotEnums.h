#pragma once
// The bots' small enumerations: how strong a bot plays, and whom a bot's sensor and attack habit look
// at. What a bot input is doing (`NpcState`) is the match's, which steers it.
#include "match/IAIProvider.h"

#include <cstdint>

namespace Wobbly
{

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
