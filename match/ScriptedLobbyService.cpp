#include "match/ScriptedLobbyService.h"

#include "engine/services/Log.h"
#include "engine/services/MainThreadQueue.h"
#include "framework/config/JsonReader.h"

#include <fstream>
#include <sstream>

namespace Wobbly
{

std::unique_ptr<ScriptedLobbyService> ScriptedLobbyService::FromFile(const std::string& path,
                                                                     std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<nlohmann::json> document = FrameWork::JsonReader::Parse(text.str(), path, error);
    if (!document)
        return nullptr;
    const auto users = document->find("users");
    if (!document->is_object() || users == document->end() || !users->is_array())
    {
        error = path + ": expected an object with a \"users\" array";
        return nullptr;
    }
    auto service = std::make_unique<ScriptedLobbyService>();
    for (size_t i = 0; i < users->size(); ++i)
    {
        const nlohmann::json& user = (*users)[i];
        const std::string where = path + ": users[" + std::to_string(i) + "]";
        if (!user.is_object() || !user.contains("uid") || !user["uid"].is_number_unsigned())
        {
            error = where + ": expected an object with an unsigned \"uid\"";
            return nullptr;
        }
        Answer answer;
        if (const auto code = user.find("retCode"); code != user.end() && code->is_number_integer())
            answer.retCode = code->get<int32_t>();
        std::string reason;
        if (const auto basic = user.find("basicInfo"); basic != user.end())
        {
            answer.basicInfo = PlayerBasicInfo::FromJson(*basic, &reason);
            if (!answer.basicInfo)
            {
                error = where + ": " + reason;
                return nullptr;
            }
        }
        if (const auto device = user.find("deviceInfo"); device != user.end())
        {
            answer.deviceInfo = UserDeviceInfo::FromJson(*device, &reason);
            if (!answer.deviceInfo)
            {
                error = where + ": " + reason;
                return nullptr;
            }
        }
        service->SetAnswer(user["uid"].get<uint64_t>(), std::move(answer));
    }
    return service;
}

void ScriptedLobbyService::SetAnswer(uint64_t uid, Answer answer)
{
    _answers[uid] = std::move(answer);
}

void ScriptedLobbyService::InitBattle(uint64_t battleId, int32_t aiAmount,
                                      std::function<void(bool success, int64_t conferenceId)> callback)
{
    Engine::Log::Info("lobby service (scripted): battle init of battle " + std::to_string(battleId) +
                      " with " + std::to_string(aiAmount) + " bots accepted");
    if (callback)
        Engine::MainThreadQueue::Main().Post([callback = std::move(callback), id = conferenceId]
                                             { callback(true, id); });
}

UserJoinReply ScriptedLobbyService::ReplyFor(uint64_t uid) const
{
    UserJoinReply reply;
    const auto it = _answers.find(uid);
    if (it == _answers.end() || !it->second.callSucceeds)
        return reply;
    const Answer& answer = it->second;
    reply.success = true;
    reply.retCode = answer.retCode;
    if (answer.basicInfo && answer.deviceInfo)
        reply.user.emplace(std::make_shared<PlayerBasicInfo>(*answer.basicInfo),
                           std::make_shared<UserDeviceInfo>(*answer.deviceInfo));
    return reply;
}

void ScriptedLobbyService::UserJoin(const UserJoinRequest& request,
                                    std::function<void(UserJoinReply reply)> callback)
{
    joins.push_back(request);
    UserJoinReply reply = ReplyFor(request.uid);
    Engine::Log::Info("lobby service (scripted): user join of uid " + std::to_string(request.uid) +
                      (reply.success ? ": result code " + std::to_string(reply.retCode) : ": no reply"));
    if (!callback)
        return;
    std::function<void()> deliver = [callback = std::move(callback), reply = std::move(reply)]
    { callback(reply); };
    if (autoAnswer)
        Engine::MainThreadQueue::Main().Post(std::move(deliver));
    else
        _pending.push_back(std::move(deliver));
}

void ScriptedLobbyService::PostLobbyUserLeave(const PlayerBasicInfo& profile)
{
    if (profile.IsAI)
        return;
    leaves.push_back(profile.UID);
    Engine::Log::Info("lobby service (scripted): user leave of uid " + std::to_string(profile.UID));
}

void ScriptedLobbyService::PostLobbyGoalGameFinish(const Profiles& winners, const Profiles& losers,
                                                   std::function<void(bool delivered)> done)
{
    FinishReport report;
    for (const auto& profile : winners)
        if (profile)
            report.winners.push_back(profile->UID);
    for (const auto& profile : losers)
        if (profile)
            report.losers.push_back(profile->UID);
    Engine::Log::Info("lobby service (scripted): battle report of " + std::to_string(report.winners.size()) +
                      " winner(s) and " + std::to_string(report.losers.size()) + " loser(s)");
    finishes.push_back(std::move(report));
    if (!done)
        return;
    std::function<void()> deliver = [done = std::move(done), delivered = finishDelivered]
    { done(delivered); };
    if (autoAnswer)
        Engine::MainThreadQueue::Main().Post(std::move(deliver));
    else
        _pending.push_back(std::move(deliver));
}

void ScriptedLobbyService::PostLobbyGoalGameQuit(const std::vector<PlayerEliminationInfo>& quitList,
                                                 uint64_t quitUid)
{
    (void)quitList;
    quits.push_back(quitUid);
    Engine::Log::Info("lobby service (scripted): quit report of uid " + std::to_string(quitUid));
}

void ScriptedLobbyService::DoInitBattleLevelConference(
    std::function<void(std::shared_ptr<const BattleLevelInitRsp>)> done)
{
    ++conferencesOpened;
    if (done)
        Engine::MainThreadQueue::Main().Post([done = std::move(done)] { done(nullptr); });
}

void ScriptedLobbyService::DoFinishBattleLevelConference(const BattleLevelInitRsp* reply)
{
    (void)reply;
    ++conferencesClosed;
}

size_t ScriptedLobbyService::AnswerPending()
{
    std::vector<std::function<void()>> pending;
    pending.swap(_pending);
    for (const std::function<void()>& deliver : pending)
        deliver();
    return pending.size();
}

} // namespace Wobbly
