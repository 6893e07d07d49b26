/*
 * Runs a level whose characters are taken out until a quota is used up, the gear declares the end
 * or the clock stops it. On the server, KillPlayer and KillPlayerData pass one gate, record the
 * loser in the mode's list and tell the clients by view id. Flow then reads the loser count and
 * the game-over flag, and DoGameOver makes winners of those still playing and not settled. The
 * counter, the duration map and the two uid sets hold one level's state, so Init must reset them
 * before reports come in. The level 9 flow adds a follow-camera distance, set at the count-down
 * and given back later.
 */
#include "modes/race/CorvidGameFlowManager_Survive.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "gear/modes/survive/Monster.h"
#include "gear/modes/survive/SurviveMedals.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/MatchCalls.h"
#include "match/logs/Aclogger.h"
#include "modes/LevelFlowHelpers.h"
#include "modes/race/EliminationServices.h"
#include "net/objects/facade/SceneManagerHelper.h"
#include "net/room/model/Player.h"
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
using LevelFlow::GradeName;
using LevelFlow::IsHuman;
using LevelFlow::Playing;
using LevelFlow::ProfileOf;
using Profile = std::shared_ptr<PlayerBasicInfo>;

} // namespace

CorvidGameFlowManager_Survive::~CorvidGameFlowManager_Survive()
{
    // The handlers capture this, so a flow destroyed without Deinit must still drop them, or a
    // later event would call into a dead object.
    Unsubscribe();
}

// ---------------- level start and end of the scene ----------------

void CorvidGameFlowManager_Survive::Init()
{
    ShowMonster(false);
    isGameOver = false;
    // Left-over uids would bar their owners from winning the next level, and a left-over count
    // would use up part of its quota.
    _loserCount = 0;
    LocalPlayerDead = false;
    _survivalDuration.clear();
    _settled.clear();
    _leavers.clear();
    Subscribe();
    CorvidGameFlowManager::Init();
}

void CorvidGameFlowManager_Survive::Deinit()
{
    Unsubscribe();
}

void CorvidGameFlowManager_Survive::Subscribe()
{
    // Clearing first keeps a second Init from leaving two sets of handlers, which would run each
    // intro step twice.
    Unsubscribe();
    _clientEvents.Once(GameEventAdapter::OnClientCameraAnimation, [this] { OnClientCameraAnimation(); });
    _clientEvents.Once(GameEventAdapter::OnClientCount, [this] { OnClientCount(); });
    _clientEvents.Once(GameEventAdapter::OnClientGameStart, [this] { OnClientGameStart(); });
}

void CorvidGameFlowManager_Survive::Unsubscribe()
{
    _clientEvents.Clear();
}

void CorvidGameFlowManager_Survive::ShowMonster(bool show)
{
    // A level without a monster leaves the reference empty, and the call then does nothing.
    if (Monster* chaser = monster.Get())
        chaser->GetSceneObject()->SetActive(show);
}

// ---------------- client intro handlers (each once per level) ----------------

void CorvidGameFlowManager_Survive::OnClientCameraAnimation()
{
    if (PlayerBase* local = localPlayer())
    {
        local->SetStartPosition();
        local->EnableControl(false);
        local->EnableCameraControl(false);
    }
}

void CorvidGameFlowManager_Survive::OnClientCount()
{
    if (PlayerBase* local = localPlayer())
    {
        // During the count-down the player may look around but not walk. Control, switched off at
        // the camera animation, stays off until the game start.
        local->EnableCameraControl(true);
        if (local->controller != nullptr)
            local->controller->DisableMovementButNotAnimation(true);
        local->ResetCamera();
    }
}

void CorvidGameFlowManager_Survive::OnClientGameStart()
{
    ShowMonster(true);
    if (PlayerBase* local = localPlayer())
    {
        // Both holds are lifted here, the movement block of the count-down and the control
        // switched off at the camera animation. Lifting one alone would leave the other in force.
        if (local->controller != nullptr)
            local->controller->DisableMovementButNotAnimation(false);
        local->EnableControl(true);
    }
    if (Engine::SceneObject* border = startBorder.Get())
        border->SetActive(false);
}

// ---------------- server steps ----------------

void CorvidGameFlowManager_Survive::DoCameraAnimation()
{
    RandomPlayerStartPosition();
    FormatNpcState(NpcState::Stop);
    // The routine suspends at its wait, so the base's step below starts at once and the characters
    // are put back 2 seconds later.
    StartRoutine(ResetPosition());
    CorvidGameFlowManager::DoCameraAnimation();
}

Engine::Routine CorvidGameFlowManager_Survive::ResetPosition()
{
    co_await Engine::WaitForSeconds(kResetPositionDelay);
    // The roster is read after the wait, so this covers whoever is in play at that moment. The
    // input switched off here comes back in DoGameStart.
    for (PlayerBase* character : Playing(Roster()))
    {
        if (character->controller != nullptr)
            character->controller->DisableInput();
        character->SetStartPosition();
    }
}

void CorvidGameFlowManager_Survive::DoGameStart()
{
    if (Engine::SceneObject* border = startBorder.Get())
        border->SetActive(false);
    ShowMonster(true);
    for (PlayerBase* character : Playing(Roster()))
    {
        if (character->controller != nullptr)
            character->controller->EnableInput();
        // Calling an empty std::function throws, so the hook is tested before use.
        if (!IsHuman(*character) && ClearBotPathPoints)
            ClearBotPathPoints(*character);
    }
    CorvidGameFlowManager::DoGameStart();
    // The bots are told to look for a path only after their old path points are gone.
    FormatNpcState(NpcState::FindPath);
}

// With 5 alive and 2 winning places, 3 may go out. Without a mode controller the quota is 0, which
// makes Flow end the level and Reportable refuse each report.
int32_t CorvidGameFlowManager_Survive::Quota() const
{
    const GameModeController* mode = ModeController();
    return mode != nullptr ? mode->PlayerAliveCount - WinnerNum() : 0;
}

bool CorvidGameFlowManager_Survive::Flow()
{
    PlayerManager* roster = Roster();
    // With 3 winning places for a roster of 3 there is nobody to take out, so the first test
    // already ends the level.
    if (roster != nullptr && WinnerNum() >= roster->TotalCount())
        return true;
    // With a quota of 3, a count of 2 still leaves the decision to the base, and a count of 3 ends
    // the level here.
    if (_loserCount < Quota() && !isGameOver)
        return CorvidGameFlowManager::Flow();
    return true;
}

// ---------------- reports of the server gear ----------------

bool CorvidGameFlowManager_Survive::Reportable(PlayerBase& character) const
{
    // The level does not end inside the report that fills the quota but at the next Flow test, so
    // further reports in between must be refused or too many would lose. The view is required
    // because the client calls identify the character by its id.
    return isServer() && _loserCount < Quota() && State() == GameState::Gaming && character.View() != nullptr;
}

void CorvidGameFlowManager_Survive::KillPlayer(PlayerBase& character)
{
    if (!Reportable(character))
        return;
    ClientRpc("RpcOnPlayerKilledClient", MatchCalls::Args(character.ViewId()));
    const Profile profile = ProfileOf(character);
    // Without a profile no time is kept and nothing is listed, yet the character still counts as a
    // loser and leaves play below.
    if (profile)
        _survivalDuration[profile->UID] = gameTimeTick;
    UpdateBattleSettlement(false, profile);
    ++_loserCount;
    if (PlayerManager* roster = Roster())
        roster->OnScenePlayerFinish(character);
}

void CorvidGameFlowManager_Survive::KillPlayerData(PlayerBase& character)
{
    if (!Reportable(character))
        return;
    ClientRpc("RpcSetCamera", MatchCalls::Args(character.ViewId()));
    // Neither the count nor the survival time changes here, and the roster still has the character
    // in play until KillPlayerModel finishes it.
    UpdateBattleSettlement(false, ProfileOf(character));
}

void CorvidGameFlowManager_Survive::KillPlayerModel(PlayerBase& character)
{
    // Quota and game state are not tested, so a character settled earlier can still be removed
    // once the quota is full or play has ended.
    if (!isServer())
        return;
    if (PlayerManager* roster = Roster())
        roster->OnScenePlayerFinish(character);
    if (character.View() != nullptr)
        ClientRpc("RpcSetPlayerActive", MatchCalls::Args(false, character.ViewId()));
}

void CorvidGameFlowManager_Survive::UpdateBattleSettlement(bool isWin, const Profile& profile)
{
    GameModeController* mode = ModeController();
    if (!isServer() || !profile || mode == nullptr)
        return;
    // The time is stamped before the duplicate test, so a second report replaces the leaving time
    // without adding a second entry.
    profile->QuitTime = Engine::Time::UnixTimeMs();
    if (isWin)
    {
        mode->WinnersInfo.push_back(profile);
        return;
    }
    // A character reported twice (a bomb carrier the monster also caught) is listed once.
    if (!_settled.insert(profile->UID).second)
        return;
    mode->LosersInfo.push_back(profile);
}

void CorvidGameFlowManager_Survive::PlayerLeftRoom(Corvid::Network::Player* player)
{
    // Both ends of the range are included, so someone who leaves while the level is still waiting
    // counts toward the quota too.
    if (isServer() && player != nullptr && State() >= GameState::Waiting && State() <= GameState::Ending)
    {
        PlayerManager* roster = Roster();
        PlayerBase* character = roster != nullptr ? roster->GetPlayingPlayer(player->ActorNumber()) : nullptr;
        const Profile profile = character != nullptr ? ProfileOf(*character) : nullptr;
        // A repeated notice is not counted again; a bomb carrier already settled is counted, not listed
        // again.
        if (profile && _leavers.insert(profile->UID).second)
        {
            // A carrier settled by KillPlayerData has not been counted yet. Testing _settled
            // instead of _leavers would therefore lose this count.
            ++_loserCount;
            UpdateBattleSettlement(false, profile);
        }
    }
    CorvidGameFlowManager::PlayerLeftRoom(player);
}

std::optional<float> CorvidGameFlowManager_Survive::SurvivalDuration(uint64_t uid) const
{
    const auto found = _survivalDuration.find(uid);
    if (found == _survivalDuration.end())
        return std::nullopt;
    return found->second;
}

// ---------------- level end ----------------

void CorvidGameFlowManager_Survive::DoGameOver()
{
    if (!isServer())
        return;
    DoAppraises(static_cast<GameScene>(SceneId()));
    GameModeController* mode = ModeController();
    struct Survivor
    {
        float z = 0.0f;
        Profile profile;
    };
    std::vector<Survivor> survivors;
    for (PlayerBase* character : Playing(Roster()))
    {
        const Profile profile = ProfileOf(*character);
        // This comes before the settled test, so a human who has lost but is still in play is
        // stopped as well.
        if (IsHuman(*character) && character->controller != nullptr)
            character->controller->SetEnabled(false);
        // A level-24 carrier lost at the explosion is still in play for a second: it stays a loser.
        if (!profile || _settled.count(profile->UID) != 0)
            continue;
        survivors.push_back({character->GetTransform()->Position().z, profile});
    }
    // The order is ascending because the whole list is reversed below: z of 4 and 9 is pushed as
    // 4, 9 and ends as 9, 4. Equal z keeps roster order here and so ends up in the opposite order.
    std::stable_sort(survivors.begin(), survivors.end(),
                     [](const Survivor& a, const Survivor& b) { return a.z < b.z; });
    const int32_t scene = SceneId();
    const std::string sceneName = Corvid::Network::SceneManagerHelper::ActiveSceneName();
    for (const Survivor& survivor : survivors)
    {
        if (scene == 9)
            survivor.profile->Medals.AddMedal(kScene9SurviveMedal, sceneName);
        else if (scene == 15)
            survivor.profile->Medals.AddMedal(kScene15SurviveMedal, sceneName);
        else if (scene == 19)
            survivor.profile->Medals.AddMedal(kScene19SurviveMedal, sceneName);
        if (mode != nullptr)
            mode->WinnersInfo.push_back(survivor.profile);
    }
    if (mode != nullptr)
    {
        // Survivors furthest along first; losers from the last taken out to the first.
        std::reverse(mode->WinnersInfo.begin(), mode->WinnersInfo.end());
        std::reverse(mode->LosersInfo.begin(), mode->LosersInfo.end());
    }
    if (scene == 22 && ObstacleLevel22::Instance != nullptr)
        ObstacleLevel22::Instance->FindMinNumber();
    if (Aclogger* log = Aclogger::instance)
        log->AcLogGrabLevelFinish();
    // The front entry is the survivor furthest along only after the reversal above, so this must
    // not move before it.
    if (mode != nullptr && mode->GameMode == GameMode::Relax && !mode->WinnersInfo.empty() &&
        mode->WinnersInfo.front())
        mode->WinnersInfo.front()->IsMvpOrSvp = true;
    CorvidGameFlowManager::DoGameOver();
    FormatNpcState(NpcState::Stop);
}

void CorvidGameFlowManager_Survive::DoAppraises(GameScene scene)
{
    if (static_cast<int32_t>(scene) != 19)
        return;
    GameModeController* mode = ModeController();
    PlayerManager* roster = Roster();
    const GameFlowController* controller = Controller();
    if (mode == nullptr || roster == nullptr)
        return;
    const auto step = static_cast<size_t>(controller != nullptr ? controller->GetMultiLevelSteps() : 0);
    const std::string sceneName = Corvid::Network::SceneManagerHelper::ActiveSceneName();
    for (const std::shared_ptr<PlayerWrapper>& record : roster->GetAllPlayerWrapperThroughUidPlayerDict())
    {
        // Finished records are graded along with playing ones, so those taken out get a grade too.
        if (!record || !record->BasicInfo() ||
            (record->State() != PlayerState::Playing && record->State() != PlayerState::Finished))
            continue;
        const Profile& profile = record->BasicInfo();
        const std::optional<float> out = SurvivalDuration(profile->UID);
        // A time of 60.02 in a 60-second level counts as 60. A survivor has no time and is passed
        // as alive with a duration of 0.
        const float duration = std::min(out.value_or(0.0f), static_cast<float>(gameDuration));
        // Alive is "never taken out": one taken out in the first instant of play is not a survivor.
        if (step < profile->GameAppraises.size())
            profile->GameAppraises[step] =
                SurvivalLevelAppraises_19::GetAppraise(!out.has_value(), duration, sceneName);
        profile->GameAppraise = GradeName(FinalAppraise(*profile, mode->GameMode, RoundCount()));
    }
}

// ---------------- client handlers ----------------

void CorvidGameFlowManager_Survive::RpcOnPlayerKilledClient(int32_t viewId)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    if (character == nullptr)
        return;
    character->OnPlayerDead();
    if (character->isLocalPlayer())
    {
        character->EnableControl(false);
        LocalPlayerDead = true;
        IEliminationPresentation* presentation = IEliminationPresentation::Current();
        if (presentation != nullptr && IsHuman(*character))
            presentation->PlayDeathSound(*character);
        StartObserving();
        GameEventAdapter::OnClientPlayerFinish.Invoke(false, false);
    }
    GameEventAdapter::OnUpdateHumanNum.Invoke(viewId);
    // The object is switched off last, after the death handling, the sound and the change to
    // observing have used it.
    character->GetSceneObject()->SetActive(false);
}

void CorvidGameFlowManager_Survive::RpcSetCamera(int32_t viewId)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    if (character == nullptr)
        return;
    // Unlike the killed handler, this leaves the object active and LocalPlayerDead unset.
    // RpcSetPlayerActive hides the character later.
    if (character->isLocalPlayer())
    {
        character->EnableControl(false);
        IEliminationPresentation* presentation = IEliminationPresentation::Current();
        if (presentation != nullptr && IsHuman(*character))
            presentation->PlayDeathSound(*character);
        StartObserving();
        if (presentation != nullptr)
            presentation->ReleaseLevelCamera();
    }
    GameEventAdapter::OnUpdateHumanNum.Invoke(viewId);
}

void CorvidGameFlowManager_Survive::RpcSetPlayerActive(bool active, int32_t viewId)
{
    if (PlayerBase* character = PlayerBase::FindByViewId(viewId))
        character->GetSceneObject()->SetActive(active);
}

void CorvidGameFlowManager_Survive::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager::Fields(f);
    f.Field("startBorder", startBorder);
    f.Field("monster", monster);
}

// ---------------- level 9 ----------------

CorvidGameFlowManager_9::~CorvidGameFlowManager_9()
{
    // These two subscriptions are not held in _clientEvents, so the base's destructor would not
    // remove them.
    GameEventAdapter::OnClientCount.Remove(_count);
    GameEventAdapter::OnClientLevelCompleted.Remove(_levelCompleted);
}

void CorvidGameFlowManager_9::Init()
{
    CorvidGameFlowManager_Survive::Init();
    // Adding again without removing would overwrite the stored ids and leave the old handlers with
    // no way to remove them.
    GameEventAdapter::OnClientCount.Remove(_count);
    GameEventAdapter::OnClientLevelCompleted.Remove(_levelCompleted);
    // The base's handler for this event turns camera control on and OnCount turns it off. This one
    // is added after it, so control ends up off if handlers run in the order added.
    _count = GameEventAdapter::OnClientCount.Add([this] { OnCount(); });
    _levelCompleted =
        GameEventAdapter::OnClientLevelCompleted.Add([this](const std::string&) { OnLevelCompleted(); });
}

void CorvidGameFlowManager_9::Deinit()
{
    CorvidGameFlowManager_Survive::Deinit();
    GameEventAdapter::OnClientCount.Remove(_count);
    GameEventAdapter::OnClientLevelCompleted.Remove(_levelCompleted);
    _count = 0;
    _levelCompleted = 0;
}

void CorvidGameFlowManager_9::OnCount()
{
    IEliminationPresentation* presentation = IEliminationPresentation::Current();
    // If the presentation refuses the distance, the player keeps control of the camera.
    if (presentation == nullptr || !presentation->SetFollowCameraDistance(cameraRadius, cameraHeight))
        return;
    if (PlayerBase* local = localPlayer())
        local->EnableCameraControl(false);
}

void CorvidGameFlowManager_9::RestoreCamera()
{
    IEliminationPresentation* presentation = IEliminationPresentation::Current();
    // Observing and level completion both lead here, so this can run twice in a level. Control
    // returns only when the presentation reports a restore.
    if (presentation == nullptr || !presentation->RestoreFollowCameraDistance())
        return;
    if (PlayerBase* local = localPlayer())
        local->EnableCameraControl(true);
}

void CorvidGameFlowManager_9::OnLevelCompleted()
{
    RestoreCamera();
}

void CorvidGameFlowManager_9::StartObserving()
{
    RestoreCamera();
    CorvidGameFlowManager_Survive::StartObserving();
}

void CorvidGameFlowManager_9::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager_Survive::Fields(f);
    f.Field("cameraRadius", cameraRadius);
    f.Field("cameraHeight", cameraHeight);
}

} // namespace Wobbly
