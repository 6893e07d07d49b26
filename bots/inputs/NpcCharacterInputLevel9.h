#pragma once
// The bot input of the survive track: each time the track lays out a stage the bot heads for the
// stage's end point shifted 2 units to a random side; when it has moved less than 0.5 units in half a
// second it starts its path 2 units to a random side; by chance it wanders for a second every 3 s.
// Server only.
#include "bots/inputs/NpcCharacterInput.h"
#include "match/common/GameEventAdapter.h"

#include <vector>

namespace Wobbly
{

class NpcCharacterInputLevel9 : public NpcCharacterInput
{
public:
    static constexpr float kSideShift = 2.0f;
    static constexpr float kStuckDistance = 0.5f;
    static constexpr float kFoolPeriod = 3.0f;
    static constexpr float kFoolSeconds = 1.0f;

    ~NpcCharacterInputLevel9() override;

    void Start() override;
    void OnFrame() override;
    void CheckArrival() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    // A stage's end point; `isReset` keeps it unshifted.
    void OnOpen(Engine::Vector3 position, bool isReset);
    // The stuck check of one frame (FindPath only).
    void StuckCheck();

    Engine::Vector3 currTarget;
    Engine::Vector3 currentPos;
    float timer = 0.0f;
    float timeLimit = 0.5f;
    std::vector<Engine::Vector3> path;

private:
    Engine::Routine FoolRoutine();
    void Unsubscribe();

    GameEvent<Engine::Vector3, bool>::Subscription _openDoor = 0;
};

} // namespace Wobbly
