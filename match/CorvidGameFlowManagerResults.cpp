// The level end of the level state machine: level scores, team scores, ranks, appraisals, global medals,
// the finish notices, the battle event log's records, the level's conferences and the backend reports.
#include "match/CorvidGameFlowManager.h"

#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/config/AppConfig.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/ILobbyService.h"
#include "match/MatchCalls.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "net/room/model/Player.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/roster/AppraisesSummery.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>

namespace Wobbly
{
namespace
{
using Profile = std::shared_ptr<PlayerBasicInfo>;

// Appraise::None and any value outside the listed grades give an empty string. DoGameOver relies
// on this for a player whose GameAppraises list is empty.
const char* GradeName(Appraise grade)
{
    switch (grade)
    {
    case Appraise::S:
        return "S";
    case Appraise::A:
        return "A";
    case Appraise::B:
        return "B";
    case Appraise::C:
        return "C";
    case Appraise::SS:
        return "SS";
    case Appraise::None:
        break;
    }
    return "";
}

// Players are matched by UID and not by pointer, so another profile object of the same player
// still counts. Null entries are skipped, and an empty list gives false.
bool Contains(const std::vector<Profile>& list, uint64_t uid)
{
    return std::any_of(list.begin(), list.end(), [uid](const Profile& p) { return p && p->UID == uid; });
}

// Without an active scene the name is empty; CalculateGlobalMedal then still gives its medals,
// with an empty scene name.
std::string ActiveSceneName()
{
    const Engine::Scene* scene = Engine::Runtime::Get().Scenes().GetActiveScene();
    return scene != nullptr ? scene->Name() : std::string();
}

// Every link of the configuration chain may be null. The bound is then 0, and the clamp in
// PostDataToLobbyServer gives every eliminated player rank 0.
int32_t BucketAUpperBound()
{
    const AppConfig* config = AppConfig::Instance();
    if (config == nullptr || !config->Config().eliminationConfig ||
        !config->Config().eliminationConfig->bucketARange)
        return 0;
    return config->Config().eliminationConfig->bucketARange->upperBound;
}
} // namespace

// With three levels, 2 steps give 3 >= 3 and the level is the last; 1 step gives 2 >= 3 and it is
// not. A step count past the end of the list also counts as the last level. Without a controller
// or a mode the answer is false, so work reserved for the last level is not started.
bool CorvidGameFlowManager::IsLastCompetitionLevel() const
{
    const GameFlowController* controller = Controller();
    const GameModeController* mode = ModeController();
    if (controller == nullptr || mode == nullptr)
        return false;
    return static_cast<size_t>(controller->GetMultiLevelSteps() + 1) >= mode->CompetitionLevels.size();
}

// The order of the steps matters. The losers are sorted before they are copied, notified and
// ranked, and a competition's scores are set before the log reads the battle result. Observation
// stops before the mode is checked, so it ends even when there is nothing to settle.
void CorvidGameFlowManager::DoGameOver()
{
    StopObserving();
    GameModeController* mode = ModeController();
    PlayerManager* roster = Roster();
    if (mode == nullptr)
        return;
    // Equal scores keep their settlement order.
    std::stable_sort(mode->LosersInfo.begin(), mode->LosersInfo.end(),
                     [](const Profile& a, const Profile& b)
                     { return (a ? a->InnerScore : 0) > (b ? b->InnerScore : 0); });
    FormatNpcState(NpcState::Stop);
    // May fill GameAppraise, which the competition's log record further down reads on the last
    // level, so it has to run before the log.
    RecalculateAppraises();
    const bool competition = mode->GameMode == GameMode::GroupCompetition;
    if (competition)
        SetGameScore();
    // The lists are copied: a finish notice records losers, which may touch the match's lists.
    const std::vector<Profile> winners = mode->WinnersInfo;
    const std::vector<Profile> losers = mode->LosersInfo;
    for (const Profile& winner : winners)
        FinishPlayer(winner, true, true);
    for (const Profile& loser : losers)
        FinishPlayer(loser, false, true);
    FinishTime = Engine::Time::UnixTimeMs();
    if (roster != nullptr)
    {
        for (PlayerBase* character : roster->PlayingPlayerList())
        {
            Engine::Object::KeepAcrossLoads(character->GetSceneObject());
            if (character->controller != nullptr)
                character->controller->UpdatePlayerConfigStatus(PlayerConfigStatus::Normal);
        }
    }
    Aclogger* log = Aclogger::instance;
    const bool lastLevel = IsLastCompetitionLevel();
    if (log != nullptr && roster != nullptr)
    {
        for (const Profile& profile : roster->PlayerInfosInScene())
        {
            // Bots get no result record in the event log.
            if (!profile || profile->IsAI)
                continue;
            if (!competition)
            {
                // Outside a competition the record carries the first entry of GameAppraises; an
                // empty list must not be indexed and counts as no grade.
                const Appraise first =
                    profile->GameAppraises.empty() ? Appraise::None : profile->GameAppraises[0];
                log->AcLogResultBattle(ToAcLogProfile(*profile),
                                       GetPlayerRelateResultStr(*profile).value_or(""), GradeName(first));
            }
            else if (lastLevel && roster->CompetitionPlayers.size() >= 4)
            {
                // Written only on the last level and with at least four teams in the roster, since
                // the text always lists four scores. Earlier competition levels leave just the mid
                // result below.
                log->AcLogResultBattle(ToAcLogProfile(*profile),
                                       TeamScoreText(profile->BattleTeamId, roster->CompetitionPlayers),
                                       profile->GameAppraise.value_or(""));
            }
        }
    }
    if (competition)
    {
        if (log != nullptr)
        {
            std::vector<AcLogProfile> winnerViews;
            for (const Profile& winner : mode->WinnersInfo)
                if (winner)
                    winnerViews.push_back(ToAcLogProfile(*winner));
            log->AcLogMidResult(GetBattleResultStr().value_or(""), winnerViews);
        }
        if (lastLevel)
            CalculateGlobalMedal();
    }
    SetGroupRank();
    const GameFlowController* controller = Controller();
    ILobbyService* lobby = controller != nullptr ? controller->LobbyService() : nullptr;
    if (lobby != nullptr && lobby->IsAvailable())
    {
        // The pointer is null when SetLevelConference never got its answer. The answer is dropped
        // afterwards, so the camps of this level cannot be passed again at the end of the next
        // one.
        lobby->DoFinishBattleLevelConference(_battleLevelInitRsp.get());
        _battleLevelInitRsp.reset();
    }
}

// A loser is recorded before the checks for bots, roster records and characters, so losers without
// any of these still count as eliminated. Only the notice needs a human with a character and a
// network participant, and it goes to that participant alone.
void CorvidGameFlowManager::FinishPlayer(const Profile& profile, bool isWin, bool gameover)
{
    GameModeController* mode = ModeController();
    if (!profile || mode == nullptr)
        return;
    if (!isWin)
        mode->RecordEliminationPlayer(profile);
    if (profile->IsAI)
        return;
    PlayerManager* roster = Roster();
    std::shared_ptr<PlayerWrapper> record;
    if (roster == nullptr || !roster->TryGetWrapperByUid(profile->UID, record) || !record)
        return;
    PlayerBase* character = record->InnerPlayer();
    if (character == nullptr)
        return;
    if (Corvid::Network::Player* participant = Participant(*character))
        TargetRpc("TargetRpcOnPlayerFinish", participant, MatchCalls::Args(isWin, gameover));
}

// The sum starts at 1, so a winner gains something even when the losers hold nothing. Losers with
// 3 and 4 give 1 + 3 + 4 = 8, and a winner with 2 ends at 10. Each winner gains the whole sum, not
// a share of it. The gain is added to InnerScore, so a second call for the same level would add it
// again.
void CorvidGameFlowManager::SetLevelScore()
{
    GameModeController* mode = ModeController();
    if (mode == nullptr)
        return;
    int32_t sum = 1;
    for (const Profile& loser : mode->LosersInfo)
        if (loser)
            sum += loser->InnerScore;
    for (const Profile& winner : mode->WinnersInfo)
        if (winner)
            winner->InnerScore += sum;
}

// Personal scores come first and the battle group's own scoring follows. A flow without a battle
// group stops after the personal scores.
void CorvidGameFlowManager::SetGameScore()
{
    SetLevelScore();
    if (IBattleGroup* group = BattleGroup())
    {
        group->SetScore();
        group->Log("SetScore");
    }
}

// Winners come first, then the losers in their present order, which DoGameOver has sorted by
// score. With a group type, the rank is the number of different groups met so far: groups 2, 2, 0,
// 1 give ranks 1, 1, 2, 3. With ErrorType each player takes the position in the joined list.
void CorvidGameFlowManager::SetGroupRank()
{
    GameModeController* mode = ModeController();
    if (mode == nullptr)
        return;
    // The copy holds shared pointers, so ranks written through it reach the match's own profiles
    // while its two lists keep their order.
    std::vector<Profile> ranked = mode->WinnersInfo;
    ranked.insert(ranked.end(), mode->LosersInfo.begin(), mode->LosersInfo.end());
    if (GroupType != Wobbly::GroupType::ErrorType)
    {
        std::set<int32_t> seen;
        for (const Profile& profile : ranked)
        {
            if (!profile)
                continue;
            seen.insert(profile->BattleGroupId);
            profile->GroupRank = static_cast<uint32_t>(seen.size());
        }
        return;
    }
    uint32_t rank = 1;
    for (const Profile& profile : ranked)
    {
        if (profile)
            profile->GroupRank = rank;
        // Null entries use up a rank too, so a rank always equals the position in the joined list.
        ++rank;
    }
}

// Runs on the server only, and only once the result is due: on any level of a relaxed match, on
// the last level of a competition, or in an elimination with fewer than two winners left.
void CorvidGameFlowManager::RecalculateAppraises()
{
    GameModeController* mode = ModeController();
    PlayerManager* roster = Roster();
    if (!isServer() || mode == nullptr || roster == nullptr)
        return;
    const bool due = mode->GameMode == GameMode::Relax ||
                     (mode->GameMode == GameMode::GroupCompetition && IsLastCompetitionLevel()) ||
                     (mode->GameMode == GameMode::Elimination && mode->WinnerCounts() < 2);
    if (!due)
        return;
    for (const Profile& profile : roster->PlayerInfosInScene())
    {
        if (!profile)
            continue;
        profile->MedalList = profile->Medals.GetMedalData();
        // A player for whom the elimination reward is already gained keeps the appraisal stored
        // earlier; the medal list above is refreshed either way.
        if (!mode->EliminationGainedReward(profile->UID))
            profile->GameAppraise =
                AppraiseEnumExt::ToString(FinalAppraiseWithMedal(*profile, mode->GameMode, RoundCount()));
    }
}

// Works in two passes, because the highest count is not known until every record has been read.
// The first pass keeps a count and a timer for each of the four counters, the second gives the
// medal to the records that match both. One player can win several medals.
void CorvidGameFlowManager::CalculateGlobalMedal()
{
    PlayerManager* roster = Roster();
    if (roster == nullptr)
        return;
    // Pointers to members let one loop serve all four counters. The threshold entry is a
    // zero-based row of the medal table, here always the medal number less one.
    struct Counter
    {
        uint32_t medal;
        size_t thresholdEntry;
        int32_t PlayerWrapper::*count;
        float PlayerWrapper::*timer;
    };
    // Award order: medals 1, 3, 4, 2.
    static constexpr Counter counters[] = {
        {1, 0, &PlayerWrapper::UseItemCount, &PlayerWrapper::UseItemTimer},
        {3, 2, &PlayerWrapper::CharacterAttackCount, &PlayerWrapper::CharacterAttackTimer},
        {4, 3, &PlayerWrapper::CharacterBeAttackCount, &PlayerWrapper::CharacterBeAttackTimer},
        {2, 1, &PlayerWrapper::CharacterItemAttackCount, &PlayerWrapper::CharacterItemAttackTimer},
    };
    const std::vector<Template::MedalConfiguration>& table = PlayerMedal::MedalConfigurations();
    // Rows 0 to 3 are indexed below without another check, so a shorter table has to end the
    // method here.
    if (table.size() < 4)
    {
        Engine::Log::Error("level flow: the medal table has " + std::to_string(table.size()) +
                           " rows; no global medal is given");
        return;
    }
    // Collected once, so both passes see the same records in the same order.
    std::vector<std::shared_ptr<PlayerWrapper>> records;
    for (const Profile& profile : roster->PlayerInfosInScene())
    {
        std::shared_ptr<PlayerWrapper> record;
        if (profile && roster->TryGetWrapperByUid(profile->UID, record) && record)
            records.push_back(std::move(record));
    }
    float best[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float bestTimer[4];
    // The largest float lets the first timer recorded for a counter replace the starting value.
    std::fill(std::begin(bestTimer), std::end(bestTimer), std::numeric_limits<float>::max());
    for (const std::shared_ptr<PlayerWrapper>& record : records)
    {
        for (size_t c = 0; c < 4; ++c)
        {
            const float count = static_cast<float>((*record).*counters[c].count);
            // The comparison is strict: an equal count met later leaves the recorded timer alone,
            // and a counter that is zero for everyone records nothing.
            if (count > best[c])
            {
                best[c] = count;
                bestTimer[c] = std::min(bestTimer[c], (*record).*counters[c].timer);
            }
        }
    }
    const std::string scene = ActiveSceneName();
    for (const std::shared_ptr<PlayerWrapper>& record : records)
    {
        for (size_t c = 0; c < 4; ++c)
        {
            const float threshold = static_cast<float>(table[counters[c].thresholdEntry].Value());
            // Reaching the threshold exactly is enough. Comparing floats with == works here
            // because the best values were copied from these same fields, without arithmetic in
            // between.
            if (best[c] >= threshold && static_cast<float>((*record).*counters[c].count) == best[c] &&
                (*record).*counters[c].timer == bestTimer[c] && record->BasicInfo())
                record->BasicInfo()->Medals.AddMedal(counters[c].medal, scene);
        }
    }
}

// Scores 10, 30, 20, 0 of teams 0 to 3 give "2,10,30,20,0" for team 2, as one team scores higher.
// Only strictly higher scores count, so tied teams share a rank. Scores are placed by team id, so
// the order of the groups does not matter, and a team that is absent shows as 0.
std::string CorvidGameFlowManager::TeamScoreText(int32_t battleTeamId,
                                                 const std::vector<CompetitionPlayers>& groups)
{
    int32_t scores[4] = {0, 0, 0, 0};
    for (const CompetitionPlayers& group : groups)
    {
        const int32_t id = group.TeamData.BattleTeamId;
        if (id >= 0 && id < 4)
            scores[id] = group.TeamData.Scores;
    }
    int32_t rank = 1;
    // A team outside 0..3 has no entry to rank by.
    if (battleTeamId >= 0 && battleTeamId < 4)
    {
        for (const int32_t score : scores)
            rank += score > scores[battleTeamId] ? 1 : 0;
    }
    return std::to_string(rank) + "," + std::to_string(scores[0]) + "," + std::to_string(scores[1]) + "," +
           std::to_string(scores[2]) + "," + std::to_string(scores[3]);
}

// The group id is the position in the colon-separated scores. For group 0, "5:9:7" has two higher
// values and gives "3,5,9,7".
std::string CorvidGameFlowManager::LostBattleResultText(int32_t groupId, const std::string& result)
{
    std::vector<int64_t> parts;
    size_t start = 0;
    while (true)
    {
        const size_t end = result.find(':', start);
        // The last part has no colon behind it and takes the rest of the text. An empty text still
        // yields one empty part.
        const std::string_view part = std::string_view(result).substr(
            start, end == std::string::npos ? std::string::npos : end - start);
        int64_t value = 0;
        // A part that does not begin with a number leaves the value at 0 and ranks as such: "x:2"
        // gives group 0 the text "2,x,2", as the listed scores keep their original wording.
        std::from_chars(part.data(), part.data() + part.size(), value);
        parts.push_back(value);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    int32_t rank = 1;
    // A group id without a matching part keeps rank 1. The sign is tested before the cast, which
    // would turn a negative id into a huge index.
    if (groupId >= 0 && static_cast<size_t>(groupId) < parts.size())
    {
        for (const int64_t value : parts)
            rank += value > parts[static_cast<size_t>(groupId)] ? 1 : 0;
    }
    std::string listed = result;
    std::replace(listed.begin(), listed.end(), ':', ',');
    return std::to_string(rank) + "," + listed;
}

// Only writes a log record and leaves the match untouched. Nothing is written unless the leaver
// has a playing character of type Player with a profile.
void CorvidGameFlowManager::PlayerLeftRoom(Corvid::Network::Player* player)
{
    PlayerManager* roster = Roster();
    if (player == nullptr || roster == nullptr)
        return;
    PlayerBase* character = roster->GetPlayingPlayer(player->ActorNumber());
    if (character == nullptr || dynamic_cast<Player*>(character) == nullptr || !character->PlayerWrap() ||
        !character->PlayerWrap()->BasicInfo())
        return;
    Aclogger* log = Aclogger::instance;
    const GameModeController* mode = ModeController();
    if (log == nullptr || mode == nullptr)
        return;
    const PlayerBasicInfo& profile = *character->PlayerWrap()->BasicInfo();
    const std::optional<std::string> battleResult = GetBattleResultStr();
    // A battle result is ranked by the leaver's group. When it is missing or empty, the text is
    // the one made for this player alone, or empty if there is none either.
    const std::string result = battleResult && !battleResult->empty()
                                   ? LostBattleResultText(profile.BattleGroupId, *battleResult)
                                   : GetPlayerRelateResultStr(profile).value_or("");
    // The status stays 0 for a player in neither list. Winners are tested first, but only in a
    // goal flow; in other flows a winner who is not also among the losers gets 0.
    int32_t status = 0;
    if (IsGoalFlow() && Contains(mode->WinnersInfo, profile.UID))
        status = 2;
    else if (Contains(mode->LosersInfo, profile.UID))
        status = 1;
    log->AcLogBattleLost(ToAcLogProfile(profile), player->LeaveReason == 7 ? 1 : 0,
                         character->GetSaveGroupIndex(), result, status);
}

void CorvidGameFlowManager::PlayerLeftRoomServer(Corvid::Network::Player* player)
{
    (void)player;
}

// Each path either calls the callback itself or hands it on to the finish report, so the caller
// can wait for it. A mode without a case below counts as delivered. The leave reports go out
// before the finish report.
void CorvidGameFlowManager::PostDataToLobbyServer(GameMode gameMode, std::function<void(bool delivered)> done)
{
    const GameFlowController* controller = Controller();
    ILobbyService* lobby = controller != nullptr ? controller->LobbyService() : nullptr;
    GameModeController* mode = ModeController();
    PlayerManager* roster = Roster();
    // Without a backend there is nothing to send: the report counts as done.
    if (lobby == nullptr || !lobby->IsAvailable() || mode == nullptr)
    {
        if (done)
            done(true);
        return;
    }
    if (roster != nullptr)
    {
        for (const Profile& profile : roster->PlayerInfosInScene())
            if (profile)
                lobby->PostLobbyUserLeave(*profile);
    }
    switch (gameMode)
    {
    case GameMode::Relax:
        lobby->PostLobbyGoalGameFinish(mode->WinnersInfo, mode->LosersInfo, std::move(done));
        return;
    case GameMode::Elimination:
    {
        if (!mode->WinnersInfo.empty() && mode->WinnersInfo.front())
        {
            mode->WinnersInfo.front()->GroupRank = 1;
            mode->WinnersInfo.front()->IsMvpOrSvp = true;
        }
        const int32_t worst = BucketAUpperBound();
        int32_t k = 0;
        for (const Profile& eliminated : mode->EliminationPlayerList)
        {
            if (eliminated)
            {
                // With a bound of 8 the first three entries get ranks 8, 7 and 6. The clamp keeps
                // a long list at 0, since a negative number would wrap round in the unsigned rank.
                // The index also advances over null entries.
                eliminated->GroupRank = static_cast<uint32_t>(std::max(worst - k, 0));
                eliminated->IsMvpOrSvp = false;
            }
            ++k;
        }
        lobby->PostLobbyGoalGameFinish(mode->WinnersInfo, mode->EliminationPlayerList, std::move(done));
        return;
    }
    case GameMode::GroupCompetition:
    {
        // The lists still hold the last level's outcome. They are rebuilt from the team standings,
        // so the report covers teams: the first team after sorting wins and all others lose.
        // Without a roster both lists are sent empty.
        mode->WinnersInfo.clear();
        mode->LosersInfo.clear();
        if (roster != nullptr)
        {
            std::vector<CompetitionPlayers>& groups = roster->CompetitionPlayers;
            // Sorts the roster's own list in place, so later readers see the teams in ranked order
            // too. Teams that compare as equal keep their order.
            std::stable_sort(groups.begin(), groups.end(),
                             [](const CompetitionPlayers& a, const CompetitionPlayers& b)
                             { return a.CompareTo(b) < 0; });
            for (size_t g = 0; g < groups.size(); ++g)
            {
                for (const std::shared_ptr<PlayerWrapper>& member : groups[g].Players)
                {
                    if (member && member->BasicInfo())
                        (g == 0 ? mode->WinnersInfo : mode->LosersInfo).push_back(member->BasicInfo());
                }
            }
        }
        lobby->PostLobbyGoalGameFinish(mode->WinnersInfo, mode->LosersInfo, std::move(done));
        return;
    }
    }
    if (done)
        done(true);
}

void CorvidGameFlowManager::SetLevelConference()
{
    const GameFlowController* controller = Controller();
    const GameModeController* mode = ModeController();
    ILobbyService* lobby = controller != nullptr ? controller->LobbyService() : nullptr;
    if (mode == nullptr || mode->GameMode == GameMode::Relax || lobby == nullptr || !lobby->IsAvailable())
        return;
    // The answer can arrive after this call has returned, so the callback holds a Ref and checks
    // it before storing the camps. The conference ids are sent even when the flow is gone, as they
    // come from the roster's records and not from the answer.
    const Engine::Ref<CorvidGameFlowManager> self(this);
    lobby->DoInitBattleLevelConference(
        [self](std::shared_ptr<const BattleLevelInitRsp> camps)
        {
            if (CorvidGameFlowManager* flow = self.Get())
                flow->_battleLevelInitRsp = std::move(camps);
            PlayerManager* roster = PlayerManager::Instance();
            if (roster == nullptr)
                return;
            for (PlayerBase* character : roster->PlayingPlayerList())
            {
                // Characters without a record and bots are skipped. The id travels as text.
                const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
                if (record && !record->IsAI())
                    character->ClientRpc("RPCSetGroupConferenceId",
                                         MatchCalls::Args(std::to_string(record->GroupConferenceId)));
            }
        });
}

} // namespace Wobbly
