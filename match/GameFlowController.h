#pragma once
// The battle controller: the one per process, in every role, on the battle's persistent object beside
// the network start, the network manager, the roster and a network view of a fixed id. It owns the match
// definition for the whole battle, starts the network and the waiting phase, tells every peer to load
// the level scene, drives the registered level flow once a frame on the server, handles players who
// join and leave, and at each level's Over ends the level: the result to the clients, then the next
// level through the waiting scene, or the end of the battle with its report. Clients follow through the
// controller's remote calls, each of which raises an event of the battle's event hub.
//
// Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "match/GameModeController.h"
#include "match/IGameFlow.h"
#include "match/IMatchAdmission.h"
#include "match/QueryProtocol.h"
#include "match/common/IGameFlowController.h"
#include "match/common/IGameModeHost.h"
#include "match/logs/Aclogger.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Corvid::Network
{
class CorvidNetworkManager;
class CorvidNetworkView;
class Player;
} // namespace Corvid::Network

namespace Wobbly
{

class CharacterMatch;
class GamePrepareController;
class IMatchMaking;
class ILobbyService;
class NetworkStart;
class PlayerBase;
class PlayerManager;
class PlayerTeamFlag;

class GameFlowController : public Corvid::Network::NetworkBehaviorAdapter,
                           public IGameFlowController,
                           public IGameModeHost,
                           public IMatchAdmission
{
public:
    // Seconds between the scene-load signal and the level scene's load.
    static constexpr int32_t CLIENT_DELAY_LOAD_SCENE = 8;
    static constexpr int32_t MAX_RETRY_COUNT = 3;
    // The controller's view id on every peer (the battle-message relay has 9998).
    static constexpr int32_t kNetworkViewID = 9999;
    static constexpr const char* kLevelWaitingScene = "LevelWaiting";
    static constexpr const char* kPlayerTemplateName = "Player4";
    // Seconds between the scene-switch signal and the next level's load.
    static constexpr float kNextLevelLoadDelay = 8.0f;
    // A dedicated server quits this long after game over, once the battle report has been sent or has
    // finally failed.
    static constexpr float kGameOverQuitDelay = 5.0f;
    // A report that has not come back by then is given up (logged as an error) so that the process ends.
    static constexpr float kReportWaitLimit = 300.0f;
    // Elimination standings are answered at most this often per participant.
    static constexpr float kStandingsAnswerInterval = 1.0f;
    static constexpr const char* kGameUiTemplate = "Gameplayui";
    static constexpr const char* kLevelCameraTemplate = "LevelCamera";
    // The phone's main camera: the camera stack's base camera and its brain, which the follow camera
    // and the level timelines' shots drive.
    static constexpr const char* kMainCameraTemplate = "MainCamera";
    // A client's reconnect step waits this long after a drop or a failed join.
    static constexpr float kRetryDelay = 1.0f;
    // A client raises its game-over event this long after "RpcGameOverClient" (at once in the tutorial).
    static constexpr float kClientGameOverDelay = 0.5f;
    // A client disposes the battle's objects this long after "RpcGameOverClient".
    static constexpr float kClientDisposeDelay = 5.0f;
    // The level camera goes this long after the characters are hidden.
    static constexpr float kCameraHideDelay = 4.0f;

    GameFlowController();
    ~GameFlowController() override;

    // The process's controller, or null.
    static GameFlowController* Instance();

    // The cloud matchmaker (the process's refusing one unless set before the component starts).
    void SetMatchMaking(IMatchMaking* matchMaking);
    IMatchMaking* MatchMaking() const { return _matchMaking; }
    // The backend battle API of the network start; null without one.
    ILobbyService* LobbyService() const;

    GameModeController& ModeController() { return _modeController; }
    const GameModeController& ModeController() const { return _modeController; }
    // The level flow of the current level scene; null before the first registration and once its
    // scene is gone.
    IGameFlow* GameFlow() const;
    PlayerBase* LocalPlayer() const;
    void SetLocalPlayer(PlayerBase* player);
    NetworkStart* NetworkStarter() const;

    // ---------------- component hooks ----------------
    void OnCreated() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // ---------------- room notices ----------------
    void OnJoinedRoom() override;
    void OnPlayerEnteredRoom(Corvid::Network::Player* player) override;
    void OnPlayerLeftRoom(Corvid::Network::Player* player) override;
    void OnStartServer() override;
    void OnPlayerEnterRoomServer(Corvid::Network::Player* player) override;
    void OnPlayerLeftRoomServer(Corvid::Network::Player* player) override;

    // ---------------- the battle ----------------
    // True while the battle waits for players; always on a pure client.
    bool IsWaiting() const override;
    // The level flow's registration, on every peer, once its scene has loaded.
    void RegisterGameFlow(IGameFlow& flow);
    // The flow's scene is going: the controller forgets it.
    void UnregisterGameFlow(IGameFlow& flow);
    // The level flow's state hook: Over ends the level, Init holds the drive until the next Over.
    void OnServerStateChanged(GameState state);
    void NotifyCurrentPlayers(int32_t count, const PlayerWrapper& record) override;
    // While waiting, and the room has a place.
    bool CanAddNewPlayer() const;
    bool PrepareAddRealUser() override;
    void SetAllPlayersVisible(bool shown);
    void ClearPlayerScore();
    void ResetPlayerGroupIndex();
    int32_t RoundCount() const { return _multiLevelSteps + 1; }
    // The level index capped at 3: an index into per-level lists.
    int32_t GetMultiLevelSteps() const;
    bool IsLastCompetitionRound() const;
    bool IsLastEliminationRound() const;
    bool CheckCompetitionLevels(int32_t index) const;
    // A pure client counts the level when its flow initialises.
    void ClientIncreaseRoundCount();
    bool IsGameOver() const { return _isGameOver; }
    // Levels that reached their end on this server or host (a group competition's level counter runs
    // one past its last level).
    int32_t LevelsPlayed() const { return _levelsPlayed; }
    // Whether the battle report of game over has been sent or has finally failed.
    bool IsReportSettled() const { return _reportSettled; }

    // ---------------- level succession, results and game over ----------------
    void HandleGameOver();
    void HandleGameOverPart2();
    bool NextLevel();
    // Whether an elimination goes on after the current level: more than one winner and at least one
    // loser. With `explain`, a level that ends the battle for want of a winner or a loser says so.
    bool EliminationGoesOn(bool explain) const;
    Engine::Routine LoadNextLevels();
    Engine::Routine NextEliminationLevels();
    Engine::Routine NextCompetitionLevels();
    // The level result of the battle's mode: elimination standings, the team result, or empty.
    std::string GetResult();
    std::string GetEliminateData() const;
    // Client: asks the server for the elimination standings; a later request replaces the callback.
    void RequestQuitEliminateData(std::function<void(const std::string&)> callback);

    // ---------------- the client side ----------------
    // The authenticator's success (or no authentication at all): the event, then the own character.
    void OnClientAuthenticated();
    // On a client: the own character once the server has named its start point.
    void InstantiatePlayer();
    Engine::Routine InstantiatePlayerAfterReceiveStartIndex();
    void OnConnected() override;
    void OnDisconnected(Corvid::Network::DisconnectCause cause) override;
    void OnJoinRoomFailed(int16_t code, const std::string& message) override;
    // One reconnect step, as after a drop; the lobby front end calls it.
    void CheckAndReTry();
    Engine::Routine DelayTry(float seconds);
    // The battle interface and the level camera of the local player (presentation templates; a process
    // without them logs once and goes on).
    void SpawnUi();
    void InitLevelCamera();
    // Shows the level camera at once, or hides it 4 s later.
    void EnableCamera(bool enable);
    // Ends the battle's objects: the match, the network, the gear factory, the interface, the camera and
    // the battle-message feed. The controller's object stays.
    void Dispose();
    int32_t RetryCount() const { return _retryCount; }
    bool IsDisposed() const { return _isDisposed; }
    Engine::SceneObject* GameUi() const { return _gameUI.Get(); }
    Engine::SceneObject* LevelCamera() const { return _camera.Get(); }
    Engine::SceneObject* MainCamera() const { return _mainCamera.Get(); }

    // The level-entry hooks of the new-user guide (the modes install them); called when set.
    struct UserGuideHooks
    {
        std::function<void()> enterGameSucceedOrFailed;
        std::function<void(bool entered)> waitEnterGame;
    };
    static inline UserGuideHooks UserGuide;

    // The battle program's record of a level's end on a server or host (its process log's result
    // table), called when the level reaches Over, before the characters are hidden; when set.
    static inline std::function<void(const GameFlowController&)> LevelResultReport;
    // The same program's record of the battle's end (its final standings), at game over; when set.
    static inline std::function<void(const GameFlowController&)> BattleResultReport;
    // Makes the battle-message relay when the controller is created (every battle program sets it).
    static inline std::function<void()> CreateMessageRelay;
    // Disposes the client's battle-message model with the battle's objects (set by the model itself).
    static inline std::function<void()> DisposeBattleMessages;

    // ---------------- remote calls ----------------
    void RpcReadyToLoadGameScene();
    void RpcSyncStartPositionIndex(int32_t index);
    void RpcSetPlayerNum(int32_t count);
    // The uid travels as a signed 64-bit number (same bits): the wire has no unsigned integers.
    void RpcPlayerStateChanged(int64_t uid, int32_t state);
    void RpcLevelOverClient(const std::string& result);
    void RpcGameOverClient();
    void RpcBeforeLoadScene(const std::string& sceneName);
    void RpcPostLoadScene();
    void RpcLoadScene(const std::string& sceneName, int32_t sceneIndex, bool prediction);
    void UpdatePlayerNum(int32_t playerCount, int32_t winnerCount);
    // A phone's request for the standings; it names its own actor number, and only that participant,
    // if it is in the room, gets the answer.
    void RequestQuitEliminateDataServer(int32_t askingActor);
    void RequestQuitEliminateDataClient(const std::string& standings);

    // ---------------- IGameModeHost, IMatchAdmission ----------------
    Corvid::Network::CorvidNetworkView* ControllerView() override;
    int32_t CompletedLevelCount() const override { return _multiLevelSteps; }
    bool VerifyMatchedTicketUid(uint64_t uid, const std::string& ticketId) override;
    uint64_t BattleId() const override { return _modeController.BattleId; }
    uint64_t ConferenceId() const override { return _modeController.ConferenceId; }

    // Refused standings requests (unknown or too frequent askers).
    int32_t RefusedStandingsRequests() const { return _refusedStandingsRequests; }

    CORVID_RPC_CLASS(GameFlowController, NetworkBehaviorAdapter,
                     CORVID_RPC_SERVER_ONLY(RpcReadyToLoadGameScene),
                     CORVID_RPC_SERVER_ONLY(RpcSyncStartPositionIndex),
                     CORVID_RPC_SERVER_ONLY(RpcSetPlayerNum), CORVID_RPC_SERVER_ONLY(RpcPlayerStateChanged),
                     CORVID_RPC(RpcLevelOverClient), CORVID_RPC(RpcGameOverClient),
                     CORVID_RPC_SERVER_ONLY(RpcBeforeLoadScene), CORVID_RPC_SERVER_ONLY(RpcPostLoadScene),
                     CORVID_RPC_SERVER_ONLY(RpcLoadScene), CORVID_RPC_SERVER_ONLY(UpdatePlayerNum),
                     CORVID_RPC(RequestQuitEliminateDataServer),
                     CORVID_RPC_SERVER_ONLY(RequestQuitEliminateDataClient))

private:
    void GiveStartPointsToNewPhones(Corvid::Network::CorvidNetworkManager& manager);
    // Tells the phone the start point its character takes and moves the hand-out on to the next.
    void HandOutStartPoint(Corvid::Network::Player& phone, Corvid::Network::CorvidNetworkManager& manager);
    // What the battle event log reads of the running battle.
    class BattleLogView : public IAcLogBattle
    {
    public:
        explicit BattleLogView(const GameFlowController& controller) : _controller(controller) {}
        uint64_t BattleId() const override;
        uint16_t SceneId() const override;
        Wobbly::GameMode CurrentGameMode() const override;
        int32_t WaitTime() const override;
        int32_t UserCountAtStart() const override;
        int32_t GetMultiLevelSteps() const override;
        float GameTimeTick() const override;
        int32_t UserCount() const override;
        int32_t TotalCount() const override;
        int32_t AverageDanScore() const override;
        std::vector<AcLogProfile> PlayerInfosInScene() const override;
        bool TryGetDeviceInfo(uint64_t uid, AcLogDeviceInfo& info) const override;

    private:
        const GameFlowController& _controller;
    };

    void Unhook();
    // The level scene that "RpcReadyToLoadGameScene" asked for is in.
    void OnLevelSceneLoaded();
    // The end-of-level sound of a human local player.
    void PlayLevelEndSound();
    Engine::Routine DisposeAfter(float delay);
    Engine::Routine HideCameraAfter(float delay);
    Engine::Routine Start();
    Engine::Routine InitMatchProp();
    Engine::Routine DelayedGameOverPart2(float delay);
    Engine::Routine QuitAfterGameOver();
    Engine::Routine RaiseClientGameOver(float delay);
    void EndBattle();
    // Sends to every client: Others on a dedicated server, All on a host; only from a server.
    void SendToClients(std::string_view method,
                       const Corvid::Network::Value& arguments = Corvid::Network::Value());
    void SendTo(Corvid::Network::Player& participant, std::string_view method,
                const Corvid::Network::Value& arguments = Corvid::Network::Value());
    void LoadScene(const std::string& sceneName, float startDelay, float endDelay,
                   std::function<void()> onLoaded);
    Engine::Routine DelayedLoadScene(std::string sceneName, float startDelay, float endDelay,
                                     std::function<void()> onLoaded);
    void PublishQuery();
    void AddTeamFlags();
    Corvid::Network::CorvidNetworkManager* Manager() const;
    PlayerManager* Roster() const;

    GameModeController _modeController;
    BattleLogView _battleLog;
    Engine::Ref<NetworkStart> _networkStarter;
    Engine::Ref<GamePrepareController> _prepareCtrl;
    std::unique_ptr<IMatchMaking> _ownMatchMaking;
    IMatchMaking* _matchMaking = nullptr;
    // The registered flow and the component it is, which reads as gone with its scene.
    IGameFlow* _gameFlow = nullptr;
    Engine::Ref<Engine::Component> _gameFlowComponent;
    Engine::Ref<PlayerBase> _localPlayer;
    Engine::Ref<PlayerTeamFlag> _teamFlag;
    Engine::Ref<Engine::SceneObject> _gameUI;
    Engine::Ref<Engine::SceneObject> _camera;
    Engine::Ref<Engine::SceneObject> _mainCamera;
    std::unique_ptr<CharacterMatch> _characterMatch;
    int _authenticatedSubscription = 0;
    int32_t _retryCount = 0;
    bool _isDisposed = false;
    bool _cameraLoading = false;
    int _newPlayerSubscription = 0;
    uint64_t _gameStartSubscription = 0;
    int32_t _multiLevelSteps = 0;
    int32_t _levelsPlayed = 0;
    bool _isControllerInited = false;
    bool _waitingGameFlowInit = true;
    bool _isGameOver = false;
    bool _reportSettled = false;
    bool _matchPropsReady = false;
    std::function<void(const std::string&)> quitEliminateDataCallback;
    // Last answer time of the standings per asking actor.
    std::vector<std::pair<int32_t, double>> _standingsAnswers;
    int32_t _refusedStandingsRequests = 0;
    QueryBody _publishedQuery;
    bool _queryPublished = false;
};

} // namespace Wobbly
