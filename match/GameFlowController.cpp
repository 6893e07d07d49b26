#include "match/GameFlowController.h"

#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/config/AppConfig.h"
#include "framework/loading/SceneLoaderManager.h"
#include "match/CharacterMatch.h"
#include "match/CorvidGameFlowManager.h"
#include "match/CorvidLobbyUserAuthenticator.h"
#include "match/GamePrepareController.h"
#include "match/ILobbyService.h"
#include "match/MatchCalls.h"
#include "match/NetworkStart.h"
#include "match/QueryService.h"
#include "match/RefusingMatchMaking.h"
#include "match/common/GameEventAdapter.h"
#include "match/logs/AcLogConvert.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/pools/AssetPool.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/character/PlayerTeamFlag.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetwork;
using Corvid::Network::Value;

GameFlowController*& Current()
{
    static GameFlowController* current = nullptr;
    return current;
}

bool IsTestOnly()
{
    const AppConfig* config = AppConfig::Instance();
    return config != nullptr && config->IsTestOnly;
}

bool MatchMakingEnabled()
{
    const AppConfig* config = AppConfig::Instance();
    return config != nullptr && config->Config().matchMakingConfig.enableMatchMaking;
}

bool SessionStoreEnabled()
{
    const AppConfig* config = AppConfig::Instance();
    return config != nullptr && config->Config().matchMakingConfig.enableSessionStore;
}

// The room participant of a roster record; none for a bot or a phone no longer in the room.
Corvid::Network::Player* PhoneOf(int32_t nr, const PlayerBasicInfo& profile)
{
    if (profile.IsAI)
        return nullptr;
    Corvid::Network::Room* room = CorvidNetwork::CurrentRoom();
    return room != nullptr ? room->GetPlayer(nr) : nullptr;
}
} // namespace

GameFlowController::GameFlowController() : _modeController(this), _battleLog(*this) {}

GameFlowController::~GameFlowController()
{
    Unhook();
}

GameFlowController* GameFlowController::Instance()
{
    return Current();
}

void GameFlowController::SetMatchMaking(IMatchMaking* matchMaking)
{
    _matchMaking = matchMaking;
}

ILobbyService* GameFlowController::LobbyService() const
{
    const NetworkStart* start = _networkStarter.Get();
    return start != nullptr ? start->lobbyService() : nullptr;
}

IGameFlow* GameFlowController::GameFlow() const
{
    return _gameFlowComponent.Get() != nullptr ? _gameFlow : nullptr;
}

PlayerBase* GameFlowController::LocalPlayer() const
{
    return _localPlayer.Get();
}

NetworkStart* GameFlowController::NetworkStarter() const
{
    return _networkStarter.Get();
}

void GameFlowController::SetLocalPlayer(PlayerBase* player)
{
    _localPlayer = player;
}

Corvid::Network::CorvidNetworkManager* GameFlowController::Manager() const
{
    return Corvid::Network::CorvidNetworkManager::singleton();
}

PlayerManager* GameFlowController::Roster() const
{
    return PlayerManager::Instance();
}

// ---------------- creation and start ----------------

void GameFlowController::OnCreated()
{
    NetworkBehaviorAdapter::OnCreated();
    CorvidNetwork::SetEnableNetworkMonitor(false);
    if (Current() != nullptr && Current() != this)
    {
        Engine::Log::Warning("GameFlowController: a battle controller exists already; this one goes");
        Engine::Object::Destroy(GetSceneObject());
        return;
    }
    Current() = this;
    IGameFlowController::SetInstance(this);
    Corvid::Network::AssetPool::RuntimeInit();
    if (_matchMaking == nullptr)
    {
        _ownMatchMaking = std::make_unique<RefusingMatchMaking>();
        _matchMaking = _ownMatchMaking.get();
    }
    if (NetworkStart* start = GetComponent<NetworkStart>())
    {
        _networkStarter = start;
        start->SetModeController(&_modeController);
        start->Init();
    }
    Engine::Object::KeepAcrossLoads(GetSceneObject());
    if (CreateMessageRelay)
        CreateMessageRelay();
    PlayerMedal::SetGameModeSource(
        [] { return Current() != nullptr ? Current()->_modeController.GameMode : GameMode::Relax; });
    if (Aclogger* log = Aclogger::instance)
        log->SetBattle(&_battleLog);
    if (Corvid::Network::CorvidNetworkManager* manager = Manager())
    {
        if (auto* authenticator = dynamic_cast<CorvidLobbyUserAuthenticator*>(manager->authenticator.Get()))
        {
            authenticator->SetMatchAdmission(this);
            authenticator->OnAuthResponseError = [](int32_t code)
            { GameEventAdapter::OnAuthResponseError.Invoke(code); };
        }
    }
    if (ILobbyService* lobby = LobbyService())
        _modeController.PostLobbyGoalGameQuit =
            [lobby](const std::vector<PlayerEliminationInfo>& quitList, uint64_t quitUid)
        { lobby->PostLobbyGoalGameQuit(quitList, quitUid); };
    if (isClient())
        AddTeamFlags();
    // The characters' view of the match, unless a test has registered its own.
    if (ICharacterMatch::Current() == nullptr)
    {
        _characterMatch = std::make_unique<CharacterMatch>(*this);
        ICharacterMatch::SetCurrent(_characterMatch.get());
    }
    Corvid::Network::CorvidNetworkView* view = GetComponent<Corvid::Network::CorvidNetworkView>();
    if (view == nullptr)
        view = GetSceneObject()->AddComponent<Corvid::Network::CorvidNetworkView>();
    view->SetViewID(kNetworkViewID);
}

void GameFlowController::AddTeamFlags()
{
    PlayerTeamFlag* flag = GetSceneObject()->AddComponent<PlayerTeamFlag>();
    _teamFlag = flag;
    flag->localPlayer = [] { return Current() != nullptr ? Current()->LocalPlayer() : nullptr; };
    flag->gameMode = []
    { return Current() != nullptr ? Current()->_modeController.GameMode : GameMode::Relax; };
    Engine::Ref<PlayerTeamFlag> kept(flag);
    _newPlayerSubscription = PlayerBase::AddOnNewPlayerEnter(
        [kept](PlayerBase& character)
        {
            if (PlayerTeamFlag* f = kept.Get())
                f->OnPlayerEnter(&character);
        });
    _gameStartSubscription = GameEventAdapter::OnClientGameStart.Add(
        [kept]
        {
            if (PlayerTeamFlag* f = kept.Get())
                f->OnClientGameStart();
        });
}

void GameFlowController::OnDestroyed()
{
    Unhook();
}

// What the controller installed outside itself, taken back once, when it goes (also without hooks).
void GameFlowController::Unhook()
{
    if (Current() != this)
        return;
    if (_newPlayerSubscription != 0)
        PlayerBase::RemoveOnNewPlayerEnter(_newPlayerSubscription);
    if (_gameStartSubscription != 0)
        GameEventAdapter::OnClientGameStart.Remove(_gameStartSubscription);
    _newPlayerSubscription = 0;
    _gameStartSubscription = 0;
    if (_characterMatch && ICharacterMatch::Current() == _characterMatch.get())
        ICharacterMatch::SetCurrent(nullptr);
    if (Aclogger* log = Aclogger::instance)
        log->SetBattle(nullptr);
    PlayerMedal::SetGameModeSource(nullptr);
    if (Corvid::Network::CorvidNetworkManager* manager = Manager())
    {
        if (auto* authenticator = dynamic_cast<CorvidLobbyUserAuthenticator*>(manager->authenticator.Get()))
        {
            authenticator->SetMatchAdmission(nullptr);
            authenticator->OnAuthResponseError = nullptr;
        }
        if (Corvid::Network::CorvidNetworkAuthenticator* authenticator = manager->authenticator.Get();
            authenticator != nullptr && _authenticatedSubscription != 0)
            authenticator->OnClientAuthenticated.Remove(_authenticatedSubscription);
    }
    _authenticatedSubscription = 0;
    if (NetworkStart* start = _networkStarter.Get())
        start->SetModeController(nullptr);
    Current() = nullptr;
    if (IGameFlowController::Instance() == this)
        IGameFlowController::SetInstance(nullptr);
}

void GameFlowController::OnBegin()
{
    if (Current() != this)
        return;
    _prepareCtrl = GetComponent<GamePrepareController>();
    if (_isControllerInited)
        return;
    StartRoutine(Start());
}

Engine::Routine GameFlowController::Start()
{
    if (!IsTestOnly())
        co_await InitMatchProp();
    _isControllerInited = true;
    NetworkBehaviorAdapter::OnBegin();
    if (Corvid::Network::CorvidNetworkManager* manager = Manager();
        manager != nullptr && manager->authenticator.Get() != nullptr && _authenticatedSubscription == 0)
    {
        Engine::Ref<GameFlowController> self(this);
        _authenticatedSubscription = manager->authenticator->OnClientAuthenticated.Add(
            [self]
            {
                if (GameFlowController* controller = self.Get())
                    controller->OnClientAuthenticated();
            });
    }
    NetworkStart* start = _networkStarter.Get();
    // A battle whose match could not be set up is stopping; its room is never opened.
    if (IsTestOnly() || start == nullptr || start->IsStopping())
        co_return;
    PublishQuery();
    co_await start->StartNetwork();
}

Engine::Routine GameFlowController::InitMatchProp()
{
    bool fromConfiguration = true;
    NetworkStart* start = _networkStarter.Get();
    if (isServerOnly() && MatchMakingEnabled())
    {
        _matchPropsReady = false;
        _matchMaking->InitAndGetMatchProps(
            [self = Engine::Ref<GameFlowController>(this)](bool success)
            {
                GameFlowController* controller = self.Get();
                if (controller == nullptr)
                    return;
                if (success)
                {
                    controller->_matchPropsReady = true;
                    return;
                }
                if (NetworkStart* starter = controller->_networkStarter.Get())
                    starter->StartRoutine(starter->StopServer("InitAndGetMatchProps failed!!!"));
            });
        // Without the match properties the wait never ends: the stop quits the process.
        co_await Engine::WaitUntil([this] { return _matchPropsReady; });
        if (SessionStoreEnabled())
            fromConfiguration = false;
    }
    if (isClientOnly())
        co_return;
    if (!_modeController.Init(fromConfiguration, _matchMaking->backFillmatchProp()) && start != nullptr)
        start->StartRoutine(start->StopServer("ModeController.Init failed!!!"));
}

// ---------------- the query snapshot ----------------

void GameFlowController::PublishQuery()
{
    NetworkStart* start = _networkStarter.Get();
    QueryService* query = start != nullptr ? start->queryService() : nullptr;
    if (query == nullptr)
        return;
    const PlayerManager* roster = Roster();
    const int32_t playing = roster != nullptr ? roster->TotalPlaying() : 0;
    if (_queryPublished && _publishedQuery.Map == _modeController.CurrentSceneName &&
        _publishedQuery.Players == playing && _publishedQuery.MaxPlayers == _modeController.PlayerNum)
        return;
    _publishedQuery.Name = "Wobbly";
    _publishedQuery.Map = _modeController.CurrentSceneName;
    _publishedQuery.Players = playing;
    _publishedQuery.MaxPlayers = _modeController.PlayerNum;
    _queryPublished = true;
    query->Publish(_publishedQuery);
}

// ---------------- per frame ----------------

void GameFlowController::OnFrame()
{
    if (Current() != this || !isServer())
        return;
    if (_isControllerInited)
        PublishQuery();
    if (!IsWaiting() && _waitingGameFlowInit)
    {
        if (IGameFlow* flow = GameFlow())
            flow->DoUpdate();
    }
}

bool GameFlowController::IsWaiting() const
{
    const GamePrepareController* prepare = _prepareCtrl.Get();
    return prepare == nullptr || prepare->IsWaiting();
}

// ---------------- room join and the scene-load signal ----------------

void GameFlowController::OnJoinedRoom()
{
    NetworkBehaviorAdapter::OnJoinedRoom();
    _modeController.OnJoinedRoom(isServer());
    if (IsTestOnly())
        InstantiatePlayer();
}

void GameFlowController::LoadScene(const std::string& sceneName, float startDelay, float endDelay,
                                   std::function<void()> onLoaded)
{
    // A load pauses the dispatch of received messages until its scene is in. On a server the start
    // delay is waited here, outside the load, which would otherwise hold every phone's join and
    // authentication for the whole delay; a phone waits inside it, so that the calls and objects of
    // the level it is about to load wait for the level's scene instead of missing its views.
    if (startDelay > 0.0f && isServer())
    {
        StartRoutine(DelayedLoadScene(sceneName, startDelay, endDelay, std::move(onLoaded)));
        return;
    }
    FrameWork::SceneLoaderParams params(sceneName);
    params.StartDelay = startDelay;
    params.EndDelay = endDelay;
    if (onLoaded)
        params.OnSuccess = [onLoaded = std::move(onLoaded)](Engine::Scene*) { onLoaded(); };
    params.OnFailure = [sceneName]
    { Engine::Log::Error("GameFlowController: the scene " + sceneName + " did not load"); };
    FrameWork::SceneLoaderManager::Instance()->LoadSceneAsync(params);
}

Engine::Routine GameFlowController::DelayedLoadScene(std::string sceneName, float startDelay, float endDelay,
                                                     std::function<void()> onLoaded)
{
    co_await Engine::WaitForSecondsRealtime(startDelay);
    LoadScene(sceneName, 0.0f, endDelay, std::move(onLoaded));
}

void GameFlowController::RpcReadyToLoadGameScene()
{
    if (IsTestOnly())
        return;
    if (Corvid::Network::Room* room = CorvidNetwork::CurrentRoom())
        _modeController.UpdateRoomProperties(&room->CustomProperties());
    GameEventAdapter::OnLevelConfigInit.Invoke();
    if (UserGuide.enterGameSucceedOrFailed)
        UserGuide.enterGameSucceedOrFailed();
    if (UserGuide.waitEnterGame)
        UserGuide.waitEnterGame(true);
    const bool host = isServer() && isClient();
    Engine::Ref<GameFlowController> self(this);
    LoadScene(_modeController.CurrentSceneName, host ? 0.0f : static_cast<float>(CLIENT_DELAY_LOAD_SCENE),
              0.0f,
              [self]
              {
                  if (GameFlowController* controller = self.Get())
                      controller->OnLevelSceneLoaded();
              });
}

// ---------------- start points and players ----------------

void GameFlowController::OnStartServer()
{
    NetworkBehaviorAdapter::OnStartServer();
}

void GameFlowController::OnPlayerEnterRoomServer(Corvid::Network::Player* player)
{
    NetworkBehaviorAdapter::OnPlayerEnterRoomServer(player);
    Corvid::Network::CorvidNetworkManager* manager = Manager();
    if (player == nullptr || manager == nullptr)
        return;
    HandOutStartPoint(*player, *manager);
}

void GameFlowController::OnPlayerEnteredRoom(Corvid::Network::Player* player)
{
    if (player != nullptr && player->HasRejoined())
        return;
    NetworkBehaviorAdapter::OnPlayerEnteredRoom(player);
}

void GameFlowController::OnPlayerLeftRoom(Corvid::Network::Player* player)
{
    if (player == nullptr || player->IsInactive())
        return;
    PlayerManager* roster = Roster();
    PlayerBase* playing = roster != nullptr ? roster->GetPlayingPlayer(player->ActorNumber()) : nullptr;
    const std::shared_ptr<PlayerBasicInfo> profile =
        playing != nullptr && playing->PlayerWrap() ? playing->PlayerWrap()->BasicInfo() : nullptr;
    NetworkBehaviorAdapter::OnPlayerLeftRoom(player);
    if (!isServerOnly())
        return;
    if (profile && IsWaiting() && !profile->IsAI)
    {
        if (Aclogger* log = Aclogger::instance)
            log->AcLogWaitQuit(
                ToAcLogProfile(*profile),
                static_cast<int32_t>(Engine::Time::TimeSinceStartAsDouble() - profile->EnterTime),
                profile->DanScore);
    }
    if (!IsWaiting())
    {
        if (IGameFlow* flow = GameFlow())
            flow->PlayerLeftRoom(player);
    }
}

void GameFlowController::OnPlayerLeftRoomServer(Corvid::Network::Player* player)
{
    NetworkBehaviorAdapter::OnPlayerLeftRoomServer(player);
    PlayerManager* roster = Roster();
    if (player == nullptr || roster == nullptr)
        return;
    const int32_t nr = player->ActorNumber();
    std::shared_ptr<PlayerWrapper> record;
    for (const PlayerManager::Entry& entry : roster->CachedPlayerDict())
    {
        if (entry.nr == nr)
            record = entry.wrapper;
    }
    const std::shared_ptr<PlayerBasicInfo> profile = record ? record->BasicInfo() : nullptr;
    if (profile)
        profile->GameAppraise = "C";
    if (profile && _modeController.GameMode == GameMode::Elimination && !IsWaiting())
    {
        const IGameFlow* flow = GameFlow();
        const bool gaming = flow != nullptr && flow->State() == GameState::Gaming;
        if (gaming || _modeController.WinnerCounts() != 1)
        {
            if (PlayerEliminationInfo* info = _modeController.RecordEliminationPlayer(profile))
                _modeController.EliminationModeJudgeGainReward(*info);
        }
    }
    if (IGameFlow* flow = GameFlow())
        flow->PlayerLeftRoomServer(player);
    ILobbyService* lobby = LobbyService();
    if (profile && roster->GetPlayingOrFinishPlayer(nr) != nullptr && lobby != nullptr &&
        lobby->IsAvailable())
        lobby->PostLobbyUserLeave(*profile);
}

// ---------------- level flows ----------------

void GameFlowController::RegisterGameFlow(IGameFlow& flow)
{
    if (Corvid::Network::CorvidNetworkView* view = ControllerView())
        view->RefreshRpcComponentCache();
    _gameFlow = &flow;
    _gameFlowComponent = dynamic_cast<Engine::Component*>(&flow);
    flow.SetOnServerStateChanged(
        [](GameState state)
        {
            if (GameFlowController* controller = Current())
                controller->OnServerStateChanged(state);
        });
    ClearPlayerScore();
    SetAllPlayersVisible(true);
    if (_modeController.GameMode == GameMode::Elimination)
        _modeController.ClearWinnerAndLoserInfoList();
}

void GameFlowController::UnregisterGameFlow(IGameFlow& flow)
{
    if (_gameFlow != &flow)
        return;
    _gameFlow = nullptr;
    _gameFlowComponent = nullptr;
}

void GameFlowController::OnServerStateChanged(GameState state)
{
    if (state == GameState::Over)
    {
        _waitingGameFlowInit = true;
        HandleGameOver();
    }
    else if (state == GameState::Init)
    {
        _waitingGameFlowInit = false;
    }
}

void GameFlowController::SetAllPlayersVisible(bool shown)
{
    if (PlayerBase* local = LocalPlayer())
        local->EnableSimulate(shown);
    EnableCamera(shown);
    PlayerManager* roster = Roster();
    Corvid::Network::CorvidNetworkManager* manager = Manager();
    if (isServer() && roster != nullptr)
    {
        const bool elimination = _modeController.GameMode == GameMode::Elimination;
        // A copy: finishing a participant changes the roster's records.
        const std::vector<PlayerManager::Entry> entries = roster->CachedPlayerDict();
        for (const PlayerManager::Entry& entry : entries)
        {
            const std::shared_ptr<PlayerWrapper>& record = entry.wrapper;
            if (!record || !record->BasicInfo() || record->State() == PlayerState::Disconnect)
                continue;
            PlayerBasicInfo& profile = *record->BasicInfo();
            if (profile.State == PlayerState::Finished)
                profile.State = PlayerState::Playing;
            PlayerBase* character = record->InnerPlayer();
            const bool winner =
                std::any_of(_modeController.WinnersInfo.begin(), _modeController.WinnersInfo.end(),
                            [&profile](const auto& w) { return w && w->UID == profile.UID; });
            bool visible = shown;
            // Only a level after the first has winners of a previous one: at the first, nobody is out.
            if (shown && elimination && _multiLevelSteps > 0 && !winner)
            {
                visible = false;
                if (character != nullptr)
                {
                    roster->OnScenePlayerFinish(*character);
                    character->NotifySelfPlayerFinished(true);
                }
            }
            else if (shown && manager != nullptr)
            {
                if (character != nullptr)
                {
                    if (Player* human = dynamic_cast<Player*>(character))
                    {
                        human->FillPlayerStartIndex(manager->startPositionIndex);
                    }
                    else
                    {
                        character->PlayerStartPointIndex = manager->startPositionIndex;
                        character->InnerResetStartPosition();
                    }
                    manager->GetStartPosition();
                }
                else if (Corvid::Network::Player* phone = PhoneOf(entry.nr, profile))
                {
                    // The phone builds its character only once it has loaded the level: it takes this
                    // point then (the index it got on entry is the same for every phone).
                    HandOutStartPoint(*phone, *manager);
                }
                else
                {
                    manager->GetStartPosition();
                }
            }
            if (character != nullptr)
                character->SetVisible(visible);
        }
        if (shown && manager != nullptr)
            GiveStartPointsToNewPhones(*manager);
    }
    else if (isClientOnly())
    {
        if (PlayerBase* local = LocalPlayer())
        {
            // The point the server gave this phone for the level (the first until one came).
            local->PlayerStartPointIndex = manager != nullptr ? manager->clientStartPositionIndex : 0;
            local->InnerResetStartPosition();
        }
    }
}

void GameFlowController::GiveStartPointsToNewPhones(Corvid::Network::CorvidNetworkManager& manager)
{
    // A phone that has no record yet builds its character once it has loaded the level, at the index
    // it last got; the one from its room entry is the same for every phone (no level had start points
    // then). Each gets a point of its own here, before the bots of the level take theirs.
    Corvid::Network::Room* room = CorvidNetwork::CurrentRoom();
    PlayerManager* records = Roster();
    if (room == nullptr || records == nullptr)
        return;
    const std::vector<PlayerManager::Entry>& roster = records->CachedPlayerDict();
    for (const auto& [actor, phone] : room->Players())
    {
        if (!phone || phone->IsLocal() || phone->IsInactive())
            continue;
        const bool known = std::any_of(roster.begin(), roster.end(),
                                       [actor = actor](const PlayerManager::Entry& e)
                                       { return e.nr == actor && e.wrapper && e.wrapper->BasicInfo() &&
                                                !e.wrapper->BasicInfo()->IsAI; });
        if (known)
            continue;
        HandOutStartPoint(*phone, manager);
    }
}

void GameFlowController::HandOutStartPoint(Corvid::Network::Player& phone,
                                           Corvid::Network::CorvidNetworkManager& manager)
{
    SendTo(phone, "RpcSyncStartPositionIndex", MatchCalls::Args(manager.startPositionIndex));
    manager.GetStartPosition();
}

void GameFlowController::ClearPlayerScore()
{
    PlayerManager* roster = Roster();
    if (!isServer() || roster == nullptr)
        return;
    for (PlayerBase* character : roster->PlayingPlayerList())
    {
        if (character->PlayerWrap() && character->PlayerWrap()->BasicInfo())
            character->PlayerWrap()->BasicInfo()->InnerScore = 0;
    }
}

void GameFlowController::ResetPlayerGroupIndex()
{
    PlayerManager* roster = Roster();
    if (roster == nullptr)
        return;
    for (PlayerBase* character : roster->PlayingPlayerList())
        character->SetGroupId(-1);
}

// ---------------- the roster and the room's capacity ----------------

void GameFlowController::NotifyCurrentPlayers(int32_t count, const PlayerWrapper& record)
{
    if (!isServer())
        return;
    SendToClients("RpcSetPlayerNum", MatchCalls::Args(count));
    SendToClients("RpcPlayerStateChanged",
                  MatchCalls::Args(static_cast<int64_t>(record.UID()), static_cast<int32_t>(record.State())));
}

bool GameFlowController::CanAddNewPlayer() const
{
    // The waiting phase counts the phones that join too, so that no bot takes the place of one.
    if (const GamePrepareController* prepare = _prepareCtrl.Get())
        return prepare->HasPlaceForBot();
    const PlayerManager* roster = Roster();
    return IsWaiting() && roster != nullptr && roster->TotalPlaying() < _modeController.PlayerNum;
}

bool GameFlowController::PrepareAddRealUser()
{
    GamePrepareController* prepare = _prepareCtrl.Get();
    return prepare != nullptr && prepare->MakeRoomForUser();
}

bool GameFlowController::VerifyMatchedTicketUid(uint64_t uid, const std::string& ticketId)
{
    return _modeController.VerifyMatchedTicketUid(uid, ticketId);
}

Corvid::Network::CorvidNetworkView* GameFlowController::ControllerView()
{
    return GetComponent<Corvid::Network::CorvidNetworkView>();
}

// ---------------- remote calls ----------------

void GameFlowController::SendToClients(std::string_view method, const Value& arguments)
{
    if (!isServer())
        return;
    if (Corvid::Network::CorvidNetworkView* view = ControllerView())
        MatchCalls::Send(
            *view, method,
            isServerOnly() ? Corvid::Network::RpcTarget::Others : Corvid::Network::RpcTarget::All, arguments);
}

void GameFlowController::SendTo(Corvid::Network::Player& participant, std::string_view method,
                                const Value& arguments)
{
    if (!isServer())
        return;
    if (Corvid::Network::CorvidNetworkView* view = ControllerView())
        MatchCalls::Send(*view, method, participant, arguments);
}

void GameFlowController::RpcSyncStartPositionIndex(int32_t index)
{
    if (Corvid::Network::CorvidNetworkManager* manager = Manager())
    {
        manager->clientStartPositionIndex = index;
        manager->receiveClientStartPositionIndex = true;
    }
}

void GameFlowController::RpcSetPlayerNum(int32_t count)
{
    _modeController.CurrentPlayerNum = std::min(count, _modeController.PlayerNum);
    GameEventAdapter::OnPlayerCountChanged.Invoke(_modeController.CurrentPlayerNum);
}

void GameFlowController::RpcPlayerStateChanged(int64_t signedUid, int32_t state)
{
    const uint64_t uid = static_cast<uint64_t>(signedUid);
    if (state < static_cast<int32_t>(PlayerState::Login) ||
        state > static_cast<int32_t>(PlayerState::Disconnect))
    {
        Engine::Log::Warning("GameFlowController: player state " + std::to_string(state) + " of uid " +
                             std::to_string(uid) + " is no state; ignored");
        return;
    }
    GameEventAdapter::OnPlayerStateChanged.Invoke(uid, static_cast<PlayerState>(state));
}

void GameFlowController::RpcBeforeLoadScene(const std::string& sceneName)
{
    GameEventAdapter::OnBeforeLoadScene.Invoke(sceneName);
}

void GameFlowController::RpcPostLoadScene()
{
    GameEventAdapter::OnPostLoadScene.Invoke();
}

void GameFlowController::RpcLoadScene(const std::string& sceneName, int32_t sceneIndex, bool prediction)
{
    (void)prediction;
    if (sceneIndex < 0 || sceneIndex > UINT16_MAX)
    {
        Engine::Log::Warning("GameFlowController: scene index " + std::to_string(sceneIndex) +
                             " is out of range; ignored");
        return;
    }
    _modeController.SceneId = static_cast<uint16_t>(sceneIndex);
    GameEventAdapter::RequestClientLoadScene.Invoke(sceneName, _modeController.SceneId);
}

void GameFlowController::UpdatePlayerNum(int32_t playerCount, int32_t winnerCount)
{
    _modeController.PlayerNum = playerCount;
    _modeController.WinnerNum = winnerCount;
}

void GameFlowController::ClientIncreaseRoundCount()
{
    if (isClientOnly())
        ++_multiLevelSteps;
}

int32_t GameFlowController::GetMultiLevelSteps() const
{
    return std::min(_multiLevelSteps, 3);
}

bool GameFlowController::CheckCompetitionLevels(int32_t index) const
{
    if (_modeController.GameMode == GameMode::Relax || _modeController.GameMode == GameMode::Elimination)
        return true;
    return index >= 0 && static_cast<size_t>(index) < _modeController.CompetitionLevels.size();
}

bool GameFlowController::IsLastCompetitionRound() const
{
    return !CheckCompetitionLevels(_multiLevelSteps + 1);
}

bool GameFlowController::IsLastEliminationRound() const
{
    return _modeController.WinnerCounts() < 2;
}

// ---------------- what the event log reads ----------------

uint64_t GameFlowController::BattleLogView::BattleId() const
{
    return _controller._modeController.BattleId;
}

uint16_t GameFlowController::BattleLogView::SceneId() const
{
    return _controller._modeController.SceneId;
}

Wobbly::GameMode GameFlowController::BattleLogView::CurrentGameMode() const
{
    return _controller._modeController.GameMode;
}

int32_t GameFlowController::BattleLogView::WaitTime() const
{
    return _controller._modeController.WaitTime;
}

int32_t GameFlowController::BattleLogView::UserCountAtStart() const
{
    return _controller._modeController.UserCountAtStart;
}

int32_t GameFlowController::BattleLogView::GetMultiLevelSteps() const
{
    return _controller.GetMultiLevelSteps();
}

float GameFlowController::BattleLogView::GameTimeTick() const
{
    const CorvidGameFlowManager* flow = dynamic_cast<const CorvidGameFlowManager*>(_controller.GameFlow());
    return flow != nullptr ? flow->GameTimeTick() : 0.0f;
}

int32_t GameFlowController::BattleLogView::UserCount() const
{
    const PlayerManager* roster = _controller.Roster();
    return roster != nullptr ? roster->UserCount() : 0;
}

int32_t GameFlowController::BattleLogView::TotalCount() const
{
    const PlayerManager* roster = _controller.Roster();
    return roster != nullptr ? roster->TotalCount() : 0;
}

int32_t GameFlowController::BattleLogView::AverageDanScore() const
{
    const PlayerManager* roster = _controller.Roster();
    return roster != nullptr ? roster->AverageDanScore() : 0;
}

std::vector<AcLogProfile> GameFlowController::BattleLogView::PlayerInfosInScene() const
{
    std::vector<AcLogProfile> views;
    if (const PlayerManager* roster = _controller.Roster())
    {
        for (const std::shared_ptr<PlayerBasicInfo>& profile : roster->PlayerInfosInScene())
            if (profile)
                views.push_back(ToAcLogProfile(*profile));
    }
    return views;
}

bool GameFlowController::BattleLogView::TryGetDeviceInfo(uint64_t uid, AcLogDeviceInfo& info) const
{
    const PlayerManager* roster = _controller.Roster();
    std::shared_ptr<PlayerWrapper> record;
    if (roster == nullptr || !roster->TryGetWrapperByUid(uid, record) || !record || !record->DeviceInfo())
        return false;
    info = ToAcLogDeviceInfo(*record->DeviceInfo());
    return true;
}

} // namespace Wobbly
