#pragma once
// The waiting phase between the network start and the first level, on a server or host: it fills empty
// places with bots (at a steady rate, or through the backfill manager when the matchmaker is used),
// stops a server whose room stays empty, and once the start condition holds groups the players into
// teams, notes the waiting time and the users present, ends the waiting and closes the room. Later
// levels never wait again. Main thread only.
#include "engine/scene/Component.h"
#include "framework/config/AppConfig.h"

#include <cstdint>

namespace Wobbly
{

class BackFillManager;
class GameModeController;
class NetworkStart;
class PlayerManager;

class GamePrepareController : public Engine::Component
{
public:
    static constexpr int32_t kUselessWaitingChecks = 1800;
    // The start condition is tested this often.
    static constexpr float kStartCheckInterval = 0.5f;

    // The waiting phase; ends when waiting ends (or the server stops instead of starting).
    Engine::Routine WaitAndGroupPlayers(RuntimeType role);
    bool IsWaiting() const { return _isWaiting; }
    // Every place taken (and, with the matchmaker, no matched user still to come).
    bool CanStartGame() const;
    void StartWaitAtServer();
    void StartWaitAtHost();
    // At once and then every `interval` seconds while waiting: one more bot while fewer than `count`.
    Engine::Routine GenTargetNumAI(int32_t count, float interval);
    // Once a second while waiting: a room without a human for more than `uselessWaitingLimit`
    // consecutive checks is closed and the server stops.
    Engine::Routine CheckUselessWaiting();
    // Humans in the battle room: every participant but the server's own.
    static int32_t UserCount();

    // The number of empty checks after which the server stops (tests shorten it).
    int32_t uselessWaitingLimit = kUselessWaitingChecks;
    NetworkStart* _networkStart = nullptr;

private:
    GameModeController* ModeController() const;
    // Ends the waiting: teams, average score, the waiting time and the users present; the room closes.
    void StartBattle();

    bool _isWaiting = true;
    float _waitStart = 0.0f;
};

} // namespace Wobbly
