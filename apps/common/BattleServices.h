#pragma once
// What the characters, the respawn code, the bots and the level flow ask of the layers around them,
// installed once for a battle program: the gear and bot relays of the characters, the battle event log's
// records of characters (dedicated server), the event hub's conference ids, the medal announcement, the
// gear resets at game start and level end, the level result table in the process log, the process's physics
// world with the content's layer table, and the process's tick engine. Everything is taken back when the
// object goes. Main thread only.
#include "apps/common/BattleTickEngine.h"

#include <memory>

namespace Engine
{
class FrameProbe;
class PhysicsWorld;
}

namespace Wobbly
{

class BattleServices
{
public:
    // The physics layers come from the content folder's layer table.
    BattleServices();
    ~BattleServices();
    BattleServices(const BattleServices&) = delete;
    BattleServices& operator=(const BattleServices&) = delete;

    BattleTickEngine& TickEngine() { return _tickEngine; }

private:
    struct Relays;
    // Before the tick engine: its late step simulates this world.
    std::unique_ptr<Engine::PhysicsWorld> _world;
    BattleTickEngine _tickEngine;
    std::unique_ptr<Relays> _relays;
    // Times the frames of each level's play; the figures go into the process log with its result.
    std::unique_ptr<Engine::FrameProbe> _frameProbe;
};

} // namespace Wobbly
