#include "match/PlayersCountLimits.h"

#include <utility>

namespace Wobbly
{
namespace
{
template <size_t... I>
constexpr std::array<PlayersCountLimit, sizeof...(I)> Same(int32_t min, int32_t max,
                                                           std::index_sequence<I...>)
{
    return {((void)I, PlayersCountLimit(min, max))...};
}
} // namespace

const std::array<int32_t, PlayersCountLimits::Count> PlayersCountLimits::WaitTimeoutList = {
    30, 30, 30,             // 0-2
    35, 35, 35, 35,         // 3-6
    40, 40, 40, 40, 40,     // 7-11
    45, 45, 45, 45, 45,     // 12-16
    55, 55, 55, 55, 55,     // 17-21
    60, 60, 60, 60, 60, 60, // 22-27
};

const std::array<PlayersCountLimit, PlayersCountLimits::Count> PlayersCountLimits::EliminationLimits =
    Same(40, 40, std::make_index_sequence<Count>());

const std::array<PlayersCountLimit, PlayersCountLimits::Count> PlayersCountLimits::GroupLimits =
    Same(16, 16, std::make_index_sequence<Count>());

size_t PlayersCountLimits::IndexOf(int32_t basisPoint)
{
    // Wide arithmetic: the lowest basis points would overflow 32 bits.
    const int64_t above = static_cast<int64_t>(basisPoint) - Basis;
    const int64_t index = above > 99 ? above / 100 : 0;
    return index >= static_cast<int64_t>(Count) ? Count - 1 : static_cast<size_t>(index);
}

const PlayersCountLimit* PlayersCountLimits::GetPlayersCountLimit(int32_t basisPoint, GameMode mode)
{
    switch (mode)
    {
    case GameMode::Elimination:
        return &EliminationLimits[IndexOf(basisPoint)];
    case GameMode::GroupCompetition:
        return &GroupLimits[IndexOf(basisPoint)];
    case GameMode::Relax:
        break;
    }
    return nullptr;
}

int32_t PlayersCountLimits::GetMaxWaitTime(int32_t basisPoint, GameMode)
{
    return WaitTimeoutList[IndexOf(basisPoint)];
}

} // namespace Wobbly
