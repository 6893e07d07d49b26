#pragma once
// The waiting phase between the network start and the first level, on a server or host: it fills empty
// places with bots (at a steady rate, or through the backfill manager when the matchmaker is used),
// stops a server whose room stays empty, and once the start condition holds groups the players into
// teams, notes the waiting time and the users present, ends the waiting and closes the room. Later
// levels never wait again. Main thread only.
#include "engine/scene/Component.h"
#include "framework/config/AppConfig.h"

#include <cstdint>
#include <vector>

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
    // A phone in the room holds a place for its character this long after it was first counted; one that
    // never makes a character does not keep the battle waiting.
    static constexpr float kJoinHoldSeconds = 60.0f;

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

    // Phones in the battle room whose character has not started yet (each for at most the hold time).
    int32_t JoiningUserCount() const;
    // Places held: the playing participants and the joining phones.
    int32_t TakenPlaces() const;
    // While waiting, whether a bot may take a place: one that no participant holds or a phone joins for.
    bool HasPlaceForBot() const;
    // Before a phone is admitted while waiting: false when the humans present and joining already take
    // every place; otherwise bots leave so that, with this phone in, one place stays free.
    bool MakeRoomForUser();
    // Bots beyond the places that the playing and the joining hold leave; the count sent away.
    int32_t RemoveSurplusBots();
    // The places are taken: exactly, or beyond them by humans alone (no bot left to make way).
    static bool PlacesFilled(const PlayerManager& roster, int32_t places);

    // The number of empty checks after which the server stops (tests shorten it).
    int32_t uselessWaitingLimit = kUselessWaitingChecks;
    NetworkStart* _networkStart = nullptr;

private:
    GameModeController* ModeController() const;
    // Ends the waiting: teams, average score, the waiting time and the users present; the room closes.
    void StartBattle();

    // Bots asked to leave whose characters are still in the roster until the frame ends.
    static int32_t LeavingBots(const PlayerManager& roster);

    struct JoiningPhone
    {
        int32_t actor = 0;
        double since = 0.0;
    };

    bool _isWaiting = true;
    float _waitStart = 0.0f;
    // When each phone without a character was first counted (it holds its place for the hold time).
    mutable std::vector<JoiningPhone> _joiningPhones;
};

} // namespace Wobbly
