/*
 * Reacts to two outside signals on top of the base path following. The light event sets or clears
 * stop, and SpecialTarget replaces the path with a single floor tile. SpecialTarget chooses only
 * while _find is set, which CheckArrival does at the end of a path, and clears it after a choice.
 * The event handler captures this, so the subscription has to end before the object does.
 */
#include "bots/inputs/NpcCharacterInputLevel32.h"

#include "bots/AIConfigData.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "gear/core/FloorGearLinks.h"

namespace Wobbly
{

using Engine::Vector3;

NpcCharacterInputLevel32::~NpcCharacterInputLevel32()
{
    Unsubscribe();
}

void NpcCharacterInputLevel32::Start()
{
    NpcCharacterInput::Start();
    _floorMask = Engine::LayerMask::GetMask({"Default", "Floor"});
    _single.reserve(1);
    if (_lightChange == 0)
        _lightChange = WoodenManLight::OnLightChange.Add([this](int32_t phase) { OnLightChange(phase); });
}

void NpcCharacterInputLevel32::OnDestroyed()
{
    Unsubscribe();
}

void NpcCharacterInputLevel32::Unsubscribe()
{
    // Zero means not subscribed. Resetting the id makes a second call harmless, as when the
    // destructor follows OnDestroyed.
    if (_lightChange != 0)
        WoodenManLight::OnLightChange.Remove(_lightChange);
    _lightChange = 0;
}

void NpcCharacterInputLevel32::OnLightChange(int32_t phase)
{
    if (IsAIStayGear())
        return;
    if (phase == 0 || phase == 1)
    {
        const AIConfigData* tuning = AIConfig().get();
        // A failed draw leaves stop as it was: a bot stopped in phase 0 stays stopped in phase 1,
        // while one that kept walking draws again.
        if (tuning != nullptr && AIConfigData::GetDice(tuning->waitReallyWait))
        {
            stop = true;
            JumpEnd();
        }
    }
    else
    {
        stop = false;
    }
}

const std::vector<NpcCharacterInputLevel32::PathPoint>&
NpcCharacterInputLevel32::DetectFloors(Vector3 position)
{
    _probe.Clear();
    Engine::Transform* model = modelTransform.Get() != nullptr ? modelTransform.Get() : GetTransform();
    model->LookAt(position);
    const Vector3 from = model->Position();
    // Read after LookAt, so the fan opens toward the given position and not along the old facing.
    const Vector3 forward = model->Forward().Normalized();
    const Vector3 origin = from + Vector3::Up() * kOriginHeight;
    const Engine::IgnoredColliders own(_ownColliders.data(), _ownColliders.size());
    for (float aim : kRingAim)
    {
        Vector3 direction = from + forward * aim - origin;
        for (float turn : kCastTurns)
        {
            // The turns add up because direction is carried over: -30, then 0, then 30 degrees
            // from the facing.
            direction = Engine::Quaternion::Euler(0.0f, turn, 0.0f) * direction;
            _probe.Cast(origin, direction, kRayLength, _floorMask, from, kJumpDistance, own);
        }
    }
    return _probe.points;
}

void NpcCharacterInputLevel32::SpecialTarget(Vector3 position)
{
    // Runs before _find is tested, so the bot turns toward the position even when no tile is to be
    // chosen.
    const std::vector<PathPoint>& points = DetectFloors(position);
    if (points.empty() || !_find)
        return;
    // As on the breaking floor: the last candidate only when it is the only one.
    const int index = Engine::Random::Range(0, static_cast<int>(points.size()) - 1);
    _currentTarget = points[static_cast<size_t>(index)];
    const Engine::Transform* tile = _currentTarget.Point.Get();
    // Returning here leaves _find set, so the next call can choose again.
    if (tile == nullptr)
        return;
    _single.clear();
    _single.push_back(Waypoint{tile->Position(), 0.0f});
    resetPath(&_single);
    const AIConfigData* tuning = AIConfig().get();
    if (_currentTarget.NeedJump && tuning != nullptr && AIConfigData::GetDice(tuning->firstJump))
        startJump();
    _find = false;
}

void NpcCharacterInputLevel32::CheckArrival()
{
    if (!_hasPath || path_waypoints.empty())
        return;
    const int32_t last = static_cast<int32_t>(path_waypoints.size()) - 1;
    if (CheckingArrival(true) && currentCheckPoint >= last)
        _find = true;
}

} // namespace Wobbly
