/*
 * Builds the physics world and the parts of the tick engine in dependency order, ties them to the
 * process's network facade, and cuts that tie on destruction before freeing them. Later parts are
 * constructed from earlier ones, so both sequences depend on their order.
 */
#include "apps/common/BattleSimulation.h"

#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "net/objects/commands/CommandScheduler.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/CorvidTickNetwork.h"
#include "net/objects/sync/ConnectionTickManager.h"
#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/NetMasterLate.h"
#include "net/objects/sync/NetMsgCallbacks.h"
#include "net/objects/sync/NetMsgSends.h"
#include "net/objects/sync/TickEngineSettings.h"

namespace Wobbly
{

using namespace Corvid::Network;

BattleSimulation::BattleSimulation()
{
    const std::string layers = Engine::Application::StreamingAssetsPath() + "/layers/layers.json";
    std::string error;
    if (!Engine::PhysicsLayers::LoadFile(layers, &error))
        Engine::Log::Warning("battle simulation: " + layers + ": " + error + "; the default layers stay");
    _world = std::make_unique<Engine::PhysicsWorld>();

    // The facade's room client must exist already: the tick engine registers with it.
    CorvidTickNetwork& network = CorvidNetwork::State().TickNetwork();
    _settings = std::make_unique<TickEngineSettings>();
    // The buffer values are derived from the fixed time step and must be worked out before the
    // connections and the master are given the settings.
    _settings->CalculateBufferValues(Engine::Time::FixedDeltaTime());
    _sends = std::make_unique<NetMsgSends>(network);
    _connections = std::make_unique<ConnectionTickManager>(*_settings, _sends.get());
    _master = std::make_unique<NetMaster>(network, *_sends, *_connections, *_settings);
    _late = std::make_unique<NetMasterLate>(*_master);
    _callbacks = std::make_unique<NetMsgCallbacks>();
    // The table is filled before network.Attach hands it to the facade, so the facade never holds
    // it without the master's handlers.
    _master->RegisterMessageHandlers(*_callbacks);
    _master->Attach();
    _late->Attach();
    network.Attach(_callbacks.get(), _connections.get());
    _scheduler = std::make_unique<CommandScheduler>(*_master);
    _scheduler->SetCommandEnabled(true);
}

BattleSimulation::~BattleSimulation()
{
    // The facade was given raw pointers to the callbacks and the connections, so it has to let go
    // before they are freed. The settings are not reset here: they go with the members afterwards
    // and so outlive the master and the connections.
    CorvidNetwork::State().TickNetwork().Detach();
    _scheduler.reset();
    _late.reset();
    _master.reset();
    _connections.reset();
    _sends.reset();
    _callbacks.reset();
    _world.reset();
}

} // namespace Wobbly
