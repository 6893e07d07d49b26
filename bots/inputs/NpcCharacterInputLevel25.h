#pragma once
// The bot input of the territory level: while the level plays and the bot is idle it asks the grid,
// once a second, for a loop of cells (a border cell of its team, then a ring around it), walks it and
// goes idle again at its end. The grid tells it the cell it last entered, stops it while it waits to be
// revived and sets it idle after a reset. Server only.
#include "bots/inputs/NpcCharacterInput.h"
#include "engine/math/Vector2.h"
#include "gear/modes/territory/TerritoryLinks.h"

#include <cstdint>
#include <vector>

namespace Wobbly
{

class FloorManagerLevel25;

enum class Level25State : int32_t
{
    Idle = 0,
    Create = 1,
    Fight = 2,
};

class NpcCharacterInputLevel25 : public NpcCharacterInput, public ITerritoryBotInput
{
public:
    static constexpr float kArrival = 2.5f;
    static constexpr float kAskPeriod = 1.0f;

    NpcCharacterInputLevel25();

    void Start() override;
    float CheckDistance() const override { return kArrival; }
    void CheckArrival() override;

    // ITerritoryBotInput
    void SetCurrentIndex(Engine::Vector2 index) override { currentIndex = index; }
    void SetStop(bool value) override { setStop(value); }
    void SetIdle() override { _level25State = Level25State::Idle; }

    // One wake-up of the grid routine: a new loop when idle, with a grid, in Gaming.
    void AskForLoop();
    Level25State State() const { return _level25State; }

    Level25State _level25State = Level25State::Idle;
    Engine::Ref<FloorManagerLevel25> floorManager;
    Engine::Vector2 currentIndex;
    Engine::Ref<PlayerBase> player;

private:
    Engine::Routine GridRoutine();

    std::vector<Waypoint> _loop;
};

} // namespace Wobbly
