#pragma once
// The backfill of a dedicated server that uses the cloud matchmaker: it asks the matchmaker for more
// players and meanwhile adds bots at a randomised rate, keeping one place free for a human until the
// backfill ends or times out; afterwards bots fill the room. Main thread only.
#include "engine/scene/Component.h"
#include "framework/config/AppConfigModel.h"

#include <cstdint>

namespace Wobbly
{

class GameModeController;
class IMatchMaking;
class NetworkStart;

class BackFillManager : public Engine::Component
{
public:
    static constexpr float kStep = 0.5f;

    // Relax asks for the battle's places, Elimination and GroupCompetition for their minimum player count
    // with the player-count table's wait; any other mode nothing.
    void StartBackFill(GameMode mode);
    // Every place taken and no matched user still to come.
    bool HasEnoughUsers() const;
    // Every 0.5 s while the battle waits: bots toward `targetTotal`, at `targetTotal / timeout` bots a
    // second while the backfill runs and fewer than `targetUsers` humans are present.
    Engine::Routine GenAiWhileWaiting(int32_t targetUsers, int32_t targetTotal, float timeout);
    bool IsBackfilling() const { return _isBackfilling; }

    NetworkStart* _networkStart = nullptr;

private:
    GameModeController* ModeController() const;
    IMatchMaking* MatchMaking() const;
    void Backfill(int32_t playerCount);

    bool _isBackfilling = false;
};

} // namespace Wobbly
