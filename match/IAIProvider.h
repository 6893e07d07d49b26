#pragma once
// The bots of a battle as the match asks for them: one more bot while the battle waits, one bot less to
// make room for a human, the profiles the next bots take, and the bot inputs that a level flow steers.
// The bots' folder implements it on the battle controller's object and registers it; without one no
// bot is spawned and bot inputs are left alone. Main thread only.
#include "player/roster/PlayerBasicInfo.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace Wobbly
{

class PlayerBase;

// What a bot does (the bot input's state).
enum class NpcState : int32_t
{
    Stop = 0,
    ContinuousRandomMove = 1,
    SmallAreaContinuousRandomMove = 2,
    FindPath = 3,
    Chase = 4,
    Goaltender = 5,
};

class IAIProvider
{
public:
    virtual ~IAIProvider() = default;

    // The registered provider, or null.
    static IAIProvider* Current();
    static void SetCurrent(IAIProvider* provider);

    // Server: when a level flow and a room exist and the battle controller's CanAddNewPlayer holds,
    // network-instantiates one bot at the network manager's next start point; otherwise nothing.
    virtual void SpawnAI() = 0;
    // Despawns one bot of the roster, whose profile goes back to the queue; false when there is none.
    virtual bool DeSpawnOneAI() = 0;
    // The profiles the next bots take, in order (the backend's battle init gives them).
    virtual void SetAvailableAIInfo(std::deque<std::shared_ptr<PlayerBasicInfo>> profiles) = 0;

    // The character's bot input, if it has one, takes the state; a hunt input is marked started. In the
    // bulb level, FindPath also clears the input's stop flag, and a level-25 input goes idle with the
    // character's attacks blocked.
    virtual void SetNpcState(PlayerBase& character, NpcState state, bool bulbFlow) = 0;
    // The character's bot input, if it has one, plays at the strongest level and stops fishing.
    virtual void Accelerate(PlayerBase& character) = 0;
    // The character's automatic attack habit, if it is a bot with one, on or off (team intros hold it).
    virtual void SetAttackBehaviourEnabled(PlayerBase& character, bool enable)
    {
        (void)character, (void)enable;
    }
    // The character's bot input, if it has one, takes the side tag of the ball game ("0" or "1").
    virtual void SetNpcTag(PlayerBase& character, const std::string& tag) { (void)character, (void)tag; }
};

} // namespace Wobbly
