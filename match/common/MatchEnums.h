#pragma once
// The enumerations that describe one battle and one level. GameMode and GroupType travel in the
// battle-server configuration and are declared with it; this header gathers the rest of the set.
#include "framework/config/AppConfigModel.h"

#include <cstdint>
#include <string>

namespace Wobbly
{

// State of one level.
enum class GameState : int32_t
{
    Init = 0,
    Waiting = 1,
    WaitingDisplayTeamMates = 2,
    Animation = 3,
    Ready = 4,
    Counting = 5,
    Gaming = 6,
    Ending = 7,
    Over = 8,
};

// Rule set a level scene declares (bit values).
enum class GameFlowType : int32_t
{
    ErrorType = 0,
    Goal = 1,
    Ball = 2,
    Grab = 4,
    Hunt = 8,
    Pearl = 16,
    Snow = 32,
    Survive = 64,
    Guard = 128,
    Newbie = 256,
    Bulb = 512,
    UnLtdItem = 1024,
    Fly = 2048,
};

// Which bot input a level wants.
enum class NPCType : int32_t
{
    Normal = 0,
    Occupy = 1,
    Bumpper = 2,
    Hunt = 3,
    Level25 = 4,
};

// Lobby environment named by a camera switch.
enum class EnvironmentEnum : int32_t
{
    Hall = 0,
    Team = 1,
    Store = 2,
    Bag = 3,
    RoleInfo = 4,
    RankInfo = 5,
    PlayerInfo = 6,
};

// Elimination state of a participant: a plain integer on the wire.
struct EliminateState
{
    static constexpr int32_t InBattle = 0;
    static constexpr int32_t EliminatedThisLevel = 1;
    static constexpr int32_t EliminatedEarlier = 2;

    // The debug text of a state; empty for other values.
    static const char* DebugText(int32_t state);
};

constexpr bool IsGaming(GameState state)
{
    return state == GameState::Gaming;
}

// Waiting through Ending.
constexpr bool IsStartAndGaming(GameState state)
{
    return state >= GameState::Waiting && state <= GameState::Ending;
}

// Only Relax, Elimination and GroupCompetition are battle kinds.
constexpr bool IsGameMode(int32_t value)
{
    return value == static_cast<int32_t>(GameMode::Relax) ||
           value == static_cast<int32_t>(GameMode::Elimination) ||
           value == static_cast<int32_t>(GameMode::GroupCompetition);
}

// "Relax", "Elimination", "GroupCompetition"; a value that is no member gives its number.
std::string GameModeName(GameMode mode);

} // namespace Wobbly
