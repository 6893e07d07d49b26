#pragma once
// The waiting phase between the network start and the first level, on a server or host. Here it
// holds the waiting flag and the empty-room stop; the start condition, the bot fill and the team
// grouping come with the roster and the match definition.
#include "engine/scene/Component.h"
#include "framework/config/AppConfig.h"

#include <cstdint>

namespace Wobbly
{

class NetworkStart;

class GamePrepareController : public Engine::Component
{
public:
    static constexpr int32_t kUselessWaitingChecks = 1800;

    // The waiting phase; ends when waiting ends.
    Engine::Routine WaitAndGroupPlayers(RuntimeType role);
    bool IsWaiting() const { return _isWaiting; }
    // Once a second while waiting: a room without a human for more than `uselessWaitingLimit`
    // consecutive checks is closed and the server stops.
    Engine::Routine CheckUselessWaiting();
    // Humans in the battle room: every participant but the server's own.
    static int32_t UserCount();

    // The number of empty checks after which the server stops (tests shorten it).
    int32_t uselessWaitingLimit = kUselessWaitingChecks;
    NetworkStart* _networkStart = nullptr;

private:
    static bool WaitingOver(const GamePrepareController* controller);

    bool _isWaiting = true;
    float _waitStart = 0.0f;
};

} // namespace Wobbly
