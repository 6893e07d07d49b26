#pragma once
// The elimination bookkeeping of one participant: filled by the match definition when the participant is
// eliminated or leaves, and carried by the backend report of a quit.
#include "player/roster/PlayerBasicInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Wobbly
{

struct PlayerEliminationInfo
{
    PlayerEliminationInfo() { playerStates.reserve(4); }

    std::shared_ptr<PlayerBasicInfo> playerBasicInfo;
    std::vector<uint32_t> playerStates;
    bool shouldGainReward = true;
    bool gainedReward = false;
    int32_t EliminationRank = 0;
};

} // namespace Wobbly
