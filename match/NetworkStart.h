#pragma once
// The network start on the battle controller's object: the per-role set-up of the process, the one
// start of the network role (server, host or client), the battle init with the backend on a
// dedicated server, and the server's stop after the finish wait.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/config/AppConfig.h"
#include "framework/config/startup/VersionConfig.h"
#include "match/QueryProtocol.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/room/model/Hashtable.h"

#include <memory>
#include <optional>
#include <string>

namespace Wobbly
{

class AlertService;
class BackFillManager;
class CurlAlertSender;
class GameModeController;
class GamePrepareController;
class ILobbyService;
class QueryService;

class NetworkStart : public Engine::Component
{
public:
    static constexpr const char* VERSION_CONFIG_PATH = "version.txt";
    static constexpr const char* LobbyFailedCause = "InitServerFromLobby, can't connet lobby server";

    NetworkStart();
    ~NetworkStart() override;

    // The backend battle API (the process's refusing implementation unless a test sets another).
    void SetLobbyService(ILobbyService* lobby) { _lobby = lobby; }
    ILobbyService* lobbyService() const { return _lobby; }
    // The match definition, which the battle controller owns: its room properties create the room, its
    // battle id and player count go to the battle init, which gives it its conference id.
    void SetModeController(GameModeController* modeController) { _modeController = modeController; }
    GameModeController* modeController() const { return _modeController; }
    // The match's room properties; an empty table (logged) without a match definition.
    Corvid::Network::Utilities::Hashtable GetCustomRoomProperties() const;

    void Init();
    Engine::Routine StartNetwork();
    void InitServerFromLobby();
    void GameStartServer();
    void GameStartHost();
    Engine::Routine GameStartClient();
    void StartClient();
    // Waits the configuration's finish wait, then quits the application. Once per process.
    Engine::Routine StopServer(std::string cause);
    void Dispose();
    // Closes the query port and stops the alert posts.
    void OnDestroyed() override;

    // The server's version record; null on clients and hosts.
    static const Framework::VersionConfig* VersionConfig();

    Corvid::Network::CorvidNetworkManager* manager() const { return _manager.Get(); }
    RuntimeType type = RuntimeType::server;
    std::string address = "127.0.0.1";
    int32_t port = 4296;
    AppConfig* appConfig = nullptr;
    AppConfigModel* configModel = nullptr;

    AlertService* alertService() const { return _alertService.get(); }
    QueryService* queryService() const { return _queryService.get(); }
    GamePrepareController* prepareController() const;
    BackFillManager* backFillManager() const;
    bool IsStopping() const { return _isStopping; }

private:
    QueryBody ConfiguredQueryBody() const;

    Engine::Ref<Corvid::Network::CorvidNetworkManager> _manager;
    Engine::Ref<GamePrepareController> _prepareController;
    Engine::Ref<BackFillManager> _backFillManager;
    std::unique_ptr<CurlAlertSender> _alertSender;
    std::unique_ptr<AlertService> _alertService;
    std::unique_ptr<QueryService> _queryService;
    std::unique_ptr<ILobbyService> _ownLobby;
    ILobbyService* _lobby = nullptr;
    GameModeController* _modeController = nullptr;
    bool _isInConnecting = false;
    bool _isStopping = false;
};

} // namespace Wobbly
