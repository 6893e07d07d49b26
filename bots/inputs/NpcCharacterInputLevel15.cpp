/*
 * Drives a bot from floor tile to floor tile through one flag, _find, which starts out true. While
 * it is set, OnFrame has SetTarget fill the shared probe, filter its points and draw one, then
 * makes that tile a one-point path. CheckArrival sets the flag again at the path's end or after a
 * fall. Jumps run beside this: LongJump queues a release time and ReleaseDueJumps ends the press
 * in a later frame. Start must run first, since the casts use the layer masks it builds.
 */
#include "bots/inputs/NpcCharacterInputLevel15.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "player/character/PlayerBase.h"

#include <algorithm>

namespace Wobbly
{

using Engine::Vector3;

void NpcCharacterInputLevel_15::Start()
{
    NpcCharacterInput::Start();
    _floorMask = Engine::LayerMask::GetMask({"Floor"});
    _standMask = Engine::LayerMask::GetMask({"Default", "Floor"});
    _single.reserve(1);
}

const std::vector<NpcCharacterInputLevel_15::PathPoint>& NpcCharacterInputLevel_15::DetectFloors(Vector3)
{
    _probe.Clear();
    Engine::Transform* model = modelTransform.Get() != nullptr ? modelTransform.Get() : GetTransform();
    const Vector3 position = model->Position();
    const Vector3 forward = model->Forward().Normalized();
    const Vector3 origin = position + Vector3::Up() * kOriginHeight;
    const Engine::Quaternion turn = Engine::Quaternion::Euler(0.0f, kCastTurnDegrees, 0.0f);
    const Engine::IgnoredColliders own(_ownColliders.data(), _ownColliders.size());
    for (size_t ring = 0; ring < 3; ++ring)
    {
        // Aims from 6 above the bot at a spot on its own level: with a level facing, the first
        // ring meets flat ground 4.5 away and the third 13.5 away.
        Vector3 direction = position + forward * kRingAim[ring] - origin;
        for (int cast = 0; cast < kCastsPerRing; ++cast)
        {
            // The turn accumulates and comes before the cast, so a ring's first ray points 30
            // degrees off the facing and its twelfth, at 360, straight ahead.
            direction = turn * direction;
            _probe.Cast(origin, direction, kRingLength[ring], _floorMask, position, kJumpDistance, own);
        }
    }
    return _probe.points;
}

bool NpcCharacterInputLevel_15::SetTarget(Vector3 position, PathPoint& chosen)
{
    DetectFloors(position);
    std::vector<PathPoint>& points = _probe.points;
    if (points.empty())
        return false;
    const Engine::IgnoredColliders own(_ownColliders.data(), _ownColliders.size());
    for (PathPoint& point : points)
        _probe.SnapDown(point, _floorMask, own);
    // Points whose tile is gone are dropped too, which is what lets the chosen Point be
    // dereferenced below and in OnFrame.
    std::erase_if(points,
                  [this](const PathPoint& point)
                  {
                      const Engine::Transform* tile = point.Point.Get();
                      return tile == nullptr ||
                             Vector3::Distance(tile->Position(), _lastTarget) <= kLastTargetRadius;
                  });
    if (points.empty())
        return false;
    // The last candidate is drawn only when it is the only one.
    const int index = Engine::Random::Range(0, static_cast<int>(points.size()) - 1);
    chosen = points[static_cast<size_t>(index)];
    _lastTarget = chosen.Point->Position();
    return true;
}

void NpcCharacterInputLevel_15::LongJump()
{
    if (_jumpCount == kMaxLongJumps)
    {
        // The oldest press is released with the newer ones still holding the key.
        _jumpHead = (_jumpHead + 1) % kMaxLongJumps;
        --_jumpCount;
    }
    JumpStart();
    // Each release time is the current time plus the same second, so the ring stays sorted and
    // testing its head is enough. With head 126 and three pending, slots 126, 127 and 0 are taken
    // and the new time goes to 129 % 128 = 1.
    _jumpRelease[(_jumpHead + _jumpCount) % kMaxLongJumps] =
        Engine::Time::TimeSinceStartAsDouble() + kLongJumpSeconds;
    ++_jumpCount;
}

void NpcCharacterInputLevel_15::ReleaseDueJumps()
{
    const double now = Engine::Time::TimeSinceStartAsDouble();
    while (_jumpCount > 0 && _jumpRelease[_jumpHead] <= now)
    {
        JumpEnd();
        _jumpHead = (_jumpHead + 1) % kMaxLongJumps;
        --_jumpCount;
    }
}

bool NpcCharacterInputLevel_15::Standing() const
{
    // The probe starts at the character's pivot and reaches 0.1 below the bottom of its capsule.
    Vector3 origin = Position();
    float feet = 0.0f;
    // A capsule of height 2 centred on the pivot gives feet = 1 and a ray of 1.1; one centred 1
    // above the pivot gives 0. The clamp keeps the ray at 0.1 or more when the capsule ends above
    // the pivot.
    if (const PlayerBase* character = playerBase.Get())
    {
        if (const auto* capsule = character->GetComponent<Engine::CapsuleCollider>())
            feet = std::max(0.0f, capsule->Height() * 0.5f - capsule->Center().y);
    }
    const Engine::IgnoredColliders own(_ownColliders.data(), _ownColliders.size());
    return Engine::Physics::Raycast(origin, Vector3::Down(), feet + kStandingProbe, _standMask,
                                    Engine::QueryTriggerInteraction::UseGlobal, own);
}

void NpcCharacterInputLevel_15::FollowTo(Vector3 position)
{
    _single.clear();
    _single.push_back(Waypoint{position, 0.0f});
    resetPath(&_single);
}

void NpcCharacterInputLevel_15::OnFrame()
{
    ReleaseDueJumps();
    if (_find)
    {
        if (SetTarget(Position(), _currentTarget))
        {
            FollowTo(_currentTarget.Point->Position());
            if (_currentTarget.NeedJump)
                LongJump();
            _find = false;
        }
        else
        {
            LongJump();
        }
    }
    if (IsFalling() && Standing())
        LongJump();
    NpcCharacterInput::OnFrame();
}

void NpcCharacterInputLevel_15::CheckArrival()
{
    if (!_hasPath || path_waypoints.empty())
        return;
    const int32_t last = static_cast<int32_t>(path_waypoints.size()) - 1;
    if (CheckingArrival(true) && currentCheckPoint >= last)
        _find = true;
    const Vector3 position = Position();
    // With the target at y 20, the bot counts as fallen once it is below 5. The centre is a
    // fallback: with _find set, the next OnFrame replaces this path as soon as SetTarget finds a
    // tile.
    if (target.y - position.y > kFallenHeight)
    {
        const Vector3 centre(0.0f, position.y, 0.0f);
        if (Engine::Transform* model = modelTransform.Get())
            model->LookAt(centre);
        FollowTo(centre);
        _find = true;
    }
}

} // namespace Wobbly
