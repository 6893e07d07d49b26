#pragma once
// The tick engine of a battle program's network state: its settings, the state-frame sends, the jitter
// buffers per connection, the early and late handlers and the command scheduler, fed by the facade's
// custom events. Every battle program has one for the process; the level flow switches its predicted
// commands on or off per level.
#include "net/objects/sync/NetMsgCallbacks.h"
#include "net/objects/sync/TickEngineSettings.h"

#include <memory>

namespace Corvid::Network
{
class CommandScheduler;
class ConnectionTickManager;
class CorvidTickNetwork;
class NetMaster;
class NetMasterLate;
class NetMsgSends;
} // namespace Corvid::Network

namespace Wobbly
{

class BattleTickEngine
{
public:
    // A phone on a 100 ms link keeps about 15 ticks between its newest tick and the server's newest
    // result; the default lead of 3 would make it skip predictions.
    static constexpr int32_t kAheadTicks = 8;

    // Attached to the current network state's room client and the engine loop; the tick engine becomes
    // the process's (`NetMaster::single`).
    BattleTickEngine();
    ~BattleTickEngine();
    BattleTickEngine(const BattleTickEngine&) = delete;
    BattleTickEngine& operator=(const BattleTickEngine&) = delete;

    const Corvid::Network::TickEngineSettings& Settings() const { return _settings; }
    Corvid::Network::NetMaster& Master() { return *_master; }
    Corvid::Network::CommandScheduler& Scheduler() { return *_scheduler; }

private:
    Corvid::Network::TickEngineSettings _settings;
    Corvid::Network::NetMsgCallbacks _received;
    Corvid::Network::CorvidTickNetwork* _network = nullptr;
    std::unique_ptr<Corvid::Network::NetMsgSends> _sends;
    std::unique_ptr<Corvid::Network::ConnectionTickManager> _connections;
    std::unique_ptr<Corvid::Network::NetMaster> _master;
    std::unique_ptr<Corvid::Network::NetMasterLate> _late;
    std::unique_ptr<Corvid::Network::CommandScheduler> _scheduler;
};

} // namespace Wobbly
