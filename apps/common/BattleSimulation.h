// The simulation every battle program runs besides its battle object: the physics world with the
// layer table, and the tick engine on the process's network facade (state frames, jitter buffers and
// the command scheduler that predicts and corrects the characters' commands). The battle server and
// its phones must both run it: a phone's human character is command-driven and moves only while both
// ends step its commands. Create it before the battle object; it lives for the whole process.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

namespace Engine
{
class PhysicsWorld;
}

namespace Corvid::Network
{
class CommandScheduler;
class ConnectionTickManager;
class NetMaster;
class NetMasterLate;
class NetMsgCallbacks;
class NetMsgSends;
class TickEngineSettings;
} // namespace Corvid::Network

namespace Wobbly
{

class BattleSimulation
{
public:
    // The layer table from the streaming assets ("layers/layers.json"); a table that does not load is
    // logged and the default layers stay.
    BattleSimulation();
    ~BattleSimulation();
    BattleSimulation(const BattleSimulation&) = delete;
    BattleSimulation& operator=(const BattleSimulation&) = delete;

    Corvid::Network::NetMaster& Master() { return *_master; }
    Corvid::Network::CommandScheduler& Scheduler() { return *_scheduler; }

private:
    std::unique_ptr<Engine::PhysicsWorld> _world;
    std::unique_ptr<Corvid::Network::TickEngineSettings> _settings;
    std::unique_ptr<Corvid::Network::NetMsgSends> _sends;
    std::unique_ptr<Corvid::Network::ConnectionTickManager> _connections;
    std::unique_ptr<Corvid::Network::NetMaster> _master;
    std::unique_ptr<Corvid::Network::NetMasterLate> _late;
    std::unique_ptr<Corvid::Network::NetMsgCallbacks> _callbacks;
    std::unique_ptr<Corvid::Network::CommandScheduler> _scheduler;
};

} // namespace Wobbly
