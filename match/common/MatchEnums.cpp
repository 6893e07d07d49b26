/*
 * Gives display text for elimination states and names for game modes, with a fallback for values
 * outside the known ones.
 */
#include "match/common/MatchEnums.h"

#include <string>

namespace Wobbly
{

const char* EliminateState::DebugText(int32_t state)
{
    switch (state)
    {
    case InBattle:
        return "生存";
    case EliminatedThisLevel:
        return "这局被淘汰";
    case EliminatedEarlier:
        return "已淘汰";
    default:
        return "";
    }
}

std::string GameModeName(GameMode mode)
{
    switch (mode)
    {
    case GameMode::Relax:
        return "Relax";
    case GameMode::Elimination:
        return "Elimination";
    case GameMode::GroupCompetition:
        return "GroupCompetition";
    }
    // Reached by a value without an enumerator, which is shown as its number.
    return std::to_string(static_cast<int32_t>(mode));
}

} // namespace Wobbly
