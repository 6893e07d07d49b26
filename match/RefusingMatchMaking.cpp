#include "match/RefusingMatchMaking.h"

#include "engine/services/Log.h"

namespace Wobbly
{

void RefusingMatchMaking::InitAndGetMatchProps(std::function<void(bool success)> callback)
{
    Engine::Log::Error("matchmaking: this server has no cloud matchmaker link; match properties refused "
                       "(set matchMakingConfig.enableMatchMaking to false to run without it)");
    if (callback)
        callback(false);
}

void RefusingMatchMaking::StartPollBackFill(int32_t playerCount, std::function<void(bool success)> callback)
{
    Engine::Log::Error("matchmaking: this server has no cloud matchmaker link; the backfill of " +
                       std::to_string(playerCount) + " player(s) is refused");
    if (callback)
        callback(false);
}

} // namespace Wobbly
