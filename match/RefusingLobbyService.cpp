#include "match/RefusingLobbyService.h"

#include "engine/services/Log.h"

namespace Wobbly
{

bool RefusingLobbyService::IsAvailable() const
{
    return _appConfig.Platform() == RuntimeType::server && !_appConfig.Config().isIndependent;
}

void RefusingLobbyService::InitBattle(uint64_t battleId, int32_t aiAmount,
                                      std::function<void(bool success, int64_t conferenceId)> callback)
{
    Engine::Log::Error("lobby service: this server has no backend link; battle init of battle " +
                       std::to_string(battleId) + " with " + std::to_string(aiAmount) +
                       " bots refused (set isIndependent to run without the backend)");
    if (callback)
        callback(false, 0);
}

} // namespace Wobbly
