#pragma once
// The battle's persistent object "GameFlowController", composed the same way by every battle program (the
// dedicated server and a host): the network manager, the authenticator, the bot spawner, the roster, the
// network start, a network view and, last, the battle controller. The controller sets up the network
// start when it is created (on a server or host the start adds the backfill manager and the waiting
// phase) and runs the match, the network start and the waiting phase from its start routine.
namespace Corvid::Network
{
class CorvidNetworkManager;
}

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class AIProvider;
class CorvidLobbyUserAuthenticator;
class GameFlowController;
class ILobbyService;
class NetworkStart;
class PlayerManager;

struct BattleObject
{
    Engine::SceneObject* object = nullptr;
    Corvid::Network::CorvidNetworkManager* manager = nullptr;
    CorvidLobbyUserAuthenticator* authenticator = nullptr;
    AIProvider* bots = nullptr;
    PlayerManager* roster = nullptr;
    NetworkStart* start = nullptr;
    GameFlowController* controller = nullptr;
};

// The process role and the configuration must be set. `lobby` replaces the backend the network start
// would make for itself (null: its own).
BattleObject CreateBattleObject(ILobbyService* lobby = nullptr);

} // namespace Wobbly
