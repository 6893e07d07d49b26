// The battle controller at a level's end: the level result to the clients, the next level of an
// elimination battle or a group competition through the waiting scene, or the end of the battle with its
// report; and the elimination standings a phone may ask for.
#include "match/GameFlowController.h"

#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/config/AppConfig.h"
#include "match/CorvidGameFlowManager.h"
#include "match/EliminateResultData.h"
#include "match/MatchCalls.h"
#include "match/TeamResistResultData.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
// Null when there is no AppConfig instance. Callers then fall back to a wait of zero, so a level
// change still goes through without a configuration.
const AppConfigModel* Config()
{
    const AppConfig* config = AppConfig::Instance();
    return config != nullptr ? &config->Config() : nullptr;
}
} // namespace

// Closes the level that has just ended. The group competition reaches HandleGameOverPart2 through
// a delayed routine; the other modes call it directly, so there the result, the step to the next
// level or the battle's end all happen inside this call.
void GameFlowController::HandleGameOver()
{
    _waitingGameFlowInit = true;
    ++_levelsPlayed;
    // The hook runs before NextLevel() advances _multiLevelSteps, so a listener still sees the
    // step of the level that was just played.
    if (LevelResultReport && isServer())
        LevelResultReport(*this);
    SetAllPlayersVisible(false);
    ResetPlayerGroupIndex();
    // Holds the result back for the configured display time. The players are already hidden by
    // then, and nothing has yet been sent to the clients about the end of the level.
    if (_modeController.GameMode == GameMode::GroupCompetition)
    {
        const AppConfigModel* config = Config();
        StartRoutine(DelayedGameOverPart2(
            config != nullptr ? config->competitionConfig.battleSettlementSingleDisplayTime : 0.0f));
        return;
    }
    HandleGameOverPart2();
}

Engine::Routine GameFlowController::DelayedGameOverPart2(float delay)
{
    if (delay > 0.0f)
        co_await Engine::WaitForSeconds(delay);
    HandleGameOverPart2();
}

// The order matters: GetResult() reads _multiLevelSteps and NextLevel() advances it. After the
// first competition level the step is 0 and the result says round 1; were the two swapped, it
// would say round 2.
void GameFlowController::HandleGameOverPart2()
{
    SendToClients("RpcLevelOverClient", MatchCalls::Args(GetResult()));
    if (CorvidGameFlowManager::ClearGearFactoryPool)
        CorvidGameFlowManager::ClearGearFactoryPool();
    if (Corvid::Network::CorvidNetworkManager* manager = Manager())
        manager->ResetStartPoint();
    const bool next = NextLevel();
    // With isServerOnly() the waiting scene stands in between the two levels while
    // LoadNextLevels() sits out its delays. Otherwise the finished level stays loaded until the
    // next one replaces it.
    if (next && isServerOnly())
        LoadScene(kLevelWaitingScene, 0.0f, 0.0f, nullptr);
    if (next)
    {
        _modeController.SetCustomProperties();
        StartRoutine(LoadNextLevels());
        return;
    }
    EndBattle();
}

// Tells the clients that the battle is over, hands the report to the game flow and, with
// isServerOnly(), starts the routine that ends the process. That routine watches _reportSettled,
// which the outcome callback sets.
void GameFlowController::EndBattle()
{
    Engine::Log::Info("GameFlowController: the battle is over after " + std::to_string(_levelsPlayed) +
                      " level(s)");
    if (BattleResultReport && isServer())
        BattleResultReport(*this);
    SendToClients("RpcGameOverClient");
    _isGameOver = true;
    // Cleared before the report is posted, because the outcome may arrive inside that call;
    // clearing it later would wipe out the answer and make the quit routine wait for its whole
    // limit.
    _reportSettled = false;
    // The outcome can arrive after the controller is gone, so the callback keeps a Ref and looks
    // the object up again instead of capturing this.
    Engine::Ref<GameFlowController> self(this);
    const auto settled = [self](bool delivered)
    {
        GameFlowController* controller = self.Get();
        // Only the first outcome counts; a later one neither changes the flag nor logs a second
        // line.
        if (controller == nullptr || controller->_reportSettled)
            return;
        controller->_reportSettled = true;
        if (delivered)
            Engine::Log::Info("GameFlowController: the battle report was sent");
        else
            Engine::Log::Error("GameFlowController: the battle report finally failed");
    };
    // Without a game flow there is no report to wait for, so it counts as settled at once and does
    // not hold up the quit.
    if (IGameFlow* flow = GameFlow())
        flow->PostDataToLobbyServer(_modeController.GameMode, settled);
    else
        settled(true);
    if (isServerOnly())
        StartRoutine(QuitAfterGameOver());
}

// Waits the fixed delay first, then polls four times a second until the report is settled or the
// deadline passes. The deadline is set after the first wait, hence the subtraction:
// kReportWaitLimit counts from the start of the routine. A limit no longer than the delay means no
// polling at all.
Engine::Routine GameFlowController::QuitAfterGameOver()
{
    co_await Engine::WaitForSeconds(kGameOverQuitDelay);
    // The report's own retries may outlast the quit delay: the process waits for its outcome.
    const double deadline = Engine::Time::TimeSinceStartAsDouble() + (kReportWaitLimit - kGameOverQuitDelay);
    while (!_reportSettled && Engine::Time::TimeSinceStartAsDouble() < deadline)
        co_await Engine::WaitForSeconds(0.25f);
    if (!_reportSettled)
        Engine::Log::Error("GameFlowController: no outcome of the battle report after " +
                           std::to_string(static_cast<int>(kReportWaitLimit)) + " s; quitting without it");
    Engine::Log::Info("GameFlowController: quitting after game over");
    Engine::Application::Quit(0);
}

// Decides whether another level follows and also advances _multiLevelSteps, so it must run once
// per finished level. A test-only configuration stops after one level in every mode.
bool GameFlowController::NextLevel()
{
    const AppConfig* config = AppConfig::Instance();
    if (config != nullptr && config->IsTestOnly)
        return false;
    switch (_modeController.GameMode)
    {
    case GameMode::Elimination:
        if (!EliminationGoesOn(true))
            return false;
        ++_multiLevelSteps;
        return true;
    case GameMode::GroupCompetition:
        // Advances before the check, and keeps the new value even when the check fails.
        // NextCompetitionLevels() relies on this: it uses _multiLevelSteps as it finds it and must
        // not add to it again.
        ++_multiLevelSteps;
        return CheckCompetitionLevels(_multiLevelSteps);
    case GameMode::Relax:
        break;
    }
    return false;
}

// An elimination needs at least two winners and one loser to go on. Of four players, two winners
// continue; one winner is the normal end and logs nothing; none or all four end the battle with an
// error. NextLevel() passes true for explain, while GetEliminateData() passes false because
// standings can be asked for repeatedly and would fill the log.
bool GameFlowController::EliminationGoesOn(bool explain) const
{
    const int32_t winners = _modeController.WinnerCounts();
    const int32_t losers = _modeController.LoserCounts();
    const std::string level =
        "level " + std::to_string(_modeController.SceneId) + " " + _modeController.CurrentSceneName;
    if (winners == 0)
    {
        if (explain)
            Engine::Log::Error("GameFlowController: " + level + " ended with no winner; the battle ends with " +
                               "no winner");
        return false;
    }
    if (winners == 1)
        return false;
    // A level that eliminates nobody would be played again by the same players, for ever.
    if (losers == 0)
    {
        if (explain)
            Engine::Log::Error("GameFlowController: " + level + " decided no loser among its " +
                               std::to_string(winners) + " players; the elimination cannot go on and the " +
                               "battle ends");
        return false;
    }
    return true;
}

Engine::Routine GameFlowController::LoadNextLevels()
{
    switch (_modeController.GameMode)
    {
    case GameMode::Elimination:
        co_await NextEliminationLevels();
        break;
    case GameMode::GroupCompetition:
        co_await NextCompetitionLevels();
        break;
    // Not reached from HandleGameOverPart2(), since NextLevel() returns false for this mode.
    case GameMode::Relax:
        break;
    }
}

Engine::Routine GameFlowController::NextEliminationLevels()
{
    const AppConfigModel* config = Config();
    float wait = 0.0f;
    // The wait grows with the number of losers: with 5 s for the switch and 2 s per player, two
    // losers give 5 + 2 * 2 = 9 s. LoserCounts() is read before the mode controller moves on, so
    // it refers to the level just played.
    if (config != nullptr && config->eliminationConfig)
        wait = static_cast<float>(config->eliminationConfig->levelSwitchWaiting) +
               config->eliminationConfig->waitingTimePerPlayer *
                   static_cast<float>(_modeController.LoserCounts());
    if (wait > 0.0f)
        co_await Engine::WaitForSeconds(wait);
    // Must precede the messages and the load, which all take CurrentSceneName from the mode
    // controller. The clients learn the name kNextLevelLoadDelay before the load begins.
    _modeController.NextEliminationLevels();
    SendToClients("RpcBeforeLoadScene", MatchCalls::Args(_modeController.CurrentSceneName));
    co_await Engine::WaitForSeconds(kNextLevelLoadDelay);
    LoadScene(_modeController.CurrentSceneName, 0.0f, 0.0f, nullptr);
    if (isServerOnly())
    {
        SendToClients("UpdatePlayerNum",
                      MatchCalls::Args(_modeController.PlayerAliveCount, _modeController.WinnerNum));
        SendToClients("RpcLoadScene", MatchCalls::Args(_modeController.CurrentSceneName,
                                                       static_cast<int32_t>(_modeController.SceneId), false));
    }
}

// Follows the same pattern as the elimination, but the wait does not depend on the players, and
// the clients get one more message once the scene has loaded.
Engine::Routine GameFlowController::NextCompetitionLevels()
{
    if (!CheckCompetitionLevels(_multiLevelSteps))
        co_return;
    const AppConfigModel* config = Config();
    const float wait =
        config != nullptr ? static_cast<float>(config->competitionConfig.levelSwitchWaiting) : 0.0f;
    if (wait > 0.0f)
        co_await Engine::WaitForSeconds(wait);
    _modeController.UpdateCompetitionStep(_multiLevelSteps);
    SendToClients("RpcBeforeLoadScene", MatchCalls::Args(_modeController.CurrentSceneName));
    co_await Engine::WaitForSeconds(kNextLevelLoadDelay);
    // The load may finish after the controller is gone, so its callback also goes through a Ref
    // and sends nothing if the object no longer exists.
    Engine::Ref<GameFlowController> self(this);
    LoadScene(_modeController.CurrentSceneName, 0.0f, 1.0f,
              [self]
              {
                  if (GameFlowController* controller = self.Get())
                      controller->SendToClients("RpcPostLoadScene");
              });
    if (isServerOnly())
        SendToClients("RpcLoadScene", MatchCalls::Args(_modeController.CurrentSceneName,
                                                       static_cast<int32_t>(_modeController.SceneId), false));
}

// Builds the text for RpcLevelOverClient: empty for Relax, JSON for the other two modes. It is not
// a pure read, because the competition branch reorders the roster's teams and updates their
// scores.
std::string GameFlowController::GetResult()
{
    switch (_modeController.GameMode)
    {
    case GameMode::Relax:
        return std::string();
    case GameMode::Elimination:
        return GetEliminateData();
    case GameMode::GroupCompetition:
        break;
    }
    TeamResistResultData result;
    if (PlayerManager* roster = Roster())
    {
        std::vector<CompetitionPlayers>& teams = roster->CompetitionPlayers;
        // Sorts the roster's own vector, not a copy, so positions in it taken earlier may no
        // longer fit. Teams with the same id keep their order.
        std::stable_sort(teams.begin(), teams.end(),
                         [](const CompetitionPlayers& a, const CompetitionPlayers& b)
                         { return a.TeamData.BattleTeamId < b.TeamData.BattleTeamId; });
        for (CompetitionPlayers& team : teams)
        {
            team.TeamData.LevelScores = static_cast<int32_t>(team.TotalLevelScore());
            result.Data.push_back(team.TeamData);
        }
    }
    // Rounds count from 1 for the clients, while the step counts from 0.
    result.RoundCount = _multiLevelSteps + 1;
    result.IsFinal = IsLastCompetitionRound();
    const auto* flow = dynamic_cast<const CorvidGameFlowManager*>(GameFlow());
    // Both a null game flow and one of another type make the cast yield null and end up as
    // ErrorType.
    result.GroupType = flow != nullptr ? flow->GetGroupType() : GroupType::ErrorType;
    return result.ToJsonText();
}

// Serves the level result as well as the standings sent on request. It changes nothing, and
// without a roster it gives an empty player list.
std::string GameFlowController::GetEliminateData() const
{
    EliminateResultData result;
    if (const PlayerManager* roster = Roster())
    {
        for (const std::shared_ptr<PlayerWrapper>& record : roster->GetAllPlayerWrapperThroughUidPlayerDict())
        {
            if (!record)
                continue;
            EliminateData entry;
            entry.PlayerData = TeammateData(*record);
            entry.State = _modeController.GetPlayerEliminateState(record->UID());
            result.Data.push_back(std::move(entry));
        }
    }
    result.IsFinal = !EliminationGoesOn(false);
    return result.ToJsonText();
}

// ---------------- elimination standings on request ----------------

void GameFlowController::RequestQuitEliminateData(std::function<void(const std::string&)> callback)
{
    // Holds one callback at a time: a second request before the answer replaces the first, whose
    // callback is then not called.
    quitEliminateDataCallback = std::move(callback);
    Corvid::Network::Player* server = ServerPlayer();
    Corvid::Network::CorvidNetworkView* view = ControllerView();
    if (server == nullptr || view == nullptr)
    {
        Engine::Log::Warning("GameFlowController: no server to ask for the elimination standings");
        return;
    }
    MatchCalls::Send(*view, "RequestQuitEliminateDataServer", *server,
                     MatchCalls::Args(Corvid::Network::CorvidNetwork::LocalActorNumber()));
}

void GameFlowController::RequestQuitEliminateDataServer(int32_t askingActor)
{
    if (!isServer())
        return;
    // A received request is answered to its sender, whoever its argument names.
    if (const int32_t sender = Corvid::Network::CorvidNetwork::RpcSenderActorNr(); sender >= 0)
        askingActor = sender;
    Corvid::Network::Room* room = Corvid::Network::CorvidNetwork::CurrentRoom();
    Corvid::Network::Player* asking = room != nullptr ? room->GetPlayer(askingActor) : nullptr;
    const double now = Engine::Time::RealtimeSinceStartupAsDouble();
    auto last = std::find_if(_standingsAnswers.begin(), _standingsAnswers.end(),
                             [askingActor](const auto& entry) { return entry.first == askingActor; });
    // Refuses an actor that is not in the room, or one answered less than kStandingsAnswerInterval
    // ago. The interval is kept per actor, so one asker does not block another.
    if (asking == nullptr ||
        (last != _standingsAnswers.end() && now - last->second < kStandingsAnswerInterval))
    {
        ++_refusedStandingsRequests;
        Engine::Log::Warning("GameFlowController: standings request for actor " +
                             std::to_string(askingActor) +
                             (asking == nullptr ? " (not in the room)" : " (too frequent)") + " refused (" +
                             std::to_string(_refusedStandingsRequests) + " so far)");
        return;
    }
    // Only answered requests are noted. A refused one does not lengthen the asker's wait, and an
    // actor outside the room gets no entry.
    if (last == _standingsAnswers.end())
        _standingsAnswers.emplace_back(askingActor, now);
    else
        last->second = now;
    SendTo(*asking, "RequestQuitEliminateDataClient", MatchCalls::Args(GetEliminateData()));
}

void GameFlowController::RequestQuitEliminateDataClient(const std::string& standings)
{
    if (!quitEliminateDataCallback)
        return;
    // The callback is moved out and the member cleared before the call, so a callback that asks
    // again stores its new request without losing it here. The explicit null is needed because a
    // moved-from std::function has an unspecified value.
    const std::function<void(const std::string&)> callback = std::move(quitEliminateDataCallback);
    quitEliminateDataCallback = nullptr;
    callback(standings);
}

} // namespace Wobbly
