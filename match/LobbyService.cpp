#include "match/LobbyService.h"

#include "backend/http/HttpClient.h"
#include "engine/services/Log.h"
#include "engine/services/MainThreadQueue.h"
#include "match/CorvidGameFlowManager.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/IAIProvider.h"
#include "match/logs/LogClock.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "protocol/proto/battle.msg.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
using FrameworkHotfix::HttpClient;
using FrameworkHotfix::MsgHelper;
using Quillo::Google::Protobuf::MsgPtr;
namespace Battle = Halberd::Battle;
namespace User = Halberd::User;

std::optional<std::string> NoneIfEmpty(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    return text;
}

uint32_t Low8(int32_t value)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(value));
}

GameMode ModeOf(const LobbyService::Sources& sources)
{
    const GameModeController* mode = sources.mode ? sources.mode() : nullptr;
    return mode != nullptr ? mode->GameMode : GameMode::Relax;
}

int32_t Parse(const User::UserInfo& userInfo, PlayerBasicInfo& basicInfo, GameMode gameMode)
{
    const User::BasicUserInfo* b = userInfo.BasicUserInfo();
    if (userInfo.Uid() == 0)
        return LobbyService::NoUid;
    if (b == nullptr)
        return LobbyService::NoBasicUserInfo;
    if (userInfo.RoleInfos().empty())
        return LobbyService::NoRoleInfos;
    if (b->Nickname().empty())
        return LobbyService::NoNickname;
    if (b->CurrentRoleId() == 0)
        return LobbyService::NoCurrentRoleId;
    const auto found = std::find_if(userInfo.RoleInfos().begin(), userInfo.RoleInfos().end(),
                                    [b](const MsgPtr<User::RoleInfo>& role)
                                    { return role && role->RoleId() == b->CurrentRoleId(); });
    if (found == userInfo.RoleInfos().end())
        return LobbyService::CurrentRoleMissing;
    const User::RoleInfo& r = **found;
    if (r.RoleId() == 0)
        return LobbyService::CurrentRoleIdZero;
    if (r.ApperenceInfo() == nullptr)
        return LobbyService::NoApperenceInfo;

    basicInfo.UID = userInfo.Uid();
    basicInfo.NickName = b->Nickname();
    basicInfo.Gender = b->Sex();
    basicInfo.UserLevel = b->Level();
    basicInfo.HeadImgId = b->HeadImageId();
    basicInfo.HeadImgUrl = b->HeadImageUrl();
    basicInfo.Location = b->Location();
    basicInfo.RoleId = r.RoleId();
    basicInfo.IsAI = true;
    basicInfo.State = PlayerState::Playing;
    basicInfo.IsTeamLeader = userInfo.PlayerStatus() != nullptr && userInfo.PlayerStatus()->IsTeamLeader();
    const Halberd::Dan::UserDanInfo* rank = gameMode == GameMode::Elimination ? userInfo.UserDanInfoKnockout()
                                            : gameMode == GameMode::GroupCompetition
                                                ? userInfo.UserDanInfoCompete()
                                                : nullptr;
    basicInfo.DanScore = rank != nullptr && rank->DanInfo() != nullptr ? rank->DanInfo()->DanScore() : 0;
    basicInfo.Rank = rank != nullptr && rank->DanInfo() != nullptr ? rank->DanInfo()->Rank() : 0;
    basicInfo.OpenBigDevilEffect = rank != nullptr && rank->OpenBigDevilEffect();
    const User::ApperenceInfo& look = *r.ApperenceInfo();
    if (!look.Clothes().empty())
    {
        std::vector<uint32_t> clothes;
        for (const auto& item : look.Clothes())
            clothes.push_back(item ? item->TypeId() : 0);
        basicInfo.Clothes = std::move(clothes);
    }
    if (!look.Behaviors().empty())
    {
        std::vector<uint32_t> behaviors;
        for (const auto& item : look.Behaviors())
            behaviors.push_back(item ? item->TypeId() : 0);
        basicInfo.Behaviors = std::move(behaviors);
    }
    return LobbyService::Converted;
}

bool ParseUser(const User::UserInfo& userInfo, PlayerBasicInfo& basicInfo, UserDeviceInfo& deviceInfo,
               GameMode gameMode)
{
    if (Parse(userInfo, basicInfo, gameMode) != LobbyService::Converted || userInfo.PlayerStatus() == nullptr)
        return false;
    basicInfo.IsAI = false;
    basicInfo.LobbyTeamId = userInfo.PlayerStatus()->TeamId();
    const User::AccountMobile* mobile = userInfo.AccountMobile();
    if (mobile == nullptr)
        return false;
    deviceInfo.UdId = NoneIfEmpty(mobile->Udid());
    deviceInfo.ChannelId = NoneIfEmpty(mobile->Channelid());
    deviceInfo.SubChannelId = NoneIfEmpty(mobile->Subchannelid());
    deviceInfo.Platform = NoneIfEmpty(mobile->Platform());
    deviceInfo.OS = NoneIfEmpty(mobile->Os());
    deviceInfo.Model = NoneIfEmpty(mobile->Model());
    deviceInfo.Network = NoneIfEmpty(mobile->Network());
    deviceInfo.Display = NoneIfEmpty(mobile->Display());
    return true;
}

bool InitFrom(const Battle::BattleInitRsp& rsp, int32_t playerNum, uint64_t& conferenceId,
              std::deque<std::shared_ptr<PlayerBasicInfo>>& lobbyAi, GameMode gameMode)
{
    conferenceId = 0;
    // The backend marks an accepted battle with a text in errMsg; an empty one is refused.
    const bool accepted = rsp.RetCode() == 0 && !rsp.ErrMsg().empty() && rsp.ConferenceId() != 0 &&
                          playerNum >= 0 && rsp.UserInfo().size() == static_cast<size_t>(playerNum);
    if (accepted)
    {
        conferenceId = rsp.ConferenceId();
        bool converted = true;
        for (const auto& record : rsp.UserInfo())
        {
            auto profile = std::make_shared<PlayerBasicInfo>();
            if (!record || Parse(*record, *profile, gameMode) != LobbyService::Converted)
            {
                converted = false;
                break;
            }
            lobbyAi.push_back(std::move(profile));
        }
        if (converted)
            return true;
    }
    conferenceId = 0;
    lobbyAi.clear();
    return false;
}

// The battle's fields common to the finish and the quit report.
MsgPtr<Battle::BattleFinishReq> FinishRequest(const LobbyService::Sources& sources, uint32_t finishType)
{
    auto request = MsgHelper::Acquire<Battle::BattleFinishReq>();
    const GameModeController* mode = sources.mode ? sources.mode() : nullptr;
    const auto [start, finish] =
        sources.levelTimes ? sources.levelTimes() : std::pair<int64_t, int64_t>{0, 0};
    request->SetStartTime(static_cast<uint64_t>(std::max<int64_t>(start, 0)));
    request->SetFinishTime(static_cast<uint64_t>(std::max<int64_t>(finish, 0)));
    if (mode != nullptr)
    {
        request->SetBattleId(mode->BattleId);
        request->SetLevelId(mode->SceneId);
        request->SetGameMode(static_cast<uint32_t>(mode->GameMode));
        request->SetConferenceId(mode->ConferenceId);
    }
    request->SetFinishType(finishType);
    return request;
}

// One record with the winner's values of the fields the finish and the quit report share.
MsgPtr<Battle::Record> WinnerRecord(const LobbyService::Sources& sources, const PlayerBasicInfo& profile)
{
    auto record = MsgHelper::Acquire<Battle::Record>();
    const GameModeController* mode = sources.mode ? sources.mode() : nullptr;
    record->SetUid(profile.UID);
    record->SetIsAI(profile.IsAI);
    record->SetWin(1);
    record->SetRank(profile.GroupRank);
    record->SetQuitTime(static_cast<uint64_t>(profile.QuitTime >= 1 ? profile.QuitTime
                                                                    : (sources.nowMs ? sources.nowMs() : 0)));
    record->SetBattleGroup(Low8(profile.BattleGroupId));
    record->SetLobbyTeam(profile.LobbyTeamId);
    record->SetAccomplishStatus(1);
    record->SetBattleTeam(Low8(profile.BattleTeamId));
    record->SetIsMvpOrSvp(profile.IsMvpOrSvp);
    record->SetGameAppraise(profile.GameAppraise.value_or(""));
    record->MedalList() = profile.MedalList;
    record->SetGainReward(true);
    record->SetEnliminationLevelCount(
        static_cast<uint32_t>((sources.multiLevelSteps ? sources.multiLevelSteps() : 0) + 1));
    const bool elimination = mode != nullptr && mode->GameMode == GameMode::Elimination;
    record->SetGainScore(!elimination || profile.State == PlayerState::Playing ||
                         profile.State == PlayerState::Finished);
    if (mode != nullptr)
        record->LevelIds() = mode->GetLevelIds();
    return record;
}

bool ShouldGainReward(const GameModeController* mode, uint64_t uid)
{
    if (mode == nullptr)
        return false;
    const auto found = mode->EliminationPlayerDic.find(uid);
    return found != mode->EliminationPlayerDic.end() && found->second.shouldGainReward &&
           !found->second.gainedReward;
}

// Counts a report from its post to its end.
struct ReportGuard
{
    explicit ReportGuard(std::shared_ptr<int32_t> count) : count(std::move(count)) { ++*this->count; }
    ~ReportGuard() { --*count; }
    ReportGuard(const ReportGuard&) = delete;
    ReportGuard& operator=(const ReportGuard&) = delete;
    std::shared_ptr<int32_t> count;
};

void LogReportEnd(const char* what, uint64_t battleId, bool delivered)
{
    if (!delivered)
        Engine::Log::Error(std::string("lobby service: the ") + what + " of battle " +
                           std::to_string(battleId) + " finally failed after " +
                           std::to_string(LobbyService::ReportTries) + " tries");
}
} // namespace

LobbyService::Sources LobbyService::Sources::Process()
{
    Sources sources;
    sources.mode = []() -> GameModeController*
    {
        GameFlowController* controller = GameFlowController::Instance();
        return controller != nullptr ? &controller->ModeController() : nullptr;
    };
    sources.multiLevelSteps = []
    {
        const GameFlowController* controller = GameFlowController::Instance();
        return controller != nullptr ? controller->GetMultiLevelSteps() : 0;
    };
    sources.levelTimes = []
    {
        const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
        return flow != nullptr ? std::pair<int64_t, int64_t>{flow->StartTime, flow->FinishTime}
                               : std::pair<int64_t, int64_t>{0, 0};
    };
    sources.playing = []
    {
        std::vector<PlayingParticipant> playing;
        PlayerManager* roster = PlayerManager::Instance();
        if (roster == nullptr)
            return playing;
        for (PlayerBase* character : roster->PlayingPlayerList())
        {
            if (character == nullptr || !character->PlayerWrap())
                continue;
            playing.push_back(PlayingParticipant{character->PlayerWrap()->UID(), character->GetGroupId()});
        }
        return playing;
    };
    sources.setGroupConference = [](uint64_t uid, uint64_t conferenceId)
    {
        PlayerManager* roster = PlayerManager::Instance();
        const std::shared_ptr<PlayerWrapper> record =
            roster != nullptr ? roster->GetPlayerByUid(uid) : nullptr;
        if (record && record->InnerPlayer() != nullptr)
            record->GroupConferenceId = conferenceId;
    };
    sources.nowMs = [] { return UtcNowMs(); };
    sources.giveBots = [](std::deque<std::shared_ptr<PlayerBasicInfo>> bots)
    {
        if (IAIProvider* provider = IAIProvider::Current())
            provider->SetAvailableAIInfo(std::move(bots));
        else
            Engine::Log::Warning("lobby service: no bot provider takes the " + std::to_string(bots.size()) +
                                 " bot profiles of battle init");
    };
    return sources;
}

LobbyService::LobbyService(const AppConfig& appConfig) : LobbyService(appConfig, Sources::Process()) {}

LobbyService::LobbyService(const AppConfig& appConfig, Sources sources)
    : _appConfig(appConfig), _sources(std::move(sources))
{
}

bool LobbyService::IsAvailable() const
{
    return _appConfig.Platform() == RuntimeType::server && !_appConfig.Config().isIndependent;
}

int32_t LobbyService::TryParseBasicInfoFromPB(const User::UserInfo& userInfo,
                                              PlayerBasicInfo& basicInfo) const
{
    return Parse(userInfo, basicInfo, ModeOf(_sources));
}

bool LobbyService::TryParseUserBasicInfo(const User::UserInfo& userInfo, PlayerBasicInfo& basicInfo,
                                         UserDeviceInfo& deviceInfo) const
{
    return ParseUser(userInfo, basicInfo, deviceInfo, ModeOf(_sources));
}

bool LobbyService::TryInitBattleFromLobby(const Battle::BattleInitRsp& rsp, int32_t playerNum,
                                          uint64_t& conferenceId,
                                          std::deque<std::shared_ptr<PlayerBasicInfo>>& lobbyAi) const
{
    return InitFrom(rsp, playerNum, conferenceId, lobbyAi, ModeOf(_sources));
}

void LobbyService::InitBattle(uint64_t battleId, int32_t aiAmount,
                              std::function<void(bool success, int64_t conferenceId)> callback)
{
    auto request = MsgHelper::Acquire<Battle::BattleInitReq>();
    request->SetBattleId(battleId);
    request->SetAiAmount(static_cast<uint32_t>(std::max(aiAmount, 0)));
    const Sources sources = _sources;
    HttpClient::Instance()->SendPostPacket<Battle::BattleInitReq, Battle::BattleInitRsp>(
        *request, _appConfig.Config().lobbyServiceConfig.BattleInit(), InitTries, InitTimeout,
        [sources, battleId, aiAmount, callback = std::move(callback)](MsgPtr<Battle::BattleInitRsp> rsp,
                                                                      bool success)
        {
            uint64_t conferenceId = 0;
            std::deque<std::shared_ptr<PlayerBasicInfo>> bots;
            const bool accepted =
                success && rsp && InitFrom(*rsp, aiAmount, conferenceId, bots, ModeOf(sources));
            if (!accepted)
                Engine::Log::Error("lobby service: battle init of battle " + std::to_string(battleId) +
                                   (success
                                        ? " was refused by the backend"
                                        : " got no answer after " + std::to_string(InitTries) + " tries"));
            else if (sources.giveBots)
                sources.giveBots(std::move(bots));
            if (callback)
                callback(accepted, accepted ? static_cast<int64_t>(conferenceId) : 0);
        });
    MsgHelper::Release(std::move(request));
}

void LobbyService::UserJoin(const UserJoinRequest& request, std::function<void(UserJoinReply reply)> callback)
{
    auto message = MsgHelper::Acquire<Battle::G2LUserJoinGameReq>();
    message->SetUid(request.uid);
    message->SetBattleId(request.battleId);
    message->SetUserToken(request.userToken);
    message->SetFlag(request.flag);
    message->SetConferenceId(request.conferenceId);
    const GameMode gameMode = ModeOf(_sources);
    HttpClient::Instance()->SendPostPacket<Battle::G2LUserJoinGameReq, Battle::L2GUserJoinGameResp>(
        *message, _appConfig.Config().lobbyServiceConfig.UserJoin(), JoinTries, JoinTimeout,
        [gameMode, callback = std::move(callback)](MsgPtr<Battle::L2GUserJoinGameResp> rsp, bool success)
        {
            UserJoinReply reply;
            reply.success = success && rsp != nullptr;
            if (reply.success)
            {
                reply.retCode = static_cast<int32_t>(rsp->RetCode());
                auto basic = std::make_shared<PlayerBasicInfo>();
                auto device = std::make_shared<UserDeviceInfo>();
                if (rsp->RetCode() == 0 && rsp->UserInfo() != nullptr &&
                    ParseUser(*rsp->UserInfo(), *basic, *device, gameMode))
                    reply.user = UserPlayerInfo(std::move(basic), std::move(device));
            }
            if (callback)
                callback(std::move(reply));
        });
    // The token is cleared from the pooled message before it goes back.
    MsgHelper::Release(std::move(message));
}

void LobbyService::PostLobbyUserLeave(const PlayerBasicInfo& profile)
{
    if (profile.IsAI)
        return;
    PostLobbyUserLeave(
        std::vector<std::shared_ptr<PlayerBasicInfo>>{std::make_shared<PlayerBasicInfo>(profile)});
}

void LobbyService::PostLobbyUserLeave(const std::vector<std::shared_ptr<PlayerBasicInfo>>& totalInfo)
{
    auto request = MsgHelper::Acquire<Battle::G2LUserLeaveGameReq>();
    const GameModeController* mode = _sources.mode ? _sources.mode() : nullptr;
    request->SetBattleId(mode != nullptr ? mode->BattleId : 0);
    request->SetConferenceId(mode != nullptr ? mode->ConferenceId : 0);
    for (const std::shared_ptr<PlayerBasicInfo>& profile : totalInfo)
    {
        if (!profile || profile->IsAI)
            continue;
        auto user = MsgHelper::Acquire<Battle::BattleUserInfo>();
        user->SetUid(profile->UID);
        request->Users().push_back(std::move(user));
    }
    if (!request->Users().empty())
    {
        const uint64_t battleId = request->BattleId();
        auto guard = std::make_shared<ReportGuard>(_reportsInFlight);
        HttpClient::Instance()->SendPostPacket<Battle::G2LUserLeaveGameReq, Battle::L2GUserLeaveGameResp>(
            *request, _appConfig.Config().lobbyServiceConfig.UserLeave(), ReportTries, ReportTimeout,
            [guard, battleId](MsgPtr<Battle::L2GUserLeaveGameResp>, bool success)
            { LogReportEnd("user leave", battleId, success); },
            HttpClient::Resend::NeverAfterDelivery);
    }
    MsgHelper::Release(std::move(request));
}

void LobbyService::PostLobbyGoalGameFinish(const Profiles& winners, const Profiles& losers,
                                           std::function<void(bool delivered)> done)
{
    MsgPtr<Battle::BattleFinishReq> request = FinishRequest(_sources, FinishTypeGameOver);
    const GameModeController* mode = _sources.mode ? _sources.mode() : nullptr;
    for (const std::shared_ptr<PlayerBasicInfo>& winner : winners)
        if (winner)
            request->Records().push_back(WinnerRecord(_sources, *winner));
    for (const std::shared_ptr<PlayerBasicInfo>& loser : losers)
    {
        if (!loser)
            continue;
        MsgPtr<Battle::Record> record = WinnerRecord(_sources, *loser);
        record->SetWin(0);
        record->SetAccomplishStatus(0);
        record->SetGainReward(ShouldGainReward(mode, loser->UID));
        record->SetEnliminationLevelCount(loser->EnliminationLevelCount);
        request->Records().push_back(std::move(record));
    }
    if (request->Records().empty())
    {
        MsgHelper::Release(std::move(request));
        if (done)
            Engine::MainThreadQueue::Main().Post([done = std::move(done)] { done(true); });
        return;
    }
    const uint64_t battleId = request->BattleId();
    auto guard = std::make_shared<ReportGuard>(_reportsInFlight);
    HttpClient::Instance()->SendPostPacket<Battle::BattleFinishReq, Battle::BattleFinishRsp>(
        *request, _appConfig.Config().lobbyServiceConfig.BattleFinish(), ReportTries, ReportTimeout,
        [guard, battleId, done = std::move(done)](MsgPtr<Battle::BattleFinishRsp>, bool success)
        {
            LogReportEnd("battle finish report", battleId, success);
            if (done)
                done(success);
        },
        HttpClient::Resend::NeverAfterDelivery);
    MsgHelper::Release(std::move(request));
}

void LobbyService::PostLobbyGoalGameQuit(const std::vector<PlayerEliminationInfo>& quitList, uint64_t quitUid)
{
    MsgPtr<Battle::BattleFinishReq> request = FinishRequest(_sources, FinishTypeQuit);
    request->SetFinishUid(quitUid);
    for (const PlayerEliminationInfo& entry : quitList)
    {
        if (!entry.playerBasicInfo)
            continue;
        const PlayerBasicInfo& profile = *entry.playerBasicInfo;
        MsgPtr<Battle::Record> record = WinnerRecord(_sources, profile);
        record->SetRank(static_cast<uint32_t>(entry.EliminationRank));
        record->SetGainReward(entry.shouldGainReward && !entry.gainedReward);
        record->SetEnliminationLevelCount(profile.EnliminationLevelCount);
        record->SetGainScore(profile.UID == quitUid);
        request->Records().push_back(std::move(record));
    }
    const uint64_t battleId = request->BattleId();
    auto guard = std::make_shared<ReportGuard>(_reportsInFlight);
    HttpClient::Instance()->SendPostPacket<Battle::BattleFinishReq, Battle::BattleFinishRsp>(
        *request, _appConfig.Config().lobbyServiceConfig.BattleFinish(), ReportTries, ReportTimeout,
        [guard, battleId](MsgPtr<Battle::BattleFinishRsp>, bool success)
        { LogReportEnd("battle quit report", battleId, success); },
        HttpClient::Resend::NeverAfterDelivery);
    MsgHelper::Release(std::move(request));
}

void LobbyService::DoInitBattleLevelConference(
    std::function<void(std::shared_ptr<const BattleLevelInitRsp>)> done)
{
    auto request = MsgHelper::Acquire<Battle::BattleLevelInitReq>();
    const GameModeController* mode = _sources.mode ? _sources.mode() : nullptr;
    request->SetBattleId(mode != nullptr ? mode->BattleId : 0);
    request->SetLevelId(mode != nullptr ? mode->SceneId : 0);
    const std::vector<PlayingParticipant> playing =
        _sources.playing ? _sources.playing() : std::vector<PlayingParticipant>{};
    for (const PlayingParticipant& participant : playing)
    {
        const auto campId = static_cast<uint32_t>(participant.groupId);
        auto camp =
            std::find_if(request->Camps().begin(), request->Camps().end(),
                         [campId](const MsgPtr<Battle::BattleCamp>& c) { return c->CampId() == campId; });
        if (camp == request->Camps().end())
        {
            auto added = MsgHelper::Acquire<Battle::BattleCamp>();
            added->SetCampId(campId);
            request->Camps().push_back(std::move(added));
            camp = request->Camps().end() - 1;
        }
        (*camp)->Uids().push_back(participant.uid);
    }
    if (request->Camps().size() < 2)
    {
        MsgHelper::Release(std::move(request));
        for (const PlayingParticipant& participant : playing)
            if (_sources.setGroupConference)
                _sources.setGroupConference(participant.uid, 0);
        if (done)
            done(nullptr);
        return;
    }
    // Camp id → its uids, for the reply.
    std::vector<std::pair<uint32_t, std::vector<uint64_t>>> camps;
    for (const auto& camp : request->Camps())
        camps.emplace_back(camp->CampId(), camp->Uids());
    const Sources sources = _sources;
    const uint64_t battleId = request->BattleId();
    HttpClient::Instance()->SendPostPacket<Battle::BattleLevelInitReq, Battle::BattleLevelInitRsp>(
        *request, _appConfig.Config().lobbyServiceConfig.LevelInit(), ReportTries, ReportTimeout,
        [sources, battleId, camps = std::move(camps),
         done = std::move(done)](MsgPtr<Battle::BattleLevelInitRsp> rsp, bool success)
        {
            if (!success || !rsp || rsp->RetCode() != 0)
            {
                Engine::Log::Warning("lobby service: level conferences of battle " +
                                     std::to_string(battleId) + " not opened");
                return;
            }
            auto kept = std::make_shared<BattleLevelInitRsp>();
            for (const auto& info : rsp->CampInfos())
            {
                if (!info)
                    continue;
                const auto camp = std::find_if(camps.begin(), camps.end(),
                                               [&info](const auto& c) { return c.first == info->CampId(); });
                if (camp == camps.end())
                    continue;
                for (const uint64_t uid : camp->second)
                    if (sources.setGroupConference)
                        sources.setGroupConference(uid, info->ConferenceId());
                kept->campInfos.push_back(BattleLevelInitRsp::Camp{info->CampId(), info->ConferenceId()});
            }
            if (done)
                done(std::move(kept));
        });
    MsgHelper::Release(std::move(request));
}

void LobbyService::DoFinishBattleLevelConference(const BattleLevelInitRsp* reply)
{
    if (reply == nullptr)
        return;
    auto request = MsgHelper::Acquire<Battle::BattleLevelFinishReq>();
    const GameModeController* mode = _sources.mode ? _sources.mode() : nullptr;
    request->SetBattleId(mode != nullptr ? mode->BattleId : 0);
    request->SetLevelId(mode != nullptr ? mode->SceneId : 0);
    for (const BattleLevelInitRsp::Camp& camp : reply->campInfos)
    {
        auto info = MsgHelper::Acquire<Battle::BattleCampInfo>();
        info->SetCampId(camp.campId);
        info->SetConferenceId(camp.conferenceId);
        request->CampInfos().push_back(std::move(info));
    }
    const uint64_t battleId = request->BattleId();
    auto guard = std::make_shared<ReportGuard>(_reportsInFlight);
    HttpClient::Instance()->SendPostPacket<Battle::BattleLevelFinishReq, Battle::BattleLevelFinishRsp>(
        *request, _appConfig.Config().lobbyServiceConfig.LevelFinish(), ReportTries, ReportTimeout,
        [guard, battleId](MsgPtr<Battle::BattleLevelFinishRsp>, bool success)
        { LogReportEnd("level conference finish", battleId, success); },
        HttpClient::Resend::NeverAfterDelivery);
    MsgHelper::Release(std::move(request));
}

} // namespace Wobbly
