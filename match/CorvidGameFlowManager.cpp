/*
 * Runs one level as a state machine that DoUpdate advances: Waiting, Animation, Ready, Counting,
 * Gaming, Ending and Over, with a team-mate preview before the first round of a group competition.
 * The server side announces the steps by remote calls, and the client handlers turn them into
 * local events and effects. One accumulator, tick, times the phases before play and has to be zero
 * when a timed phase starts; gameTimeTick is the clock of play itself. OnCreate must have run to
 * its registrations before Init does any work.
 */
#include "match/CorvidGameFlowManager.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/ragdoll/RagdollBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Preferences.h"
#include "engine/time/Time.h"
#include "framework/audio/AudioManager.h"
#include "framework/config/AppConfig.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/storage/PreferenceKeys.h"
#include "framework/tables/ConfigManager.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/LevelCameraBlend.h"
#include "match/MatchCalls.h"
#include "match/common/GameEventAdapter.h"
#include "match/common/PlayerInfoList.h"
#include "match/common/TeamMatesDisplayData.h"
#include "match/logs/Aclogger.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/commands/CommandScheduler.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/sync/NetMaster.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <cmath>
#include <stdexcept>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::Value;

// The level flow now in charge, not owned. OnCreate sets it, and it is cleared only by the flow it
// points at.
CorvidGameFlowManager* CorvidGameFlowManager::instance = nullptr;

CorvidGameFlowManager::CorvidGameFlowManager()
{
    // Both stamps begin at construction time, so neither is ever unset; DoGameStart moves the
    // start to the beginning of play.
    StartTime = FinishTime = Engine::Time::UnixTimeMs();
}

// Clears the three registrations for an object that goes away without OnDestroyed. Each is
// compared first, because another level's flow may have registered itself meanwhile and must not
// be wiped out.
CorvidGameFlowManager::~CorvidGameFlowManager()
{
    if (instance == this)
        instance = nullptr;
    if (IWalkerLevel::Current() == this)
        IWalkerLevel::SetCurrent(nullptr);
    if (IPlayerLevelFlow::Current() == this)
        IPlayerLevelFlow::SetCurrent(nullptr);
}

// ---------------- component hooks ----------------

void CorvidGameFlowManager::OnCreated()
{
    OnCreate();
}

// A flow whose OnCreate stopped early stays inert: it gets no Init here and no teardown in
// OnDestroyed.
void CorvidGameFlowManager::OnBegin()
{
    if (_created)
        Init();
}

void CorvidGameFlowManager::OnDestroyed()
{
    if (!_created)
        return;
    // Deinit comes first, while the controller and the static pointers can still lead to this
    // flow.
    Deinit();
    if (GameFlowController* controller = Controller())
        controller->UnregisterGameFlow(*this);
    if (instance == this)
        instance = nullptr;
    if (IWalkerLevel::Current() == this)
        IWalkerLevel::SetCurrent(nullptr);
    if (IPlayerLevelFlow::Current() == this)
        IPlayerLevelFlow::SetCurrent(nullptr);
}

// Makes this flow the current level for the walkers and the players as well as for the match. The
// flow type is checked before anything is registered, so the exception leaves no pointer to a
// misconfigured level behind. A missing controller is no error; the flow merely stays uncreated.
void CorvidGameFlowManager::OnCreate()
{
    if (Controller() == nullptr)
        return;
    if (FlowType == GameFlowType::ErrorType)
        throw std::runtime_error(kNoFlowTypeMessage);
    if (Engine::SceneObject* timeline = timeLine.Get())
        timeline->SetActive(false);
    instance = this;
    IWalkerLevel::SetCurrent(this);
    IPlayerLevelFlow::SetCurrent(this);
    corvidView();
    _created = true;
    // The item manager is made under this object's transform. If that fails the level goes on
    // without one, with an error in the log.
    if (!itemManagerTemplate.empty() &&
        Engine::AssetStore::Main().Instantiate(itemManagerTemplate, GetTransform()) == nullptr)
        Engine::Log::Error("level flow: the item manager \"" + itemManagerTemplate + "\" could not be made");
    if (Corvid::Network::CommandScheduler* scheduler =
            Corvid::Network::CommandScheduler::Of(Corvid::Network::NetMaster::single))
        scheduler->SetCommandEnabled(predictionEnabled);
}

void CorvidGameFlowManager::Init()
{
    GameFlowController* controller = Controller();
    if (controller == nullptr)
        return;
    if (LevelCameraBlend::cutAtLevelStart)
        LevelCameraBlend::cutAtLevelStart();
    // The start camera is on only when the count exceeds 1: a count of 1 leaves it off, 2 switches
    // it on. The count is read before the increase below, so swapping the two could change the
    // answer.
    if (Engine::SceneObject* startCamera = StartVCam.Get())
        startCamera->SetActive(RoundCount() > 1);
    controller->ClientIncreaseRoundCount();
    // Registration precedes the state change, so that whatever it hooks up is in place when the
    // state becomes Waiting.
    controller->RegisterGameFlow(*this);
    tick = 0.0f;
    SetState(GameState::Waiting);
    // The observe control is known here only by its component name. A process that has not
    // registered that component goes without one, and a repeated Init does not add a second.
    if (isClient() && _observeControl.Get() == nullptr)
        if (const Engine::ComponentRegistry::Entry* entry =
                Engine::ComponentRegistry::Find(IObserveControl::kComponentName))
            _observeControl = entry->add(*GetSceneObject());
    if (isClient())
        PlayLevelMusic();
    if (isServer())
    {
        if (PlayerManager* roster = Roster())
        {
            // This reaches the characters playing at this moment; one that joins later is not
            // covered by the loop.
            for (PlayerBase* character : roster->PlayingPlayerList())
                character->setAttackType(1);
        }
    }
    // Raised last, so that whoever polls it finds the registration, the state and the characters
    // already set up.
    _isInitCompleted = true;
}

void CorvidGameFlowManager::PlayLevelMusic()
{
    const Engine::Scene* scene = Engine::Runtime::Get().Scenes().GetActiveScene();
    const std::string name = scene != nullptr ? scene->Name() : std::string();
    try
    {
        const LevelConfig& level = ConfigManager::GetLevelConfig(name);
        if (level.Bgm.empty())
            return;
        // The volume is the level's own times the player's setting, which counts as 0.5 when none
        // is stored: a level volume of 0.8 then gives 0.4. It is set before the track starts, so
        // the music does not begin at the previous volume.
        AudioManager::SetMusicVolume(
            level.Volume * Engine::Preferences::GetFloat(FrameWork::PreferenceKeys::GameMusic, 0.5f));
        AudioManager::PlayMusic(level.Bgm);
    }
    catch (const std::exception& e)
    {
        // A broken install: the level plays without music.
        Engine::Log::Warning("level flow: no music for " + name + ": " + e.what());
    }
}

// ---------------- the state machine ----------------

void CorvidGameFlowManager::DoUpdate()
{
    const float frame = Engine::Time::DeltaTime();
    GameModeController* mode = ModeController();
    // Each call handles one case, so a new state is acted on at the next call and even a phase of
    // length zero takes one. With animationDuration 3 and frames of 0.5 s, Ready adds six frames
    // and moves on at the seventh call.
    switch (_state)
    {
    case GameState::Init:
        SetState(GameState::Waiting);
        break;
    case GameState::Waiting:
    case GameState::WaitingDisplayTeamMates:
        // Without a match mode the choice between the two ways of waiting cannot be made, so the
        // level stays in its state.
        if (mode == nullptr)
            break;
        // Cleared on every waiting step, so that winners and losers of an earlier round are gone
        // before play begins.
        mode->ClearWinnerAndLoserInfoList();
        DoWaiting(mode->GameMode, RoundCount());
        break;
    case GameState::Animation:
        // Only a dedicated server sits out the intro; a host passes to Ready at once.
        if (isServerOnly() && tick < kIntroSeconds)
        {
            tick += frame;
        }
        else
        {
            SetState(GameState::Ready);
            tick = 0.0f;
        }
        break;
    case GameState::Ready:
        if (tick < animationDuration)
        {
            tick += frame;
        }
        else
        {
            // Counting times itself with the same accumulator. Left at 3, it would skip a
            // countdown of 3 s altogether.
            tick = 0.0f;
            SetState(GameState::Counting);
            DoCount();
        }
        break;
    case GameState::Counting:
        if (tick < countDuration)
        {
            tick += frame;
        }
        else
        {
            // The state listener hears Gaming before DoGameStart tells the clients and zeroes the
            // clock.
            SetState(GameState::Gaming);
            DoGameStart();
        }
        break;
    case GameState::Gaming:
        // Time running out and EndGameImmediate both lead to Ending, so the level end has a single
        // place where it runs, one call later.
        if (Flow())
            SetState(GameState::Ending);
        break;
    case GameState::Ending:
        // A fault of the level end must not stall the battle: it is logged and the level still ends.
        try
        {
            // The settlement comes before the game-over step; if it throws, that step is skipped.
            SettlementPlayers();
            DoGameOver();
        }
        catch (const std::exception& e)
        {
            Engine::Log::Exception(std::string("level flow: the level end failed: ") + e.what());
        }
        catch (...)
        {
            Engine::Log::Exception(
                "level flow: the level end failed with an exception that is no std::exception");
        }
        // This stands outside the try, so Over is reached after a failure too. Staying in Ending
        // would run the settlement again at every call.
        SetState(GameState::Over);
        break;
    case GameState::Over:
        break;
    }
}

// There are two ways through the wait. Outside the first round of a GroupCompetition, a dedicated
// server waits kServerWaitingSeconds and then sets the groups. In that first round the groups are
// set at once, each player is shown the team, the preview is hidden after its time, and a loading
// pause follows. Both ways end with the camera animation and the Animation state.
void CorvidGameFlowManager::DoWaiting(GameMode gameMode, int32_t roundCount)
{
    const float frame = Engine::Time::DeltaTime();
    if (gameMode != GameMode::GroupCompetition || roundCount != 1)
    {
        if (isServerOnly() && tick < kServerWaitingSeconds)
        {
            tick += frame;
            return;
        }
        tick = 0.0f;
        // The groups are sent before the camera animation is announced, so that the teams are
        // settled when the intro begins.
        SetGroupID();
        DoCameraAnimation();
        SetState(GameState::Animation);
        tick = 0.0f;
        return;
    }
    if (!displayTeamMatesFinished)
    {
        // DoUpdate brings both waiting states here, so it is this flag and not the state that
        // keeps the groups and the preview from being sent on every step.
        if (firtTimeDoWating)
        {
            SetState(GameState::WaitingDisplayTeamMates);
            firtTimeDoWating = false;
            SetGroupID();
            SendTeamMatesPreview();
        }
        // A process that is not a server does not wait here and goes straight to the else branch.
        if (isServer() && tick < TeammatesPreviewTime() && !displayTeamMatesFinished)
        {
            tick += frame;
        }
        else
        {
            displayTeamMatesFinished = true;
            ClientRpc("ClientHideTeamMatesPreviewAndShowLoading");
            tick = 0.0f;
        }
        return;
    }
    // tick was zeroed when the preview was hidden, so the pause counts from there: a loading time
    // of 2 s lasts 2 s plus the extra margin.
    if (isServer() && tick < TeammatesPreviewLoadingTime() + kPreviewLoadingExtraSeconds)
    {
        tick += frame;
        return;
    }
    tick = 0.0f;
    // The groups are not set again on this way. The players have already been shown their teams,
    // and a new grouping could contradict the preview.
    DoCameraAnimation();
    SetState(GameState::Animation);
}

// Sends one targeted call per player instead of a broadcast, because the content differs from team
// to team.
void CorvidGameFlowManager::SendTeamMatesPreview()
{
    PlayerManager* roster = Roster();
    if (roster == nullptr)
        return;
    for (const auto& [uid, character] : roster->UidPlayerDict())
    {
        (void)uid;
        // Only characters of type Player with a roster record get a preview.
        if (character == nullptr || dynamic_cast<Player*>(character) == nullptr || !character->PlayerWrap())
            continue;
        TeamMatesDisplayData preview;
        if (const std::optional<PlayerManager::TeamMates> team =
                roster->GetTeamMatesByBattleGroupIdThroughCache(character->PlayerWrap()->BattleGroupId()))
        {
            for (const std::shared_ptr<PlayerBasicInfo>& mate : team->profiles)
            {
                if (!mate)
                    continue;
                // Only these three values go into the message; the rest of a mate's profile stays
                // out of it.
                TeamMateDisplayData entry;
                entry.nickName = mate->NickName;
                entry.roleId = mate->RoleId;
                entry.clothes = mate->Clothes;
                preview.data.push_back(std::move(entry));
            }
            preview.teamName = team->teamName;
        }
        // A character whose team was not found still gets a preview, an empty one. One with no
        // participant in the room is skipped.
        if (Corvid::Network::Player* participant = Participant(*character))
            TargetRpc("ClientDisplayTeamMates", participant, MatchCalls::Args(preview.ToString()));
    }
}

// Writes one record per character: uid, role, lobby team, battle team, battle group, nick name and
// team colour, separated by bars and closed by a comma, the last record too. Uid 7, role 3, teams
// 0 and 1, group 2, nick "A|nn" and colour 4 give "7|3|0|1|2|Ann|4,". The clients hand this text
// to PlayerInfoList, so a change of field order has to be made on both sides.
std::string CorvidGameFlowManager::PlayerInfoListText(const std::vector<PlayerBase*>& players)
{
    // The list has no escaping: a nick name keeps neither field nor record separators.
    const auto clean = [](std::string name)
    {
        std::erase_if(name, [](char c) { return c == '|' || c == ','; });
        return name;
    };
    std::string text;
    for (const PlayerBase* character : players)
    {
        // The conditional yields a temporary pointer, and binding it to the reference keeps it,
        // and with it the record, alive until the end of the loop body.
        const std::shared_ptr<PlayerWrapper>& record = character ? character->PlayerWrap() : nullptr;
        if (!record)
            continue;
        text += std::to_string(record->UID()) + "|" + std::to_string(record->RoleId()) + "|" +
                std::to_string(record->LobbyTeamId()) + "|" + std::to_string(record->BattleTeamId()) + "|" +
                std::to_string(record->BattleGroupId()) + "|" + clean(record->NickName()) + "|" +
                std::to_string(character->TeamColorNumber()) + ",";
    }
    return text;
}

// Runs the level's grouping before anything is sent, since the list for all clients and the calls
// per character both read the team and group ids from the roster records. A level without a group
// type skips the grouping and sends the ids the records already hold.
void CorvidGameFlowManager::SetGroupID()
{
    GameModeController* mode = ModeController();
    PlayerManager* roster = Roster();
    IBattleGroup* group = BattleGroup();
    if (GroupType != Wobbly::GroupType::ErrorType && group != nullptr)
        group->SetGroupID(GroupType);
    if (roster != nullptr)
        ClientRpc("RPCSetAllPlayerInfo", MatchCalls::Args(PlayerInfoListText(roster->PlayingPlayerList())));
    if (group != nullptr)
        group->Log("SetGroupID");
    SetPlayerGroup(mode != nullptr ? mode->GameMode : GameMode::Relax);
    SetLevelConference();
    if (roster == nullptr)
        return;
    for (PlayerBase* character : roster->PlayingPlayerList())
    {
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        if (record)
            character->ClientRpc("RPCSetGroupId",
                                 MatchCalls::Args(record->BattleTeamId(), record->BattleGroupId()));
    }
}

// ---------------- default steps ----------------

void CorvidGameFlowManager::HideAllNamePanels()
{
    // The search goes by tag and not through the roster, so it also works on a phone, which has no
    // roster.
    for (Engine::SceneObject* object : Engine::SceneObject::FindObjectsWithTag("Player"))
    {
        if (PlayerBase* character = object->GetComponent<PlayerBase>())
            character->HideNamePanel();
    }
}

// Shared by the server's game start and the client handler. A host goes through both, and since
// the values assigned are fixed, the second pass gives the same result.
void CorvidGameFlowManager::PrepareCharactersForPlay(bool server)
{
    for (Engine::SceneObject* object : Engine::SceneObject::FindObjectsWithTag("Player"))
    {
        PlayerBase* character = object->GetComponent<PlayerBase>();
        if (character == nullptr)
            continue;
        // With the flag off, the ragdolls keep their own timings.
        if (ModifyRagdollBehaviour && character->controller != nullptr)
        {
            if (Engine::RagdollBehaviour* ragdoll = character->controller->GetRagdollBehaviour())
            {
                ragdoll->getUpDelay = ragdollGetUpDelay;
                ragdoll->regainPinSpeed = ragdollGetUpSpeed;
            }
        }
        character->HideNamePanel();
        if (server)
            character->FallToResetCount = 0;
    }
}

void CorvidGameFlowManager::DoCameraAnimation()
{
    ClientRpc("RpcCameraAnimationClient");
    // A dedicated server's ClientRpc goes to the others only, so the server hides its own panels
    // here.
    HideAllNamePanels();
}

void CorvidGameFlowManager::DoCount()
{
    ClientRpc("RpcCountClient");
}

// Opens play on the server. The clients are told first, then gear, characters and clock are reset,
// and the remaining time goes out once the duration is known.
void CorvidGameFlowManager::DoGameStart()
{
    ClientRpc("RpcGameStartClient");
    GameEventAdapter::OnServerGameStart.Invoke();
    if (ResetAllGear)
        ResetAllGear();
    PrepareCharactersForPlay(true);
    gameTimeTick = lastGameTimeTick = 0.0f;
    // Taken once at the start, so players who leave during play do not change it.
    if (PlayerManager* roster = Roster())
        realUserCountAtStart = roster->UserCount();
    // Zero means that the level sets no duration. The configured limit is stored in the field
    // itself, so every later calculation sees it. With no configuration the duration stays 0, and
    // Flow ends the level at its first call.
    if (gameDuration == 0)
    {
        const AppConfig* config = AppConfig::Instance();
        gameDuration = config != nullptr ? config->Config().max_gametime : 0;
    }
    // The clock has just been zeroed, so this sends the whole duration, 120 for a level of 120 s.
    // It has to follow the fallback above, or the clients would be told 0.
    ClientRpc("RpcSyncGameTimeClient",
              MatchCalls::Args(static_cast<int32_t>(static_cast<float>(gameDuration) - gameTimeTick)));
    // Replaces the construction time, so that waiting and intro do not count as play.
    StartTime = Engine::Time::UnixTimeMs();
    if (Aclogger* log = Aclogger::instance)
    {
        log->AcLogGameStart();
        log->AcLogLevelStart();
    }
}

// The flag goes up even when there is no bot provider or roster, so Flow makes this call only
// once. Every playing character is passed on, which leaves it to the provider to tell bots from
// humans.
void CorvidGameFlowManager::AccelerateAI()
{
    _aiAccelerated = true;
    IAIProvider* bots = IAIProvider::Current();
    PlayerManager* roster = Roster();
    if (bots == nullptr || roster == nullptr)
        return;
    for (PlayerBase* character : roster->PlayingPlayerList())
        bots->Accelerate(*character);
}

// One step of play, true once the time is up. The end is tested before the frame is added: with a
// duration of 60 and the clock at 59.95, a frame of 0.1 s makes it 60.05 and returns false, and
// the next call returns true.
bool CorvidGameFlowManager::Flow()
{
    if (gameTimeTick > normalGameDuration && !_aiAccelerated)
        AccelerateAI();
    const float duration = static_cast<float>(gameDuration);
    // Told once: the clients keep the flag for the rest of the level.
    if (duration - gameTimeTick < kLastSecondsOfPlay && !last10S)
    {
        last10S = true;
        ClientRpc("SetClientLast10S");
    }
    if (gameTimeTick >= duration)
        return true;
    gameTimeTick += Engine::Time::DeltaTime();
    // The clock is sent at intervals and not on every frame; clients get the remaining time, not
    // the elapsed.
    if (gameTimeTick - lastGameTimeTick > kClockBroadcastInterval)
    {
        // The argument array is built at the first broadcast and kept; later ones replace its
        // single item instead of making a new array.
        if (!_clockArguments)
            _clockArguments = std::make_unique<Value>(MatchCalls::Args(int32_t{0}));
        Corvid::Network::ObjectArray* array = _clockArguments->Get<Corvid::Network::ObjectArray>();
        // The cast drops the fraction: 60 minus 12.3 goes out as 47. A small overshoot at the end,
        // such as -0.05, becomes 0.
        array->items[0] = Value(static_cast<int32_t>(duration - gameTimeTick));
        ClientRpc("RpcSyncGameTimeClient", *_clockArguments);
        lastGameTimeTick = gameTimeTick;
    }
    return false;
}

void CorvidGameFlowManager::StartObserving()
{
    if (IObserveControl* control = ObserveControl())
        control->StartObserving(*this);
}

void CorvidGameFlowManager::StopObserving()
{
    if (IObserveControl* control = ObserveControl())
        control->StopObserving();
}

// The component was added by its registered name, so its interface has to be found by a cast. The
// result is null when there is no component, and callers check for that.
IObserveControl* CorvidGameFlowManager::ObserveControl() const
{
    return dynamic_cast<IObserveControl*>(_observeControl.Get());
}

// Despite the name this does not block. It answers at once whether at least one start point has
// registered with the network manager.
bool CorvidGameFlowManager::WaitUntilInit()
{
    const Corvid::Network::CorvidNetworkManager* manager = Corvid::Network::CorvidNetworkManager::singleton();
    return manager != nullptr && !manager->startPositions.empty();
}

std::optional<std::string> CorvidGameFlowManager::GetBattleResultStr()
{
    // No value means that the level has no result text, which a caller can tell from an empty one.
    return std::nullopt;
}

std::optional<std::string> CorvidGameFlowManager::GetPlayerRelateResultStr(const PlayerBasicInfo& profile)
{
    (void)profile;
    return std::nullopt;
}

// By default no two characters share a group, so a level with teams has to give its own answer.
bool CorvidGameFlowManager::IsSameGroup(PlayerBase& a, PlayerBase& b)
{
    (void)a;
    (void)b;
    return false;
}

// ---------------- operations for subclasses ----------------

void CorvidGameFlowManager::ClientRpc(std::string_view method)
{
    // An empty value stands for a call without arguments.
    ClientRpc(method, Value());
}

// Only a server or host may send; any other role gets an error in the log and nothing goes out.
// Without a battle controller the call is dropped silently.
void CorvidGameFlowManager::ClientRpc(std::string_view method, const Value& arguments)
{
    if (Controller() == nullptr)
        return;
    if (!isServer())
    {
        Engine::Log::Error("ClientRpc must be called in server or host");
        return;
    }
    // A host includes itself among the receivers, so that its own client handlers run too; a
    // dedicated server has no client side and leaves itself out.
    if (Corvid::Network::CorvidNetworkView* view = corvidView())
        MatchCalls::Send(
            *view, method,
            isServerOnly() ? Corvid::Network::RpcTarget::Others : Corvid::Network::RpcTarget::All, arguments);
}

// The counterpart of ClientRpc for a single participant, with the same role check. A null target
// sends nothing, so a caller may pass on a failed lookup.
void CorvidGameFlowManager::TargetRpc(std::string_view method, Corvid::Network::Player* target,
                                      const Value& arguments)
{
    if (Controller() == nullptr)
        return;
    if (!isServer())
    {
        Engine::Log::Error("TargetRpc must be called in server or host");
        return;
    }
    Corvid::Network::CorvidNetworkView* view = corvidView();
    if (view != nullptr && target != nullptr)
        MatchCalls::Send(*view, method, *target, arguments);
}

void CorvidGameFlowManager::EndGameImmediate()
{
    // A level ends once: a late end (the last bulb lit after the clock ran out) must not run the level
    // end and send the results a second time.
    if (State() == GameState::Ending || State() == GameState::Over)
        return;
    // Only the state changes here. The settlement runs at the next DoUpdate, so the caller
    // finishes its own work first.
    SetState(GameState::Ending);
}

// Gives the playing characters start indices in shuffled order, each index once: three characters
// get 0, 1 and 2 between them.
void CorvidGameFlowManager::RandomPlayerStartPosition()
{
    PlayerManager* roster = Roster();
    if (!isServer() || roster == nullptr)
        return;
    // Held as references that are checked again when read; a character that is gone by then is
    // skipped and uses up no index.
    std::vector<Engine::Ref<PlayerBase>> playing;
    for (PlayerBase* character : roster->PlayingPlayerList())
        playing.emplace_back(character);
    // A host stops here, so only a dedicated server hands out indices.
    if (!isServerOnly())
        return;
    int32_t index = 0;
    for (const Engine::Ref<PlayerBase>& entry : RandomSort(playing))
    {
        PlayerBase* character = entry.Get();
        if (character == nullptr)
            continue;
        if (dynamic_cast<Player*>(character) != nullptr)
            ClientRpc("RpcSetPlayerSavePointClient", MatchCalls::Args(character->ViewId(), index));
        else
            RpcSetPlayerSavePointClient(character->ViewId(), index);
        ++index;
    }
}

void CorvidGameFlowManager::FormatNpcState(NpcState state)
{
    IAIProvider* bots = IAIProvider::Current();
    PlayerManager* roster = Roster();
    if (bots == nullptr || roster == nullptr)
        return;
    for (PlayerBase* character : roster->PlayingPlayerList())
        bots->SetNpcState(*character, state, IsBulbFlow());
}

// The switch works on the layer as a whole, so it covers every pair of characters on it at once.
void CorvidGameFlowManager::IgnorePlayersCollision(bool ignore)
{
    Engine::Physics::IgnoreLayerCollision(PlayerBase::kPlayerLayer, PlayerBase::kPlayerLayer, ignore);
}

void CorvidGameFlowManager::StartVibrations(int32_t hapticType)
{
    // Haptics belong to a phone's presentation; a headless process has none to switch on.
    (void)hapticType;
}

void CorvidGameFlowManager::AddDebugInfo()
{
    // The debug tool component comes with the development tools; until then there is nothing to add.
}

// Null for a negative index, without a manager, or past the end: with three points, 0 to 2 are
// valid. The sign is tested before the cast, which would turn -1 into a huge index.
Engine::Transform* CorvidGameFlowManager::GetStartPosition(int32_t index)
{
    const Corvid::Network::CorvidNetworkManager* manager = Corvid::Network::CorvidNetworkManager::singleton();
    if (index < 0 || manager == nullptr || static_cast<size_t>(index) >= manager->startPositions.size())
        return nullptr;
    return manager->startPositions[static_cast<size_t>(index)].Get();
}

// ---------------- client handlers ----------------

void CorvidGameFlowManager::RpcCameraAnimationClient()
{
    GameEventAdapter::OnClientCameraAnimation.Invoke();
    HideAllNamePanels();
}

void CorvidGameFlowManager::RpcCountClient()
{
    GameEventAdapter::OnClientCount.Invoke();
}

void CorvidGameFlowManager::RpcGameStartClient()
{
    // Gear and characters are reset before the event goes out, so its listeners find the level
    // ready for play.
    if (ResetAllGear)
        ResetAllGear();
    PrepareCharactersForPlay(false);
    GameEventAdapter::OnClientGameStart.Invoke();
}

// Text that does not parse is logged and dropped, so listeners get only previews that were read in
// full.
void CorvidGameFlowManager::ClientDisplayTeamMates(const std::string& data)
{
    std::string error;
    const std::optional<TeamMatesDisplayData> preview = TeamMatesDisplayData::Parse(data, &error);
    if (!preview)
    {
        Engine::Log::Error("level flow: a team-mate preview that does not parse: " + error);
        return;
    }
    GameEventAdapter::OnDisplayTeamMates.Invoke(*preview);
}

void CorvidGameFlowManager::ClientHideTeamMatesPreviewAndShowLoading()
{
    GameEventAdapter::OnHideTeamMatesPreviewAndShowLoading.Invoke();
}

void CorvidGameFlowManager::SetClientLast10S()
{
    // The client's copy of the flag that Flow raises on the server.
    last10S = true;
}

void CorvidGameFlowManager::RpcSyncGameTimeClient(int32_t remaining)
{
    GameEventAdapter::OnGameTimeSync.Invoke(remaining);
}

void CorvidGameFlowManager::RPCSetAllPlayerInfo(const std::string& list)
{
    PlayerInfoList::Instance().InitPlayerList(list);
}

void CorvidGameFlowManager::RpcSetPlayerSavePointClient(int32_t viewId, int32_t index)
{
    // The save point of start point `index` goes to the respawn behaviour of the view's character,
    // which the character brings with its respawn component; until then nothing takes it.
    (void)viewId;
    (void)index;
}

// Takes control from this process's own player, whether it won or lost. The event goes out even
// when there is no local player.
void CorvidGameFlowManager::TargetRpcOnPlayerFinish(bool isWin, bool gameover)
{
    if (PlayerBase* local = localPlayer())
        local->EnableControl(false);
    GameEventAdapter::OnClientPlayerFinish.Invoke(isWin, gameover);
}

// ---------------- derived values ----------------

GameFlowController* CorvidGameFlowManager::Controller() const
{
    return GameFlowController::Instance();
}

GameModeController* CorvidGameFlowManager::ModeController() const
{
    GameFlowController* controller = Controller();
    return controller != nullptr ? &controller->ModeController() : nullptr;
}

PlayerManager* CorvidGameFlowManager::Roster() const
{
    return PlayerManager::Instance();
}

// Without a controller the count is 1, which Init and DoWaiting treat as the first round.
int32_t CorvidGameFlowManager::RoundCount() const
{
    const GameFlowController* controller = Controller();
    return controller != nullptr ? controller->RoundCount() : 1;
}

int32_t CorvidGameFlowManager::PlayerNum() const
{
    // Without a match mode this and the values below fall back to zero or an empty name, so
    // callers need no check of their own.
    const GameModeController* mode = ModeController();
    return mode != nullptr ? mode->PlayerNum : 0;
}

int32_t CorvidGameFlowManager::WinnerNum() const
{
    const GameModeController* mode = ModeController();
    return mode != nullptr ? mode->WinnerNum : 0;
}

std::string CorvidGameFlowManager::CurrentScenceName() const
{
    const GameModeController* mode = ModeController();
    return mode != nullptr ? mode->CurrentSceneName : std::string();
}

int32_t CorvidGameFlowManager::SceneId() const
{
    const GameModeController* mode = ModeController();
    return mode != nullptr ? mode->SceneId : 0;
}

float CorvidGameFlowManager::TeammatesPreviewTime() const
{
    const GameModeController* mode = ModeController();
    return mode != nullptr ? mode->TeammatesPreviewTime() : 0.0f;
}

float CorvidGameFlowManager::TeammatesPreviewLoadingTime() const
{
    const GameModeController* mode = ModeController();
    return mode != nullptr ? mode->TeammatesPreviewLoadingTime() : 0.0f;
}

PlayerBase* CorvidGameFlowManager::localPlayer() const
{
    const GameFlowController* controller = Controller();
    return controller != nullptr ? controller->LocalPlayer() : nullptr;
}

// A host is server and client at once, so isServer and isClient are not opposites. Work that a
// host must skip has to ask isServerOnly.
bool CorvidGameFlowManager::isServer() const
{
    const auto role = Corvid::Network::NetworkBehaviorAdapter::RuntimeType;
    return role == RuntimeType::server || role == RuntimeType::host;
}

bool CorvidGameFlowManager::isClient() const
{
    const auto role = Corvid::Network::NetworkBehaviorAdapter::RuntimeType;
    return role == RuntimeType::client || role == RuntimeType::host;
}

bool CorvidGameFlowManager::isServerOnly() const
{
    return Corvid::Network::NetworkBehaviorAdapter::RuntimeType == RuntimeType::server;
}

// Fetched at first use and kept. Without a roster nothing is stored, so a later call tries again;
// a change of GroupType after the first success has no effect on the kept object.
IBattleGroup* CorvidGameFlowManager::BattleGroup()
{
    if (!_battleGroup)
    {
        if (PlayerManager* roster = Roster())
            _battleGroup = roster->GetBattleGroup(GroupType);
    }
    return _battleGroup.get();
}

// Null outside a room, which TargetRpc accepts as a target.
Corvid::Network::Player* CorvidGameFlowManager::Participant(const PlayerBase& character)
{
    Corvid::Network::Room* room = CorvidNetwork::CurrentRoom();
    return room != nullptr ? room->GetPlayer(character.GetPlayerNr()) : nullptr;
}

// These names are the keys under which a scene file sets the values, as in "gameDuration": 60.
// Renaming one cuts existing levels off from their setting.
void CorvidGameFlowManager::Fields(Engine::FieldVisitor& f)
{
    f.Field("levelName", levelName);
    f.Field("levelDesc", levelDesc);
    f.Field("is2DGame", is2DGame);
    f.Field("hasTimeline", hasTimeline);
    f.Field("timeLine", timeLine);
    f.Field("StartVCam", StartVCam);
    f.Field("FlowType", FlowType);
    f.Field("GroupType", GroupType);
    f.Field("ModifyRagdollBehaviour", ModifyRagdollBehaviour);
    f.Field("ragdollGetUpDelay", ragdollGetUpDelay);
    f.Field("ragdollGetUpSpeed", ragdollGetUpSpeed);
    f.Field("predictionEnabled", predictionEnabled);
    f.Field("itemManagerTemplate", itemManagerTemplate);
    f.Field("aiTemplate", aiTemplate);
    f.Field("animationDuration", animationDuration);
    f.Field("countDuration", countDuration);
    f.Field("gameDuration", gameDuration);
    f.Field("npcInputType", npcInputType);
    f.Field("normalGameDuration", normalGameDuration);
}

// Null when the level names no bot template of its own; the caller has to handle that case.
std::shared_ptr<const Engine::ObjectTemplate> CorvidGameFlowManager::BotTemplate() const
{
    if (aiTemplate.empty())
        return nullptr;
    return FrameWork::ResourceLoader::Store().LoadTemplate(FrameWork::ResourceLoader::Resolve(aiTemplate));
}

} // namespace Wobbly
