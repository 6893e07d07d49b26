/*
 * Runs a race to a finish line, from the placing of the characters at the start to the final
 * ranking and grades. On the server, arrivals come in through the goal's event and leavers through
 * PlayerLeftRoom, and both go through UpdateBattleSettlement, which notes the time and files the
 * profile as winner or loser. Flow ends the race once enough winners are in, SettlementPlayers
 * ranks those still running, and DoGameOver grades everyone from the noted times. Clients follow
 * through game events and the Rpc handlers. Init must run for each level, since it clears the
 * counts and subscribes.
 */
#include "modes/race/CorvidGameFlowManager_Goal.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/text/StringFormat.h"
#include "gear/modes/Goal.h"
#include "gear/modes/RedLightParts.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/MatchCalls.h"
#include "match/logs/Aclogger.h"
#include "modes/LevelFlowHelpers.h"
#include "modes/race/RaceServices.h"
#include "net/objects/facade/SceneManagerHelper.h"
#include "net/room/model/Player.h"
#include "player/character/CharacterServices.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/roster/AppraisesSummery.h"
#include "player/roster/PlayerAppraises.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
using LevelFlow::ActiveSceneName;
using LevelFlow::GradeName;
using LevelFlow::ProfileOf;
using Profile = std::shared_ptr<PlayerBasicInfo>;

// The battle message of an arrival (its type number in the battle-message table).
constexpr CharacterMessageType kReachGoalMessage = static_cast<CharacterMessageType>(7);

// A copy of the racing characters, for loops that may change the roster's shared list.
std::vector<PlayerBase*> Racing(PlayerManager* roster)
{
    // Without a roster the result is an empty list, so callers can loop without a null check.
    return roster != nullptr ? roster->PlayingPlayerList() : std::vector<PlayerBase*>();
}

// Gives the zero-based place in the list. Empty entries are passed over but still take up a place,
// as they do in ResultTable.
std::optional<size_t> PositionOf(const std::vector<Profile>& list, uint64_t uid)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->UID == uid)
            return i;
    return std::nullopt;
}
} // namespace

CorvidGameFlowManager_Goal::~CorvidGameFlowManager_Goal()
{
    // The handlers capture `this`, so none may stay subscribed after the object is gone.
    Unsubscribe();
}

// ---------------- level start and end of the scene ----------------

void CorvidGameFlowManager_Goal::Init()
{
    CorvidGameFlowManager::Init();
    // The times are also the record of who is already settled. Left over from an earlier level,
    // they would keep a leaver from being listed.
    _winnerCount = 0;
    _reachGoalDuration.clear();
    _leavers.clear();
    Subscribe();
}

void CorvidGameFlowManager_Goal::Deinit()
{
    Unsubscribe();
}

void CorvidGameFlowManager_Goal::Subscribe()
{
    // Makes a second Init harmless: with two goal handlers, one arrival would be settled twice and
    // use up two winner places.
    Unsubscribe();
    _clientEvents.Once(GameEventAdapter::OnClientCameraAnimation, [this] { OnClientCameraAnimation(); });
    _clientEvents.Once(GameEventAdapter::OnClientCount, [this] { OnClientCount(); });
    _clientEvents.Once(GameEventAdapter::OnClientGameStart, [this] { OnClientGameStart(); });
    _clientEvents.Once(GameEventAdapter::OnClientLevelCompleted,
                       [this](const std::string& result) { OnClientGameOver(result); });
    if (Goal* finish = goal.Get())
    {
        _goalSubscription = finish->onGoal.Add([this](PlayerBase& character) { OnGoalOnOnGoal(character); });
        // Remembers which goal the subscription belongs to, so Unsubscribe removes it from that
        // one even if `goal` has since been changed.
        _subscribedGoal = finish;
    }
}

void CorvidGameFlowManager_Goal::Unsubscribe()
{
    _clientEvents.Clear();
    // A goal that no longer exists gives null here, and there is nothing left to remove the
    // handler from.
    if (Goal* finish = _subscribedGoal.Get())
        finish->onGoal.Remove(_goalSubscription);
    _subscribedGoal = nullptr;
    _goalSubscription = 0;
}

// ---------------- client intro handlers (each once per level) ----------------

void CorvidGameFlowManager_Goal::OnClientCameraAnimation()
{
    // Control comes back in two steps: the camera at the count, movement at the start of play.
    if (PlayerBase* local = localPlayer())
    {
        local->SetStartPosition();
        local->EnableControl(false);
        local->EnableCameraControl(false);
    }
}

void CorvidGameFlowManager_Goal::OnClientCount()
{
    if (PlayerBase* local = localPlayer())
    {
        local->EnableCameraControl(true);
        local->ResetCamera();
    }
}

void CorvidGameFlowManager_Goal::OnClientGameStart()
{
    if (PlayerBase* local = localPlayer())
    {
        if (local->controller != nullptr)
            local->controller->DisableMovementButNotAnimation(false);
        local->EnableControl(true);
    }
    // The server opens the border in DoGameStart; this does the same in the client's own scene.
    if (Engine::SceneObject* border = startBorder.Get())
        border->SetActive(false);
    StartVibrations(kHapticWarning);
}

void CorvidGameFlowManager_Goal::OnClientGameOver(const std::string& result)
{
    (void)result;
    const PlayerBase* local = localPlayer();
    const std::shared_ptr<PlayerWrapper> record = local != nullptr ? local->PlayerWrap() : nullptr;
    // RpcOnPlayerGoalClient marks the local player Finished on arrival, so somebody who reached
    // the goal feels the success vibration only, and everyone else gets this one.
    if (record && record->State() != PlayerState::Finished)
        StartVibrations(kHapticFailure);
}

// ---------------- server steps ----------------

void CorvidGameFlowManager_Goal::DoCameraAnimation()
{
    // The start positions are dealt out first, because ResetPosition later sends each character to
    // the one it was given.
    RandomPlayerStartPosition();
    FormatNpcState(NpcState::Stop);
    StartRoutine(ResetPosition());
    CorvidGameFlowManager::DoCameraAnimation();
}

Engine::Routine CorvidGameFlowManager_Goal::ResetPosition()
{
    co_await Engine::WaitForSeconds(kResetPositionDelay);
    // The list is taken after the wait, so it holds those racing at that moment.
    for (PlayerBase* character : Racing(Roster()))
    {
        // Input goes off before the move, so that a held key does not carry the character away
        // from its start again. DoGameStart turns it back on.
        if (character->controller != nullptr)
            character->controller->DisableInput();
        character->SetStartPosition();
    }
}

void CorvidGameFlowManager_Goal::DoGameStart()
{
    if (Engine::SceneObject* border = startBorder.Get())
        border->SetActive(false);
    for (PlayerBase* character : Racing(Roster()))
    {
        if (character->controller != nullptr)
            character->controller->EnableInput();
    }
    CorvidGameFlowManager::DoGameStart();
    // Bots have been stopped since the camera animation and are released last, after the border is
    // open and the base start has run.
    FormatNpcState(NpcState::FindPath);
}

bool CorvidGameFlowManager_Goal::Flow()
{
    // Enough winners end the race at once; otherwise the base flow decides.
    if (_winnerCount >= WinnerNum())
        return true;
    return CorvidGameFlowManager::Flow();
}

void CorvidGameFlowManager_Goal::AccelerateAI()
{
    CorvidGameFlowManager::AccelerateAI();
    IAIProvider* bots = IAIProvider::Current();
    if (bots == nullptr)
        return;
    for (PlayerBase* character : Racing(Roster()))
        bots->Accelerate(*character);
}

// ---------------- arrivals, leavers and settlement ----------------

void CorvidGameFlowManager_Goal::OnGoalOnOnGoal(PlayerBase& character)
{
    if (!isServer())
        return;
    const Profile profile = ProfileOf(character);
    // The medals and the client call need a network view. An arrival without one is still settled
    // and passed to the roster below.
    if (character.View() != nullptr)
    {
        const int32_t scene = SceneId();
        const std::string sceneName = ActiveSceneName();
        if (profile)
        {
            const Template::MedalConfiguration* fast = PlayerMedal::GetMedalConfiguration(kFastArrivalMedal);
            // The time must be strictly below the medal's value: with a value of 60, an arrival at
            // 59.9 s earns it and one at 60 s does not. Without a configuration the medal is
            // skipped.
            if (scene >= 1 && scene <= 3 && fast != nullptr &&
                gameTimeTick < static_cast<float>(fast->Value()))
                profile->Medals.AddMedal(kFastArrivalMedal, sceneName);
            if (scene == 29)
                profile->Medals.AddMedal(kScene29ArrivalMedal, sceneName);
            else if (scene == 22)
                profile->Medals.AddMedal(kScene22ArrivalMedal, sceneName);
        }
        ClientRpc("RpcOnPlayerGoalClient", MatchCalls::Args(character.ViewId()));
    }
    PlayerManager* roster = Roster();
    // The test is for equality, so the effect goes out at one particular number of racers and not
    // at each arrival after it. The number is read before the roster is told of this finish.
    if (roster != nullptr && static_cast<int32_t>(roster->PlayingPlayerList().size()) == sweatingPlayerNum)
        GenerateSweating();
    UpdateBattleSettlement(true, profile);
    if (roster != nullptr)
        roster->OnScenePlayerFinish(character);
}

void CorvidGameFlowManager_Goal::GenerateSweating()
{
    for (PlayerBase* character : Racing(Roster()))
        RpcGenerateSweating(*character);
}

void CorvidGameFlowManager_Goal::RpcGenerateSweating(PlayerBase& character)
{
    // Clients find the character by its view id, so one without a view cannot be announced.
    if (character.View() != nullptr)
        ClientRpc("RpcGenerateSweatingClient", MatchCalls::Args(character.ViewId()));
}

void CorvidGameFlowManager_Goal::UpdateBattleSettlement(bool isWin, const Profile& profile)
{
    GameModeController* mode = ModeController();
    // Clients never fill the lists, and a character without a profile is left out without a
    // message.
    if (!isServer() || !profile || mode == nullptr)
        return;
    profile->QuitTime = Engine::Time::UnixTimeMs();
    // Noted for losers too. PlayerLeftRoom takes an entry here to mean that the participant is
    // already settled.
    _reachGoalDuration[profile->UID] = gameTimeTick;
    // The limit is checked here as well as in Flow, because several characters can arrive before
    // Flow runs again. With WinnerNum 3 and two already in, two such arrivals give one winner and
    // one loser.
    if (isWin && _winnerCount < WinnerNum())
    {
        // Added at the end, so the order of arrival is the winners' ranking.
        mode->WinnersInfo.push_back(profile);
        ++_winnerCount;
    }
    else
    {
        mode->LosersInfo.push_back(profile);
    }
}

PlayerBase* CorvidGameFlowManager_Goal::RacingCharacter(int32_t actorNr) const
{
    // Null when there is no roster or nobody with that actor number is racing.
    PlayerManager* roster = Roster();
    return roster != nullptr ? roster->GetPlayingPlayer(actorNr) : nullptr;
}

void CorvidGameFlowManager_Goal::PlayerLeftRoom(Corvid::Network::Player* player)
{
    if (isServer() && player != nullptr)
    {
        if (PlayerBase* character = RacingCharacter(player->ActorNumber()))
        {
            // A repeated notice must not list the participant twice.
            const Profile profile = ProfileOf(*character);
            // The check also covers someone who reached the goal and then left: the earlier result
            // stands and no loser entry is added.
            if (profile && _reachGoalDuration.count(profile->UID) == 0)
            {
                UpdateBattleSettlement(false, profile);
                // Lets ResultTable show the noted time as the moment of leaving and not as a
                // finish.
                _leavers.insert(profile->UID);
            }
        }
    }
    // The base step comes last, after the profile has been read from the character, and it runs on
    // clients too.
    CorvidGameFlowManager::PlayerLeftRoom(player);
}

void CorvidGameFlowManager_Goal::SettlementPlayers()
{
    // Puts those still racing at the head of the losers, ahead of everyone who was settled as a
    // loser before.
    GameModeController* mode = ModeController();
    PlayerManager* roster = Roster();
    if (mode == nullptr || roster == nullptr)
        return;
    struct Racer
    {
        float z = 0.0f;
        Profile profile;
    };
    std::vector<Racer> racing;
    // Read once, so that all who were still running share the same quit time.
    const int64_t now = Engine::Time::UnixTimeMs();
    for (PlayerBase* character : Racing(roster))
    {
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        if (!record || !record->BasicInfo())
            continue;
        record->UpdateQuitTime(now);
        // The distance along the course is the z position, taken in the same pass that switches
        // the character's controller off.
        racing.push_back({character->GetTransform()->Position().z, record->BasicInfo()});
        if (character->controller != nullptr)
            character->controller->SetEnabled(false);
    }
    // Furthest along the course first; equal distances keep the roster's order.
    std::stable_sort(racing.begin(), racing.end(), [](const Racer& a, const Racer& b) { return a.z > b.z; });
    // Racers at z 12, 40 and 25 rank 40, 25, 12. If A and then B had been settled as losers
    // earlier, B and A follow, since B lasted longer.
    std::vector<Profile> ranked;
    ranked.reserve(racing.size() + mode->LosersInfo.size());
    for (Racer& racer : racing)
        ranked.push_back(std::move(racer.profile));
    // Then the earlier losers, the last settled first.
    ranked.insert(ranked.end(), mode->LosersInfo.rbegin(), mode->LosersInfo.rend());
    // The earlier losers have been copied into `ranked` by now, so replacing the list loses
    // nobody.
    mode->LosersInfo = std::move(ranked);
}

// ---------------- level end ----------------

void CorvidGameFlowManager_Goal::DoGameOver()
{
    if (GameModeController* mode = ModeController())
    {
        // Bots among the winners are not counted; the total goes to the level-finish log below.
        for (const Profile& winner : mode->WinnersInfo)
            if (winner && !winner->IsAI)
                ++_realPlayerCount;
        // In Relax the first to arrive gets the mark, and a race without winners gives it to
        // nobody.
        if (mode->GameMode == GameMode::Relax && !mode->WinnersInfo.empty() && mode->WinnersInfo.front())
            mode->WinnersInfo.front()->IsMvpOrSvp = true;
    }
    // Grades are worked out before the base step ends the level.
    DoAppraises(GameScene::DonotCare);
    if (SceneId() == 32)
    {
        // A scene without the doll, or a doll without a furthest player, simply gives no medal.
        const IWoodenManDoll* doll = GetSceneObject()->GetComponentInChildren<IWoodenManDoll>(true);
        PlayerBase* furthest = doll != nullptr ? doll->MaxDistancePlayer() : nullptr;
        if (const Profile profile = furthest != nullptr ? ProfileOf(*furthest) : nullptr)
            profile->Medals.AddMedal(kRedLightMedal, ActiveSceneName());
    }
    if (Aclogger* log = Aclogger::instance)
        log->AcLogGoalLevelFinish(_realPlayerCount);
    CorvidGameFlowManager::DoGameOver();
}

void CorvidGameFlowManager_Goal::DoAppraises(GameScene scene)
{
    (void)scene;
    GameModeController* mode = ModeController();
    PlayerManager* roster = Roster();
    const GameFlowController* controller = Controller();
    if (mode == nullptr || roster == nullptr)
        return;
    // The place of this level within a match of several levels, used as the index of its grade.
    // Without a controller the first place is used.
    const auto step = static_cast<size_t>(controller != nullptr ? controller->GetMultiLevelSteps() : 0);
    const std::string sceneName = ActiveSceneName();
    for (const Profile& profile : roster->PlayerInfosInScene())
    {
        if (!profile)
            continue;
        // Goes through everyone in the scene, so some have no noted time. They get 0, which the
        // grading below reads as not finished.
        const auto found = _reachGoalDuration.find(profile->UID);
        const float reached = found != _reachGoalDuration.end() ? found->second : 0.0f;
        // With a gameDuration of 90, an arrival noted at 90.4 s is graded as 90, so a late frame
        // does not count as more than the full time.
        const float finishTime = std::min(reached, static_cast<float>(gameDuration));
        // A profile whose list is too short for this step keeps its grades unchanged and still
        // gets the overall grade.
        if (step < profile->GameAppraises.size())
            profile->GameAppraises[step] =
                RacingLevelAppraises::GetAppraise(finishTime > 0.0f, finishTime, sceneName);
        // Comes after this level's grade has been stored, because the overall grade is worked out
        // from the profile.
        profile->GameAppraise = GradeName(FinalAppraise(*profile, mode->GameMode, RoundCount()));
    }
}

// Gives the number shown for a player: the final rank once the level is ending, and the size of
// the field before that.
std::optional<std::string>
CorvidGameFlowManager_Goal::GetPlayerRelateResultStr(const PlayerBasicInfo& profile)
{
    const GameModeController* mode = ModeController();
    if (mode == nullptr)
        return std::nullopt;
    const size_t winners = mode->WinnersInfo.size();
    if (State() == GameState::Ending)
    {
        if (const std::optional<size_t> at = PositionOf(mode->WinnersInfo, profile.UID))
            return std::to_string(*at + 1);
        // Losers are numbered on from the winners: with 3 winners, the loser at index 1 is 3 + 1 +
        // 1, rank 5.
        if (const std::optional<size_t> at = PositionOf(mode->LosersInfo, profile.UID))
            return std::to_string(winners + *at + 1);
        return std::nullopt;
    }
    PlayerManager* roster = Roster();
    const size_t racing = roster != nullptr ? roster->PlayingPlayerList().size() : 0;
    // Winners plus those still racing: 2 winners and 6 on the course give "8", whoever the profile
    // belongs to.
    return std::to_string(winners + racing);
}

std::optional<float> CorvidGameFlowManager_Goal::ReachGoalDuration(uint64_t uid) const
{
    const auto found = _reachGoalDuration.find(uid);
    // An empty result keeps "never settled" apart from a time of 0.
    if (found == _reachGoalDuration.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::string> CorvidGameFlowManager_Goal::ResultTable() const
{
    std::vector<std::string> lines;
    const GameModeController* mode = ModeController();
    if (mode == nullptr)
        return lines;
    lines.push_back(FrameWork::Format("race result of {0}: rank | name | human or bot | finish time | grade",
                                      ActiveSceneName()));
    size_t rank = 0;
    for (const std::vector<Profile>* list : {&mode->WinnersInfo, &mode->LosersInfo})
    {
        for (const Profile& profile : *list)
        {
            // Counted before the empty check, so an empty entry leaves a gap and the ranks below
            // it still match GetPlayerRelateResultStr.
            ++rank;
            if (!profile)
                continue;
            // Stays a dash for those with no noted time, such as racers who were still running
            // when the race was settled.
            std::string finish = "-";
            if (const std::optional<float> time = ReachGoalDuration(profile->UID))
                finish = FrameWork::Format(
                    _leavers.count(profile->UID) != 0 ? "left at {0:0.00} s" : "{0:0.00} s", *time);
            lines.push_back(FrameWork::Format("race result: {0} | {1} | {2} | {3} | {4}", rank,
                                              profile->Name(), profile->IsAI ? "bot" : "human", finish,
                                              profile->GameAppraise.value_or("")));
        }
    }
    return lines;
}

// ---------------- client handlers ----------------

void CorvidGameFlowManager_Goal::RpcOnPlayerGoalClient(int32_t viewId)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    if (character == nullptr)
    {
        Engine::Log::Error("Player Base is Null");
        return;
    }
    IRacePresentation* presentation = IRacePresentation::Current();
    if (presentation != nullptr)
        presentation->RemoveSweating(*character);
    // Read once, early, since it decides both the feedback here and the switch to observing
    // further down.
    const bool local = character->isLocalPlayer();
    if (local)
    {
        character->EnableControl(false);
        // OnClientGameOver checks this state to hold back the failure vibration.
        if (const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap())
            record->UpdatePlayerState(PlayerState::Finished);
        if (presentation != nullptr)
            presentation->PlayVictory();
        StartVibrations(kHapticSuccess);
    }
    // The message is put together only when somebody listens for it.
    if (ICharacterEvents* events = ICharacterEvents::Current();
        events != nullptr && events->HasBattleMessageListeners())
    {
        CharacterBattleMessage message;
        message.type = kReachGoalMessage;
        message.targets.push_back(character->ClientPlayerInfo());
        message.effectValue = -1;
        message.triggerTime = Engine::Time::TimeSinceStart();
        events->RaiseBattleMessage(message);
    }
    // Raised for every arriving character this client can find, whereas the finish event below is
    // for the local human only.
    GameEventAdapter::OnClientPlayerGoal.Invoke(character);
    if (local && dynamic_cast<Player*>(character) != nullptr)
    {
        StartObserving();
        GameEventAdapter::OnClientPlayerFinish.Invoke(true, false);
    }
    // Comes last, because the message, the event handlers and the observing step above still work
    // with the character.
    character->GetSceneObject()->SetActive(false);
}

void CorvidGameFlowManager_Goal::RpcGenerateSweatingClient(int32_t viewId)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    IRacePresentation* presentation = IRacePresentation::Current();
    // An empty template means the level has no such effect, so nothing is spawned.
    if (character == nullptr || presentation == nullptr || sweatingTemplate.empty())
        return;
    const Engine::Transform* at = character->GetTransform();
    // The effect starts kSweatingHeight above the character's position and takes over its
    // rotation.
    presentation->SpawnSweating(*character, sweatingTemplate,
                                at->Position() + Engine::Vector3::Up() * kSweatingHeight, at->Rotation());
}

void CorvidGameFlowManager_Goal::Fields(Engine::FieldVisitor& f)
{
    // The base class's fields come first. The names are the keys of the level data, so renaming
    // one here breaks levels already written.
    CorvidGameFlowManager::Fields(f);
    f.Field("goal", goal);
    f.Field("startBorder", startBorder);
    f.Field("sweatingTemplate", sweatingTemplate);
    f.Field("sweatingPlayerNum", sweatingPlayerNum);
}

} // namespace Wobbly
