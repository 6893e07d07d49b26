/*
 * Runs the capture game's part of a bot on top of the generic input. Once the start delay is over,
 * each frame first lets OccupyStep choose a target and then lets the base class steer.
 * SetOccupyState is the gate for state changes, and its toss may turn a request for Find into
 * RandomMove. CheckArrival closes the loop by asking for Find again when a wander ends.
 */
#include "bots/inputs/NpcCharacterInputOccupy.h"

#include "bots/AIConfigData.h"
#include "bots/navigation/BotSchedule.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "gear/modes/capture/Bulb.h"
#include "player/character/Player_AI.h"

namespace Wobbly
{

using Engine::Vector3;

void NpcCharacterInputOccupy::Start()
{
    NpcCharacterInput::Start();
    _player = GetSceneObject()->GetComponentInParent<Player_AI>();
}

void NpcCharacterInputOccupy::SetOccupyState(OccupyState state)
{
    // Only Find is tossed for; Occupy and RandomMove are taken as given. A lost toss drops the
    // bulb here, while a passed one leaves it to OccupyStep's Find case to clear.
    if (state == OccupyState::Find && !AIConfigData::GetDice(0.5f))
    {
        _occupyState = OccupyState::RandomMove;
        bulb = nullptr;
        return;
    }
    _occupyState = state;
}

void NpcCharacterInputOccupy::OnFrame()
{
    // The capture logic and the steering wait for the start delay; the timer is not reset afterwards.
    if (_timer < TimerLimit)
    {
        _timer += Engine::Time::DeltaTime();
        return;
    }
    OccupyStep();
    NpcCharacterInput::OnFrame();
}

void NpcCharacterInputOccupy::OccupyStep()
{
    switch (_occupyState)
    {
    case OccupyState::Find:
        bulb = nullptr;
        break;
    case OccupyState::Occupy:
    {
        Bulb* held = bulb.Get();
        // With no point left to hold, the search restarts through the same toss, so the bot may
        // wander instead.
        if (held == nullptr)
        {
            SetOccupyState(OccupyState::Find);
            break;
        }
        // A path per frame for every holding bot is the costliest thing a capture level asks; the
        // bot's slot of every 4th frame follows an enemy closely enough.
        const int32_t nr = _player ? _player->AINr : -1;
        if (!BotSchedule::IsReplanFrame(nr, Engine::Time::FrameCount()))
            break;
        const Player_AI* self = _player.Get();
        const int32_t ownGroup = self != nullptr ? self->GetGroupId() : -1;
        const PlayerBase* enemy = nullptr;
        // The first recorded character that still exists and belongs to another group wins;
        // distance plays no part.
        for (const auto& [who, since] : held->PlayerEnterTime())
        {
            (void)since;
            const PlayerBase* character = who.Get();
            if (character != nullptr && character->GetGroupId() != ownGroup)
            {
                enemy = character;
                break;
            }
        }
        ResetTarget(enemy != nullptr ? enemy->GetTransform()->Position() : held->GetTransform()->Position(),
                    false);
        break;
    }
    case OccupyState::RandomMove:
        break;
    }
}

void NpcCharacterInputOccupy::CheckArrival()
{
    if (!_hasPath || path_waypoints.empty())
        return;
    // This has to run before the index is compared, since it may move currentCheckPoint on to the
    // last waypoint.
    CheckingArrival(true);
    const int32_t last = static_cast<int32_t>(path_waypoints.size()) - 1;
    if (_occupyState != OccupyState::RandomMove || currentCheckPoint < last)
        return;
    Vector3 position = Position();
    Vector3 goal = target;
    // Dropping the height lets a goal 3 units up but 1 unit away on the plane count as reached at
    // a check distance of 1.5.
    position.y = 0.0f;
    goal.y = 0.0f;
    if (Vector3::Distance(position, goal) <= CheckDistance())
        SetOccupyState(OccupyState::Find);
}

} // namespace Wobbly
