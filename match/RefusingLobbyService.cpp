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

void RefusingLobbyService::PostLobbyGoalGameFinish(const Profiles& winners, const Profiles& losers,
                                                   std::function<void(bool delivered)> done)
{
    Engine::Log::Error("lobby service: this server has no backend link; the battle report of " +
                       std::to_string(winners.size()) + " winner(s) and " + std::to_string(losers.size()) +
                       " loser(s) is not posted");
    if (done)
        Engine::MainThreadQueue::Main().Post([done = std::move(done)] { done(false); });
}

void RefusingLobbyService::PostLobbyGoalGameQuit(const std::vector<PlayerEliminationInfo>& quitList,
                                                 uint64_t quitUid)
{
    Engine::Log::Error("lobby service: this server has no backend link; the quit of uid " +
                       std::to_string(quitUid) + " (" + std::to_string(quitList.size()) +
                       " records) is not posted");
}

void RefusingLobbyService::DoInitBattleLevelConference(
    std::function<void(std::shared_ptr<const BattleLevelInitRsp>)> done)
{
    Engine::Log::Error("lobby service: this server has no backend link; no level conference is opened");
    if (done)
        Engine::MainThreadQueue::Main().Post([done = std::move(done)] { done(nullptr); });
}

void RefusingLobbyService::DoFinishBattleLevelConference(const BattleLevelInitRsp* reply)
{
    if (reply != nullptr)
        Engine::Log::Error("lobby service: this server has no backend link; the level conferences stay open");
}

} // namespace Wobbly
