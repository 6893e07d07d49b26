/*
 * Builds one scene object, adds the battle's components to it in a fixed order and returns plain
 * pointers to them. The manager is given its spawn method and authenticator on the way, and the
 * controller is added once everything it works with is in place.
 */
#include "apps/common/BattleObject.h"

#include "bots/AIProvider.h"
#include "engine/scene/SceneObject.h"
#include "match/CorvidLobbyUserAuthenticator.h"
#include "match/GameFlowController.h"
#include "match/NetworkStart.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/roster/PlayerManager.h"

namespace Wobbly
{

BattleObject CreateBattleObject(ILobbyService* lobby)
{
    BattleObject battle;
    battle.object = Engine::SceneObject::Create("GameFlowController");
    battle.manager = battle.object->AddComponent<Corvid::Network::CorvidNetworkManager>();
    // Start points go round in turn: the level start hands each character the next one, so that no
    // two start on one spot.
    battle.manager->playerSpawnMethod = Corvid::Network::PlayerSpawnMethod::RoundRobin;
    battle.authenticator = battle.object->AddComponent<CorvidLobbyUserAuthenticator>();
    battle.manager->authenticator = battle.authenticator;
    battle.bots = battle.object->AddComponent<AIProvider>();
    battle.roster = battle.object->AddComponent<PlayerManager>();
    battle.start = battle.object->AddComponent<NetworkStart>();
    // This must come before the controller is added below, because the controller sets up the
    // network start as it is created.
    if (lobby != nullptr)
        battle.start->SetLobbyService(lobby);
    battle.object->AddComponent<Corvid::Network::CorvidNetworkView>();
    battle.controller = battle.object->AddComponent<GameFlowController>();
    return battle;
}

} // namespace Wobbly
