#pragma once
// How many players a team battle should reach and how long the waiting step may wait for them, by the
// match's skill basis point: one entry per 100 points above 1000, the last entry for everything beyond.
#include "framework/config/AppConfigModel.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Wobbly
{

struct PlayersCountLimit
{
    constexpr PlayersCountLimit(int32_t minPlayers, int32_t maxPlayers)
        : MinPlayers(minPlayers), MaxPlayers(maxPlayers)
    {
    }

    int32_t MinPlayers;
    int32_t MaxPlayers;
};

class PlayersCountLimits
{
public:
    static constexpr int32_t Basis = 1000;
    static constexpr size_t Count = 28;

    // Seconds.
    static const std::array<int32_t, Count> WaitTimeoutList;
    static const std::array<PlayersCountLimit, Count> EliminationLimits;
    static const std::array<PlayersCountLimit, Count> GroupLimits;

    // Elimination and GroupCompetition have limits; any other mode has none (null).
    static const PlayersCountLimit* GetPlayersCountLimit(int32_t basisPoint, GameMode mode);
    // For every mode.
    static int32_t GetMaxWaitTime(int32_t basisPoint, GameMode mode);

    // The entry of a basis point: 0 up to 1099, then one more per 100 points, at most the last.
    static size_t IndexOf(int32_t basisPoint);
};

} // namespace Wobbly
