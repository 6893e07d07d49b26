/*
 * Keeps a bot walking loops of grid cells, with _level25State as the gate between asking and
 * walking. GridRoutine calls AskForLoop periodically; it acts only in Idle and moves to Create
 * once it has handed over a path. CheckArrival returns the state to Idle at the loop's end, so the
 * next wake-up can ask again.
 */
#include "bots/inputs/NpcCharacterInputLevel25.h"

#include "bots/navigation/BotSchedule.h"
#include "engine/scene/SceneObject.h"
#include "gear/modes/territory/FloorManagerLevel25.h"
#include "match/CorvidGameFlowManager.h"
#include "player/character/PlayerBase.h"

namespace Wobbly
{

using Engine::Vector3;

NpcCharacterInputLevel25::NpcCharacterInputLevel25()
{
    _loop.reserve(16);
}

void NpcCharacterInputLevel25::Start()
{
    NpcCharacterInput::Start();
    player = GetSceneObject()->GetComponentInParent<PlayerBase>();
    floorManager = FloorManagerLevel25::instance;
    StartRoutine(GridRoutine());
}

void NpcCharacterInputLevel25::AskForLoop()
{
    if (_level25State != Level25State::Idle)
        return;
    // A grid set up after the bot started is taken too.
    if (floorManager.Get() == nullptr)
        floorManager = FloorManagerLevel25::instance;
    FloorManagerLevel25* grid = floorManager.Get();
    PlayerBase* character = player.Get();
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    if (grid == nullptr || character == nullptr || flow == nullptr || !flow->IsGaming())
        return;
    const std::vector<Vector3> cells = grid->getPath(*character);
    if (cells.size() < 2)
        return;
    _loop.clear();
    for (const Vector3& cell : cells)
        _loop.push_back(Waypoint{cell, 0.0f});
    resetPath(&_loop);
    // Set last: a refused request leaves the state Idle, and the next wake-up tries again.
    _level25State = Level25State::Create;
}

Engine::Routine NpcCharacterInputLevel25::GridRoutine()
{
    // At once, then at spread moments of the period for bots made together.
    float wait = BotSchedule::FirstWait(kAskPeriod, BotSchedule::BotNumberOf(*this));
    while (true)
    {
        AskForLoop();
        // With a first wait of 0.3 the bot asks at 0, 0.3, 1.3 and 2.3 seconds, so it keeps its
        // offset from the others.
        co_await Engine::WaitForSeconds(wait);
        wait = kAskPeriod;
    }
}

void NpcCharacterInputLevel25::CheckArrival()
{
    // The base check goes first because it can advance currentCheckPoint, which is compared below.
    NpcCharacterInput::CheckArrival();
    if (!_hasPath || path_waypoints.empty())
        return;
    const int32_t last = static_cast<int32_t>(path_waypoints.size()) - 1;
    if (currentCheckPoint >= last && Vector3::Distance(Position(), target) <= CheckDistance())
        _level25State = Level25State::Idle;
}

} // namespace Wobbly
