/*
 * Steers a bot to each stage's end point and gets it moving again when it stalls. The door event
 * calls OnOpen, which sets the target and keeps it in currTarget; StuckCheck reuses that point to
 * path again with a side offset. FoolRoutine runs alongside and switches _npcState for a while,
 * which also pauses the stuck check. The subscription follows activation and is dropped on
 * deactivation or destruction.
 */
#include "bots/inputs/NpcCharacterInputLevel9.h"

#include "bots/AIConfigData.h"
#include "bots/navigation/BotSchedule.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/modes/survive/SurviveLinks.h"

namespace Wobbly
{

using Engine::Vector3;

NpcCharacterInputLevel9::~NpcCharacterInputLevel9()
{
    Unsubscribe();
}

void NpcCharacterInputLevel9::OnActivated()
{
    if (_openDoor == 0)
        _openDoor = SurviveEvents::OnOpenDoor.Add([this](Vector3 position, bool isReset)
                                                  { OnOpen(position, isReset); });
}

void NpcCharacterInputLevel9::OnDeactivated()
{
    Unsubscribe();
}

void NpcCharacterInputLevel9::OnDestroyed()
{
    Unsubscribe();
}

void NpcCharacterInputLevel9::Unsubscribe()
{
    if (_openDoor != 0)
        SurviveEvents::OnOpenDoor.Remove(_openDoor);
    _openDoor = 0;
}

void NpcCharacterInputLevel9::Start()
{
    currentPos = Position();
    path.reserve(Engine::NavMeshPath::kMaxCorners);
    NpcCharacterInput::Start();
    StartRoutine(FoolRoutine());
}

void NpcCharacterInputLevel9::OnOpen(Vector3 position, bool isReset)
{
    if (!isReset)
        position.x += Engine::Random::Value() < 0.5f ? -kSideShift : kSideShift;
    ResetTarget(position);
    // Stores the shifted point, so a later restart by StuckCheck keeps the side drawn here.
    currTarget = position;
    path.clear();
    for (const Waypoint& corner : path_waypoints)
        path.push_back(corner.position);
}

void NpcCharacterInputLevel9::StuckCheck()
{
    if (_npcState != NpcState::FindPath)
        return;
    if (timer <= timeLimit)
    {
        timer += Engine::Time::DeltaTime();
        return;
    }
    const Vector3 position = Position();
    // Compares with the position at the previous check, not the previous frame.
    if (Vector3::Distance(position, currentPos) < kStuckDistance)
    {
        posOffset = (Engine::Random::Value() < 0.5f ? Vector3::Right() : Vector3::Left()) * kSideShift;
        ResetTarget(currTarget, true);
    }
    currentPos = position;
    // Subtracting keeps the excess. With frames of 0.2 s the timer reaches 0.6 after three frames,
    // the fourth does the check, and 0.1 carries over.
    timer -= timeLimit;
}

void NpcCharacterInputLevel9::OnFrame()
{
    StuckCheck();
    NpcCharacterInput::OnFrame();
}

void NpcCharacterInputLevel9::CheckArrival()
{
    // The result is not needed: the next goal comes from OnOpen, not from arriving.
    CheckingArrival(true);
}

Engine::Routine NpcCharacterInputLevel9::FoolRoutine()
{
    // Bots made together at a level start draw at spread moments of the period.
    float wait = BotSchedule::FirstWait(kFoolPeriod, BotSchedule::BotNumberOf(*this));
    while (true)
    {
        co_await Engine::WaitForSeconds(wait);
        // Set before the draw so that a failed one also waits the full period. After a wander the
        // next draw comes 4 s later, 1 s of wandering plus 3 s of waiting.
        wait = kFoolPeriod;
        const AIConfigData* tuning = AIConfig().get();
        if (tuning == nullptr || !AIConfigData::GetDice(tuning->beFool))
            continue;
        // Stored directly: the bot steers by the wander goal it has, without a new wander routine.
        _npcState = NpcState::ContinuousRandomMove;
        co_await Engine::WaitForSeconds(kFoolSeconds);
        _npcState = NpcState::FindPath;
    }
}

} // namespace Wobbly
