#include "match/NetworkStart.h"

#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "framework/loading/ResourceLoader.h"
#include "match/AlertService.h"
#include "match/BackFillManager.h"
#include "match/CorvidLobbyUserAuthenticator.h"
#include "match/CurlAlertSender.h"
#include "match/GameMediator.h"
#include "match/GameModeController.h"
#include "match/GamePrepareController.h"
#include "match/QueryService.h"
#include "match/RefusingLobbyService.h"
#include "match/logs/Aclogger.h"
#include "match/logs/BattleLogger.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

namespace Wobbly
{
namespace
{
std::optional<Framework::VersionConfig>& ServerVersion()
{
    static std::optional<Framework::VersionConfig> version;
    return version;
}

const char* RoleName(RuntimeType role)
{
    switch (role)
    {
    case RuntimeType::server:
        return "server";
    case RuntimeType::client:
        return "client";
    case RuntimeType::host:
        return "host";
    }
    return "server";
}
} // namespace

NetworkStart::NetworkStart() = default;
NetworkStart::~NetworkStart()
{
    OnDestroyed();
}

void NetworkStart::OnDestroyed()
{
    if (_queryService)
        _queryService->Stop();
    if (_alertService)
        _alertService->Unregister();
    if (_alertSender)
        _alertSender->Stop();
}

GamePrepareController* NetworkStart::prepareController() const
{
    return _prepareController.Get();
}

BackFillManager* NetworkStart::backFillManager() const
{
    return _backFillManager.Get();
}

const Framework::VersionConfig* NetworkStart::VersionConfig()
{
    return ServerVersion() ? &*ServerVersion() : nullptr;
}

void NetworkStart::Init()
{
    _manager = GetComponent<Corvid::Network::CorvidNetworkManager>();
    if (_manager)
        _manager->Init();
    appConfig = AppConfig::Instance();
    if (appConfig == nullptr)
    {
        Engine::Log::Error("NetworkStart: no application configuration; the network start is not set up");
        return;
    }
    configModel = &appConfig->Config();
    type = appConfig->Platform();
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = type;
    Corvid::Network::CorvidNetworkManager::SessionUserId = []() -> std::optional<std::string>
    {
        if (!GameMediator::IsInit())
            return std::nullopt;
        return std::to_string(GameMediator::UserId());
    };
    address = configModel->machine_ip;
    port = configModel->port;
    BattleLogger::Instance().Initialize();
    if (_lobby == nullptr)
    {
        _ownLobby = std::make_unique<RefusingLobbyService>(*appConfig);
        _lobby = _ownLobby.get();
    }
    // The battle's authenticator asks the same backend.
    if (auto* authenticator =
            _manager ? dynamic_cast<CorvidLobbyUserAuthenticator*>(_manager->authenticator.Get()) : nullptr)
        authenticator->SetLobbyService(_lobby);

    ServerVersion().reset();
    if (type == RuntimeType::server)
    {
        Engine::Runtime::Get().SetTargetFrameRate(60);
        std::string error;
        ServerVersion() =
            FrameWork::ResourceLoader::LoadJsonFromStreamingAssetsSync<Framework::VersionConfig>(
                VERSION_CONFIG_PATH, &error);
        if (!ServerVersion())
        {
            if (!error.empty())
                Engine::Log::Warning(error);
            ServerVersion() = Framework::VersionConfig::ServerFallback();
        }

        // The battle event log lives on this object for the whole battle, on a dedicated server only.
        if (GetComponent<Aclogger>() == nullptr)
            GetSceneObject()->AddComponent<Aclogger>(Aclogger::Settings::FromConfig(*appConfig));

        _alertSender = std::make_unique<CurlAlertSender>();
        _alertService = std::make_unique<AlertService>(*configModel, *_alertSender,
                                                       [this]
                                                       {
                                                           AlertService::MatchFacts facts;
                                                           facts.gameMode = configModel->gameMode;
                                                           facts.version = VersionConfig()->FullVersion();
                                                           facts.logName =
                                                               BattleLogger::Instance().CurrentLogName();
                                                           return facts;
                                                       });
        _alertService->Register();
        _queryService = std::make_unique<QueryService>();
        if (_queryService->Start(configModel->query_port))
            _queryService->Publish(ConfiguredQueryBody());
    }
    if (type == RuntimeType::server || type == RuntimeType::host)
    {
        _backFillManager = GetSceneObject()->AddComponent<BackFillManager>();
        _prepareController = GetSceneObject()->AddComponent<GamePrepareController>();
        _prepareController->_networkStart = this;
        _backFillManager->_networkStart = this;
    }
}

// Until the match definition publishes its own values: the level the configuration fixes for a
// relaxed battle, or an empty map.
QueryBody NetworkStart::ConfiguredQueryBody() const
{
    QueryBody body;
    body.Name = "Wobbly";
    const AppConfigModel& config = *configModel;
    if (config.gameMode == GameMode::Relax && config.relaxConfig.useFixLevel)
    {
        for (const RelaxLevel& level : config.relaxConfig.relaxLevels)
        {
            if (level.levelId == config.relaxConfig.fixLevel)
            {
                body.Map = level.sceneName;
                body.MaxPlayers = level.playerNum;
                break;
            }
        }
    }
    return body;
}

Engine::Routine NetworkStart::StartNetwork()
{
    if (_isInConnecting || configModel == nullptr)
        co_return;
    _isInConnecting = true;
    switch (type)
    {
    case RuntimeType::host:
        GameStartHost();
        break;
    case RuntimeType::client:
        co_await GameStartClient();
        co_return;
    case RuntimeType::server:
        if (_lobby->IsAvailable())
            InitServerFromLobby();
        else
            GameStartServer();
        break;
    }
    if (_prepareController)
        co_await _prepareController->WaitAndGroupPlayers(type);
}

void NetworkStart::InitServerFromLobby()
{
    if (_modeController == nullptr)
        Engine::Log::Warning(
            "NetworkStart.InitServerFromLobby: no match definition; the battle init names battle 0 "
            "with 0 players");
    const uint64_t battleId = _modeController != nullptr ? _modeController->BattleId : 0;
    const int32_t playerNum = _modeController != nullptr ? _modeController->PlayerNum : 0;
    _lobby->InitBattle(battleId, playerNum,
                       [this](bool success, int64_t conferenceId)
                       {
                           if (!success)
                           {
                               StartRoutine(StopServer(LobbyFailedCause));
                               return;
                           }
                           if (_modeController != nullptr)
                               _modeController->ConferenceId = static_cast<uint64_t>(conferenceId);
                           GameStartServer();
                       });
}

Corvid::Network::Utilities::Hashtable NetworkStart::GetCustomRoomProperties() const
{
    if (_modeController == nullptr)
    {
        Engine::Log::Warning(
            "NetworkStart: no match definition; the room starts without the match's properties");
        return Corvid::Network::Utilities::Hashtable();
    }
    return _modeController->GetCustomRoomProperties();
}

void NetworkStart::GameStartServer()
{
    if (!_manager)
        return;
    _manager->Address = "127.0.0.1";
    _manager->Port = port;
    _manager->StartServer(GetCustomRoomProperties());
}

void NetworkStart::GameStartHost()
{
    if (!_manager)
        return;
    _manager->Address = "127.0.0.1";
    _manager->Port = port;
    _manager->StartHost(GetCustomRoomProperties());
}

Engine::Routine NetworkStart::GameStartClient()
{
    if (_manager)
    {
        _manager->Address = address;
        _manager->Port = port;
    }
    co_await Engine::WaitForSeconds(3.0f);
    StartClient();
}

void NetworkStart::StartClient()
{
    if (_manager)
        _manager->StartClient();
}

Engine::Routine NetworkStart::StopServer(std::string cause)
{
    if (_isStopping)
        co_return;
    _isStopping = true;
    const uint16_t wait = configModel != nullptr ? configModel->finsh_waittime : 15;
    Engine::Log::Info("NetworkStart.StopServer: " + (cause.empty() ? std::string("no cause") : cause) +
                      "; quitting in " + std::to_string(wait) + " s");
    if (wait > 0)
        co_await Engine::WaitForSeconds(static_cast<float>(wait));
    else
        co_await Engine::NextFrame();
    Engine::Application::Quit(0);
}

void NetworkStart::Dispose()
{
    if (_manager)
        _manager->StopNetwork(RoleName(type));
}

} // namespace Wobbly
