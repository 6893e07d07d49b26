#include "match/GameModeController.h"

#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "framework/config/AppConfig.h"
#include "framework/config/JsonReader.h"
#include "match/IdGenerator.h"
#include "match/common/IGameModeHost.h"
#include "match/common/JsonRecordText.h"
#include "match/common/MatchEnums.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Room.h"
#include "player/roster/PlayerManager.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace Wobbly
{
namespace
{
using Corvid::Network::Value;
using Corvid::Network::Utilities::Hashtable;

// Readers take the configuration afresh at each use.
const AppConfigModel& Config()
{
    static const AppConfigModel fallback;
    const AppConfig* app = AppConfig::Instance();
    return app ? app->Config() : fallback;
}

BucketPlayerRange RangeOf(const std::optional<BucketPlayerRange>& range)
{
    return range.value_or(BucketPlayerRange{});
}

bool InRange(const std::optional<BucketPlayerRange>& range, int32_t count)
{
    return range && range->lowerBound <= count && count <= range->upperBound;
}

// A uniformly random entry; null for an empty list.
template <typename L> const L* RandomEntry(const std::vector<L>& list)
{
    if (list.empty())
        return nullptr;
    return &list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
}

// A random level whose id none of the earlier levels has. Redraws are bounded: after them the first
// candidate that differs is taken, and a bucket with no such candidate repeats a level; both are logged.
const EliminationLevel& DrawDiffering(const std::vector<EliminationLevel>& bucket,
                                      std::initializer_list<uint16_t> taken, const char* name)
{
    const auto differs = [taken](const EliminationLevel& level)
    { return std::find(taken.begin(), taken.end(), level.levelId) == taken.end(); };
    const auto first = std::find_if(bucket.begin(), bucket.end(), differs);
    if (first == bucket.end())
    {
        const EliminationLevel& repeat = *RandomEntry(bucket);
        Engine::Log::Warning(std::string("ModeController.Init: elimination bucket ") + name +
                             " has no level other than the earlier ones; level " +
                             std::to_string(repeat.levelId) + " repeats");
        return repeat;
    }
    for (int i = 0; i < GameModeController::kMaxRedraws; ++i)
    {
        const EliminationLevel& pick = *RandomEntry(bucket);
        if (differs(pick))
            return pick;
    }
    Engine::Log::Warning(std::string("ModeController.Init: elimination bucket ") + name + " drew " +
                         std::to_string(GameModeController::kMaxRedraws) +
                         " repeats; its first other level, " + std::to_string(first->levelId) + ", is taken");
    return *first;
}

// The whole text, digits only.
bool ParseUid(const std::string& text, uint64_t& uid)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, uid);
    return error == std::errc() && at == end;
}

template <typename L> struct LevelList
{
    std::vector<L> levels;
    void Fields(FrameWork::JsonReader& r) { r.Field("levels", levels); }
};

const char* KindName(const Value& value)
{
    switch (value.Kind())
    {
    case Corvid::Network::ValueKind::Bool:
        return "bool";
    case Corvid::Network::ValueKind::Byte:
        return "byte";
    case Corvid::Network::ValueKind::Int16:
        return "int16";
    case Corvid::Network::ValueKind::UInt16:
        return "uint16";
    case Corvid::Network::ValueKind::Int32:
        return "int32";
    case Corvid::Network::ValueKind::UInt32:
        return "uint32";
    case Corvid::Network::ValueKind::Int64:
        return "int64";
    case Corvid::Network::ValueKind::UInt64:
        return "uint64";
    case Corvid::Network::ValueKind::String:
        return "text";
    default:
        return "another kind";
    }
}
} // namespace

GameModeController::GameModeController(IGameModeHost* host) : _host(host) {}

GameModeController::~GameModeController()
{
    if (_finishCallbackRoster != nullptr && PlayerManager::Instance() == _finishCallbackRoster)
        _finishCallbackRoster->OnEliminationModeScenePlayerFinish = nullptr;
}

// --- set-up and level choice ---

bool GameModeController::Init(bool fromLocal, const BackFillMatchProp& matchProps)
{
    AppConfig* app = AppConfig::Instance();
    if (app == nullptr)
    {
        Engine::Log::Error("ModeController.Init: there is no application configuration");
        return false;
    }
    AppConfigModel& config = app->Config();
    CfgFromLocal = fromLocal;
    IsIndependent = config.isIndependent;
    if (fromLocal)
    {
        GameMode = config.gameMode;
        BasisPoint = 2000;
        SequentWins = 0;
        Version = 1;
    }
    else
    {
        GameMode = matchProps.GameMode;
        BasisPoint = matchProps.BasisPoint;
        SequentWins = matchProps.SequentWins;
        Version = matchProps.Version;
    }
    switch (GameMode)
    {
    case Wobbly::GameMode::GroupCompetition:
        return InitGroupCompetition(config);
    case Wobbly::GameMode::Elimination:
        return InitElimination(config);
    case Wobbly::GameMode::Relax:
        return InitRelax(config, matchProps);
    }
    Engine::Log::Error("ModeController.Init: game mode " + std::to_string(static_cast<int32_t>(GameMode)) +
                       " is not a battle kind (1 Relax, 3 Elimination, 4 GroupCompetition)");
    return false;
}

bool GameModeController::InitRelax(const AppConfigModel& config, const BackFillMatchProp& matchProps)
{
    const RelaxConfig& relax = config.relaxConfig;
    RelaxLevels.clear();
    const auto withId = [&relax](uint16_t id) -> const RelaxLevel*
    {
        const auto it = std::find_if(relax.relaxLevels.begin(), relax.relaxLevels.end(),
                                     [id](const RelaxLevel& level) { return level.levelId == id; });
        return it != relax.relaxLevels.end() ? &*it : nullptr;
    };
    const RelaxLevel* level = nullptr;
    std::string rule;
    if (relax.useFixLevel)
    {
        level = withId(relax.fixLevel);
        rule = "fixLevel " + std::to_string(relax.fixLevel);
    }
    else if (CfgFromLocal && AppConfig::Instance()->IsNewUserGuide)
    {
        level = &relax.newGuideLevel;
        rule = "newGuideLevel";
    }
    else if (!CfgFromLocal && matchProps.Level != 0)
    {
        level = withId(matchProps.Level);
        rule = "the matchmaker's level " + std::to_string(matchProps.Level);
    }
    else
    {
        level = RandomEntry(relax.relaxLevels);
        rule = "a random relax level";
    }
    if (level == nullptr)
    {
        Engine::Log::Error("ModeController.Init: no relax level for " + rule);
        return false;
    }
    SetLevel(*level);
    PlayerNum = PlayerAliveCount = level->playerNum;
    WinnerNum = level->winnerNum;
    AutoGroup = level->autoGroup;
    NewBattleId(config);
    RelaxLevels.push_back(*level);
    return true;
}

bool GameModeController::InitGroupCompetition(AppConfigModel& config)
{
    GroupCompetitionConfig& competition = config.competitionConfig;
    CompetitionLevels.clear();
    const std::vector<uint16_t> ids =
        competition.useFixList ? competition.fixList : competition.randomList.Random();
    for (const uint16_t id : ids)
    {
        // 0 is the draw's "no level".
        if (id == 0)
            continue;
        const auto it =
            std::find_if(competition.competitionLevels.begin(), competition.competitionLevels.end(),
                         [id](const GroupCompetitionLevel& level) { return level.levelId == id; });
        if (it != competition.competitionLevels.end())
            CompetitionLevels.push_back(*it);
    }
    if (CompetitionLevels.empty())
    {
        Engine::Log::Error(std::string("ModeController.Init: the group competition's ") +
                           (competition.useFixList ? "fixList" : "random draw") +
                           " names no competition level");
        return false;
    }
    SetLevel(CompetitionLevels.front());
    PlayerNum = PlayerAliveCount = competition.playerNum;
    NewBattleId(config);
    AutoGroup = true;
    return true;
}

bool GameModeController::InitElimination(const AppConfigModel& config)
{
    EliminationLevels.clear();
    if (!config.eliminationConfig)
    {
        Engine::Log::Error("ModeController.Init: an elimination battle without eliminationConfig");
        return false;
    }
    const EliminationConfig& elimination = *config.eliminationConfig;
    const struct
    {
        const char* name;
        const std::optional<BucketPlayerRange>& range;
        const std::vector<EliminationLevel>& levels;
    } buckets[] = {{"A", elimination.bucketARange, elimination.bucketALevels},
                   {"B", elimination.bucketBRange, elimination.bucketBLevels},
                   {"C", elimination.bucketCRange, elimination.bucketCLevels},
                   {"D", elimination.bucketDRange, elimination.bucketDLevels}};
    for (const auto& bucket : buckets)
    {
        if (!bucket.range || bucket.levels.empty())
        {
            Engine::Log::Error(std::string("ModeController.Init: elimination bucket ") + bucket.name +
                               " has no " + (bucket.range ? "levels" : "player range"));
            return false;
        }
    }
    const EliminationLevel& a = *RandomEntry(elimination.bucketALevels);
    const EliminationLevel& b = DrawDiffering(elimination.bucketBLevels, {a.levelId}, "B");
    const EliminationLevel& c = *RandomEntry(elimination.bucketCLevels);
    const EliminationLevel& d = DrawDiffering(elimination.bucketDLevels, {a.levelId, b.levelId}, "D");
    EliminationLevels = {a, b, c, d};
    SetLevel(a);
    PlayerNum = PlayerAliveCount = elimination.bucketARange->upperBound;
    AutoGroup = false;
    WinnerNum = elimination.bucketBRange->upperBound;
    NewBattleId(config);
    if (PlayerManager* roster = PlayerManager::Instance())
    {
        roster->OnEliminationModeScenePlayerFinish = [this](const std::shared_ptr<PlayerBasicInfo>& profile)
        { OnEliminationModeScenePlayerFinish(profile); };
        _finishCallbackRoster = roster;
    }
    else
    {
        Engine::Log::Warning(
            "ModeController.Init: no roster yet; its finish notice does not record eliminations");
    }
    return true;
}

void GameModeController::SetLevel(const ModeLevelConfig& level)
{
    SceneId = level.LevelId();
    CurrentSceneName = level.SceneName();
}

void GameModeController::NewBattleId(const AppConfigModel& config)
{
    ServerId = config.server_id;
    BattleId = IdGenerator::ServerGenBattleId(ServerId);
}

void GameModeController::NextEliminationLevels()
{
    const AppConfigModel& config = Config();
    if (!config.eliminationConfig)
    {
        Engine::Log::Error(
            "ModeController.NextEliminationLevels: the configuration has no eliminationConfig");
        return;
    }
    const EliminationConfig& elimination = *config.eliminationConfig;
    const int32_t winners = WinnerCounts();
    PlayerAliveCount = winners;
    PlayerManager* roster = PlayerManager::Instance();
    size_t index = 3;
    if (InRange(elimination.bucketDRange, winners))
    {
        WinnerNum = 1;
        AutoGroup = false;
        if (roster != nullptr)
        {
            roster->UnGroupCompetitionPlayers();
            roster->CompetitionPlayers.clear();
        }
        index = 3;
    }
    else if (InRange(elimination.bucketCRange, winners))
    {
        AutoGroup = true;
        WinnerNum = RangeOf(elimination.bucketDRange).upperBound;
        if (roster != nullptr)
            roster->GroupUserElimination(WinnersInfo, 4);
        index = 2;
    }
    else if (InRange(elimination.bucketBRange, winners))
    {
        WinnerNum = RangeOf(elimination.bucketCRange).upperBound;
        index = 1;
    }
    else
    {
        WinnerNum = 1;
        index = 3;
    }
    if (index >= EliminationLevels.size())
    {
        Engine::Log::Error("ModeController.NextEliminationLevels: level " + std::to_string(index) +
                           " of an elimination list of " + std::to_string(EliminationLevels.size()) +
                           "; the current level stays");
        return;
    }
    SetLevel(EliminationLevels[index]);
}

void GameModeController::UpdateCompetitionStep(int32_t step)
{
    if (step >= 0 && static_cast<size_t>(step) < CompetitionLevels.size())
        SetLevel(CompetitionLevels[static_cast<size_t>(step)]);
}

std::vector<const ModeLevelConfig*> GameModeController::GetMatchedLevel() const
{
    std::vector<const ModeLevelConfig*> levels;
    const auto add = [&levels](const auto& list)
    {
        for (const auto& level : list)
            levels.push_back(&level);
    };
    switch (GameMode)
    {
    case Wobbly::GameMode::Elimination:
        add(EliminationLevels);
        return levels;
    case Wobbly::GameMode::GroupCompetition:
        add(CompetitionLevels);
        return levels;
    case Wobbly::GameMode::Relax:
        break;
    }
    add(RelaxLevels);
    return levels;
}

std::vector<uint32_t> GameModeController::GetLevelIds() const
{
    std::vector<uint32_t> ids;
    const auto add = [&ids](const auto& list)
    {
        for (const auto& level : list)
            ids.push_back(level.LevelId());
    };
    switch (GameMode)
    {
    case Wobbly::GameMode::Relax:
        add(RelaxLevels);
        return ids;
    case Wobbly::GameMode::GroupCompetition:
        add(CompetitionLevels);
        return ids;
    case Wobbly::GameMode::Elimination:
        add(EliminationLevels);
        return ids;
    }
    add(UnknowLevels);
    return ids;
}

bool GameModeController::AutoAddAI() const
{
    const AppConfigModel& config = Config();
    switch (GameMode)
    {
    case Wobbly::GameMode::Relax:
        return config.relaxConfig.autoAddAI;
    case Wobbly::GameMode::Elimination:
        return config.eliminationConfig && config.eliminationConfig->autoAddAI;
    case Wobbly::GameMode::GroupCompetition:
        return config.competitionConfig.autoAddAI;
    }
    return false;
}

int32_t GameModeController::AiNum() const
{
    const AppConfigModel& config = Config();
    switch (GameMode)
    {
    case Wobbly::GameMode::Relax:
        return config.relaxConfig.aiNum;
    case Wobbly::GameMode::Elimination:
        return config.eliminationConfig ? config.eliminationConfig->aiNum : 0;
    case Wobbly::GameMode::GroupCompetition:
        return config.competitionConfig.aiNum;
    }
    return 0;
}

float GameModeController::TeammatesPreviewTime() const
{
    return Config().competitionConfig.teammatesPreviewTime;
}

float GameModeController::TeammatesPreviewLoadingTime() const
{
    return Config().competitionConfig.teammatesPreviewLoadingTime;
}

// --- room properties ---

Hashtable GameModeController::GetCustomRoomProperties() const
{
    Hashtable properties(12);
    properties.Set(Value(RoomKey::SceneId), Value(SceneId));
    // Enumerations travel as their 32-bit number.
    properties.Set(Value(RoomKey::GameMode), Value(static_cast<int32_t>(GameMode)));
    properties.Set(Value(RoomKey::PlayerNum), Value(PlayerNum));
    properties.Set(Value(RoomKey::CurrentSceneName), Value(CurrentSceneName));
    properties.Set(Value(RoomKey::WinnerNum), Value(WinnerNum));
    properties.Set(Value(RoomKey::BattleId), Value(BattleId));
    properties.Set(Value(RoomKey::ConferenceId), Value(ConferenceId));
    properties.Set(Value(RoomKey::ServerId), Value(ServerId));
    // Before its join the server has no actor number; without the key the room takes the master
    // client, which the server is, rather than naming no participant at all.
    if (const int32_t actor = Corvid::Network::CorvidNetwork::LocalActorNumber(); actor >= 0)
        properties.Set(Value(RoomKey::ServerPlayerNr), Value(actor));
    properties.Set(Value(RoomKey::IsIndependent), Value(Config().isIndependent));
    properties.Set(Value(RoomKey::AutoGroup), Value(AutoGroup));
    properties.Set(Value(RoomKey::MatchLevelConfig), Value(GetMatchLevelConfig()));
    return properties;
}

std::string GameModeController::GetMatchLevelConfig() const
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    const auto level = [](const ModeLevelConfig& record)
    {
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        j["levelId"] = record.levelId;
        j["sceneName"] = record.sceneName;
        return j;
    };
    switch (GameMode)
    {
    case Wobbly::GameMode::Relax:
        for (const RelaxLevel& record : RelaxLevels)
        {
            nlohmann::ordered_json j = level(record);
            j["playerNum"] = record.playerNum;
            j["winnerNum"] = record.winnerNum;
            j["autoGroup"] = record.autoGroup;
            list.push_back(std::move(j));
        }
        break;
    case Wobbly::GameMode::Elimination:
        for (const EliminationLevel& record : EliminationLevels)
            list.push_back(level(record));
        break;
    case Wobbly::GameMode::GroupCompetition:
        for (const GroupCompetitionLevel& record : CompetitionLevels)
            list.push_back(level(record));
        break;
    default:
        return std::string();
    }
    return CompactJson(list);
}

void GameModeController::SetCustomProperties()
{
    Corvid::Network::Room* room = Corvid::Network::CorvidNetwork::CurrentRoom();
    if (room == nullptr)
    {
        Engine::Log::Warning("ModeController.SetCustomProperties: not in a room; the match is not published");
        return;
    }
    // An offline room keeps them locally and reports nothing sent.
    if (!room->SetCustomProperties(GetCustomRoomProperties(), nullptr) &&
        !Corvid::Network::CorvidNetwork::OfflineMode())
        Engine::Log::Error("ModeController.SetCustomProperties: the room refused the match's properties");
}

void GameModeController::OnJoinedRoom(bool isServer)
{
    if (!isServer)
        return;
    SetCustomProperties();
    Corvid::Network::CorvidNetworkView* view = _host != nullptr ? _host->ControllerView() : nullptr;
    if (view == nullptr)
    {
        Engine::Log::Error(
            std::string("ModeController.OnJoinedRoom: the battle controller has no network view; ") +
            ReadyToLoadGameSceneRpc + " is not sent");
        return;
    }
    view->RPC(ReadyToLoadGameSceneRpc, Corvid::Network::RpcTarget::AllBuffered);
}

void GameModeController::Refuse(const char* key, const std::string& why)
{
    ++_refusedRoomProperties;
    Engine::Log::Warning(std::string("ModeController.UpdateRoomProperties: \"") + key + "\" refused: " + why);
}

void GameModeController::UpdateRoomProperties(const Hashtable* changed)
{
    if (changed == nullptr)
        return;
    const auto take = [this, changed](const char* key, auto& field)
    {
        using T = std::remove_reference_t<decltype(field)>;
        const Value* value = changed->Find(Value(key));
        // A null value is an emptied property: nothing to take.
        if (value == nullptr || value->IsNull())
            return;
        if (const T* typed = value->Get<T>())
            field = *typed;
        else
            Refuse(key, std::string("a value of kind ") + KindName(*value));
    };
    take(RoomKey::SceneId, SceneId);
    if (const Value* mode = changed->Find(Value(RoomKey::GameMode)); mode != nullptr && !mode->IsNull())
    {
        std::optional<int64_t> number;
        if (const int32_t* plain = mode->Get<int32_t>())
            number = *plain;
        else if (const Corvid::Network::EnumValue* enumeration = mode->Get<Corvid::Network::EnumValue>())
            number = enumeration->value;
        if (!number)
            Refuse(RoomKey::GameMode, std::string("a value of kind ") + KindName(*mode));
        else if (*number < INT32_MIN || *number > INT32_MAX || !IsGameMode(static_cast<int32_t>(*number)))
            Refuse(RoomKey::GameMode, std::to_string(*number) + " is not a battle kind");
        else
            GameMode = static_cast<Wobbly::GameMode>(*number);
    }
    take(RoomKey::PlayerNum, PlayerNum);
    take(RoomKey::WinnerNum, WinnerNum);
    take(RoomKey::BattleId, BattleId);
    take(RoomKey::ConferenceId, ConferenceId);
    take(RoomKey::CurrentSceneName, CurrentSceneName);
    take(RoomKey::IsIndependent, IsIndependent);
    take(RoomKey::ServerId, ServerId);

    const Value* levels = changed->Find(Value(RoomKey::MatchLevelConfig));
    if (levels == nullptr || levels->IsNull())
        return;
    const std::string* text = levels->Get<std::string>();
    if (text == nullptr)
    {
        Refuse(RoomKey::MatchLevelConfig, std::string("a value of kind ") + KindName(*levels));
        return;
    }
    if (text->empty())
        return;
    const auto parse = [this, text](auto& into)
    {
        using List = std::remove_reference_t<decltype(into)>;
        std::string error;
        if (text->size() > kMaxMatchLevelConfigBytes)
        {
            Refuse(RoomKey::MatchLevelConfig, std::to_string(text->size()) + " bytes of text");
            return;
        }
        std::optional<nlohmann::json> doc =
            FrameWork::JsonReader::Parse(*text, RoomKey::MatchLevelConfig, error);
        if (!doc || !doc->is_array())
        {
            Refuse(RoomKey::MatchLevelConfig, doc ? "not a JSON array" : error);
            return;
        }
        nlohmann::json wrapped = nlohmann::json::object();
        wrapped["levels"] = std::move(*doc);
        LevelList<typename List::value_type> read;
        if (!FrameWork::JsonReader::ReadRecord(wrapped, RoomKey::MatchLevelConfig, read, error))
        {
            Refuse(RoomKey::MatchLevelConfig, error);
            return;
        }
        into = std::move(read.levels);
    };
    switch (GameMode)
    {
    case Wobbly::GameMode::Relax:
        parse(RelaxLevels);
        break;
    case Wobbly::GameMode::Elimination:
        parse(EliminationLevels);
        break;
    case Wobbly::GameMode::GroupCompetition:
        parse(CompetitionLevels);
        break;
    }
}

// --- results and elimination ---

void GameModeController::ClearWinnerAndLoserInfoList()
{
    WinnersInfo.clear();
    LosersInfo.clear();
}

bool GameModeController::IsWinner(uint64_t uid) const
{
    return std::any_of(WinnersInfo.begin(), WinnersInfo.end(),
                       [uid](const Profile& profile) { return profile && profile->UID == uid; });
}

PlayerEliminationInfo* GameModeController::RecordEliminationPlayer(const Profile& info)
{
    if (!info)
        return nullptr;
    const uint64_t uid = info->UID;
    const bool listed = std::any_of(EliminationPlayerList.begin(), EliminationPlayerList.end(),
                                    [uid](const Profile& profile) { return profile && profile->UID == uid; });
    if (!listed)
    {
        const int32_t completed = _host != nullptr ? _host->CompletedLevelCount() : 0;
        info->EnliminationLevelCount = static_cast<uint32_t>(std::clamp(completed + 1, 0, 4));
        EliminationPlayerList.push_back(info);
        PlayerEliminationInfo record;
        record.playerBasicInfo = info;
        const std::optional<BucketPlayerRange>& bucketA =
            Config().eliminationConfig ? Config().eliminationConfig->bucketARange : std::nullopt;
        record.EliminationRank =
            RangeOf(bucketA).upperBound - static_cast<int32_t>(EliminationPlayerList.size()) + 1;
        EliminationPlayerDic.insert_or_assign(uid, std::move(record));
    }
    const auto it = EliminationPlayerDic.find(uid);
    return it != EliminationPlayerDic.end() ? &it->second : nullptr;
}

void GameModeController::OnEliminationModeScenePlayerFinish(const Profile& info)
{
    if (info && !IsWinner(info->UID))
        RecordEliminationPlayer(info);
}

bool GameModeController::IsPlayerEliminatedInCurrentRound(uint64_t uid) const
{
    return std::any_of(LosersInfo.begin(), LosersInfo.end(),
                       [uid](const Profile& profile) { return profile && profile->UID == uid; });
}

bool GameModeController::IsPlayerEliminated(uint64_t uid) const
{
    return EliminationPlayerDic.contains(uid);
}

int32_t GameModeController::GetPlayerEliminateState(uint64_t uid) const
{
    if (IsPlayerEliminatedInCurrentRound(uid))
        return EliminateState::EliminatedThisLevel;
    return IsPlayerEliminated(uid) ? EliminateState::EliminatedEarlier : EliminateState::InBattle;
}

bool GameModeController::EliminationGainedReward(uint64_t uid) const
{
    const auto it = EliminationPlayerDic.find(uid);
    return it != EliminationPlayerDic.end() && it->second.gainedReward;
}

void GameModeController::EliminationModeJudgeGainReward(PlayerEliminationInfo& info)
{
    const Profile profile = info.playerBasicInfo;
    if (!profile)
    {
        Engine::Log::Error("ModeController.EliminationModeJudgeGainReward: a record without a profile");
        return;
    }
    const uint64_t uid = profile->UID;
    const PlayerManager* roster = PlayerManager::Instance();
    const auto fresh = [](const Profile& mate)
    {
        PlayerEliminationInfo record;
        record.playerBasicInfo = mate;
        return record;
    };
    std::vector<PlayerEliminationInfo> quitList;
    const auto listed = [&quitList](uint64_t mate)
    {
        return std::any_of(quitList.begin(), quitList.end(),
                           [mate](const PlayerEliminationInfo& record)
                           { return record.playerBasicInfo && record.playerBasicInfo->UID == mate; });
    };
    if (profile->LobbyTeamId != 0)
    {
        info.shouldGainReward = !IsWinner(uid) && !(roster != nullptr && roster->HasPlayerByUid(uid));
        quitList.push_back(info);
        if (roster != nullptr)
        {
            for (const Profile& mate : roster->GetTeamMatesByLobbyTeamId(profile->LobbyTeamId, uid))
            {
                const auto it = EliminationPlayerDic.find(mate->UID);
                quitList.push_back(it != EliminationPlayerDic.end() ? it->second : fresh(mate));
            }
            for (const PlayerManager::Entry& entry : roster->CachedPlayerDict())
            {
                const Profile& other = entry.wrapper->BasicInfo();
                if (other && !listed(other->UID))
                    quitList.push_back(fresh(other));
            }
        }
    }
    else
    {
        info.shouldGainReward = !IsWinner(uid);
        quitList.push_back(info);
        if (roster != nullptr)
        {
            for (const PlayerManager::Entry& entry : roster->CachedPlayerDict())
            {
                const Profile& other = entry.wrapper->BasicInfo();
                if (other && other->UID != uid)
                    quitList.push_back(fresh(other));
            }
        }
    }
    if (PostLobbyGoalGameQuit)
        PostLobbyGoalGameQuit(quitList, uid);
    else
        Engine::Log::Warning("ModeController: no backend link; the quit of uid " + std::to_string(uid) +
                             " is not reported");
    info.gainedReward = true;
}

void GameModeController::Dispose()
{
    CompetitionLevels.clear();
}

// --- matchmaker tickets ---

double GameModeController::AgeSeconds(const MatchedTicketInfo& ticket)
{
    return static_cast<double>(Engine::Time::UnixTimeMs() - ticket.MatchedTime) / 1000.0;
}

void GameModeController::UpdateMatchedInfo(const TicketUids& ticketToUids)
{
    for (const auto& [ticketId, uids] : ticketToUids)
    {
        if (_matchedTicketMap.contains(ticketId))
            continue;
        MatchedTicketInfo ticket;
        ticket.MatchedTime = Engine::Time::UnixTimeMs();
        ticket.TicketId = ticketId;
        bool whole = true;
        for (const std::string& text : uids)
        {
            uint64_t uid = 0;
            if (!ParseUid(text, uid) || !ticket.UidPlayer.emplace(uid, false).second)
            {
                Engine::Log::Warning("ModeController.UpdateMatchedInfo: ticket " + ticketId +
                                     " lists the uid \"" + text + "\", which is " +
                                     (ParseUid(text, uid) ? "repeated" : "no number") +
                                     "; the ticket is dropped");
                whole = false;
                break;
            }
        }
        if (whole)
            _matchedTicketMap.emplace(ticketId, std::move(ticket));
    }
}

void GameModeController::TidyMatchedUids()
{
    const uint16_t wait = Config().matchMakingConfig.matched_wait;
    for (auto& [ticketId, ticket] : _matchedTicketMap)
    {
        if (AgeSeconds(ticket) <= wait)
            continue;
        UserLeaveCount += static_cast<int32_t>(
            std::erase_if(ticket.UidPlayer, [](const auto& entry) { return !entry.second; }));
    }
}

bool GameModeController::VerifyMatchedTicketUid(uint64_t uid, const std::string& ticketId) const
{
    if (ticketId.empty())
        return false;
    const auto it = _matchedTicketMap.find(ticketId);
    if (it == _matchedTicketMap.end() || AgeSeconds(it->second) > Config().matchMakingConfig.matched_wait)
        return false;
    return it->second.UidPlayer.contains(uid);
}

bool GameModeController::TryVerifyMatchedTicketUid(uint64_t uid, const std::string& ticketId)
{
    if (!VerifyMatchedTicketUid(uid, ticketId))
        return false;
    _matchedTicketMap.at(ticketId).UidPlayer[uid] = true;
    return true;
}

void GameModeController::RemoveMatchedTicketUid(uint64_t uid, const std::string& ticketId)
{
    if (ticketId.empty())
        return;
    const auto it = _matchedTicketMap.find(ticketId);
    if (it != _matchedTicketMap.end() && it->second.UidPlayer.erase(uid) > 0)
        ++UserLeaveCount;
}

bool GameModeController::HasThreePlayersTicketNow() const
{
    return std::any_of(_matchedTicketMap.begin(), _matchedTicketMap.end(),
                       [](const auto& entry) { return entry.second.UidPlayer.size() == 3; });
}

bool GameModeController::HasUnJoinedUser() const
{
    const MatchMakingConfig& matchMaking = Config().matchMakingConfig;
    if (!matchMaking.enableMatchMaking)
        return false;
    for (const auto& [ticketId, ticket] : _matchedTicketMap)
    {
        if (AgeSeconds(ticket) > matchMaking.matched_wait)
            continue;
        if (std::any_of(ticket.UidPlayer.begin(), ticket.UidPlayer.end(),
                        [](const auto& entry) { return !entry.second; }))
            return true;
    }
    return false;
}

} // namespace Wobbly
