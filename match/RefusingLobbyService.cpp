#include "match/RefusingLobbyService.h"

#include "engine/services/Log.h"
#include "engine/services/MainThreadQueue.h"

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

void RefusingLobbyService::UserJoin(const UserJoinRequest& request,
                                    std::function<void(UserJoinReply reply)> callback)
{
    Engine::Log::Error("lobby service: this server has no backend link; user join of uid " +
                       std::to_string(request.uid) + " refused");
    if (callback)
        Engine::MainThreadQueue::Main().Post([callback = std::move(callback)] { callback(UserJoinReply{}); });
}

void RefusingLobbyService::PostLobbyUserLeave(const PlayerBasicInfo& profile)
{
    if (profile.IsAI)
        return;
    Engine::Log::Error("lobby service: this server has no backend link; user leave of uid " +
                       std::to_string(profile.UID) + " not posted");
}

} // namespace Wobbly
