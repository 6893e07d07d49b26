/*
 * Builds the tick engine's parts from the bottom up, handing each one references to parts made
 * before it, and then connects them to the facade's tick network. Teardown cuts that connection
 * first and then destroys the parts in reverse.
 */
#include "apps/common/BattleTickEngine.h"

#include "engine/time/Time.h"
#include "net/objects/commands/CommandScheduler.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/CorvidNetworkState.h"
#include "net/objects/facade/CorvidTickNetwork.h"
#include "net/objects/sync/ConnectionTickManager.h"
#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/NetMasterLate.h"
#include "net/objects/sync/NetMsgSends.h"

namespace Wobbly
{

BattleTickEngine::BattleTickEngine()
{
    _settings.aheadTicks = kAheadTicks;
    _settings.CalculateBufferValues(Engine::Time::FixedDeltaTime());
    _network = &Corvid::Network::CorvidNetwork::State().TickNetwork();
    _sends = std::make_unique<Corvid::Network::NetMsgSends>(*_network);
    _connections = std::make_unique<Corvid::Network::ConnectionTickManager>(_settings, _sends.get());
    _master = std::make_unique<Corvid::Network::NetMaster>(*_network, *_sends, *_connections, _settings);
    _late = std::make_unique<Corvid::Network::NetMasterLate>(*_master);
    _master->Attach();
    _late->Attach();
    _master->RegisterMessageHandlers(_received);
    // The network gets raw pointers to the callbacks and the connections, so both must outlive
    // this attachment.
    _network->Attach(&_received, _connections.get());
    // Predicted commands stay off until a level flow asks for them.
    _scheduler = std::make_unique<Corvid::Network::CommandScheduler>(*_master);
    _scheduler->SetCommandEnabled(false);
}

BattleTickEngine::~BattleTickEngine()
{
    // Detaching comes first, while what Attach was given still exists. After that each part goes
    // before the ones it refers to.
    _network->Detach();
    _scheduler.reset();
    _late.reset();
    _master.reset();
    _connections.reset();
    _sends.reset();
}

} // namespace Wobbly
