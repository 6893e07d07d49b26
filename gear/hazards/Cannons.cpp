/*
 * Fires shells and ducks from level cannons. Cannon aims at a point, starts its fire animation and
 * shoots when the animation reports the trigger event; its shell follows a curve of three control
 * points that Shoot fills in. _Cannon and _DuckCannon use SmoothPath instead: a timer or switch
 * starts an animation, whose shot returns through ICannonShots to Shoot, which uses the path index
 * or duck queue prepared before. Blast areas are made at launch and delayed by the flight time
 * through TimeBoomArea, so landing and blast need no signal between them.
 */
#include "gear/hazards/Cannons.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "framework/audio/GameSoundPlayer.h"
#include "framework/text/StringFormat.h"
#include "gear/core/BezierMover.h"
#include "gear/core/GearFactory.h"
#include "gear/core/GearModeLinks.h"
#include "gear/hazards/ExplosionLinks.h"
#include "gear/hazards/HazardLog.h"
#include "gear/hazards/SpawnLinks.h"
#include "match/common/MatchEnums.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "player/character/CharacterArgs.h"
#include "player/walker/WalkerHooks.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Engine::Quaternion;
using Engine::Vector3;

namespace
{
// No current level counts as not gaming.
bool LevelIsGaming()
{
    const IWalkerLevel* level = IWalkerLevel::Current();
    return level != nullptr && IsGaming(level->State());
}

Engine::SceneObject* LocalInstance(const std::string& name, Vector3 position, Quaternion rotation)
{
    if (name.empty())
        return nullptr;
    // A local copy on each peer, not networked: the pool gives it inactive.
    Engine::SceneObject* object = CorvidNetwork::TemplatePool().Instantiate(name, position, rotation);
    if (object != nullptr)
        object->SetActive(true);
    return object;
}
} // namespace

// Delays the first blast component found on the area and stretches its gear's life to match: a
// delay of 2 s and an effect of 0.5 s give a liveTime of 2.5 s. The gear may derive from either
// gear base, so both casts are tried. False means that the area has no blast component and was
// left as it is.
bool TimeBoomArea(Engine::SceneObject& area, float delay)
{
    for (Engine::Component* component : area.GetComponents<Engine::Component>())
    {
        auto* boom = dynamic_cast<IBoomArea*>(component);
        if (boom == nullptr)
            continue;
        boom->SetStartDelay(delay);
        if (auto* first = dynamic_cast<CorvidGearBase*>(component))
            first->liveTime = delay + boom->EffectTime();
        else if (auto* second = dynamic_cast<_CorvidGearBase*>(component))
            second->liveTime = delay + boom->EffectTime();
        return true;
    }
    return false;
}

// ---------------- SmoothPath ----------------

void SmoothPath::Fields(Engine::FieldVisitor& f)
{
    f.Field("m_Waypoints", m_Waypoints);
}

float SmoothPath::StandardizeUnit(float t)
{
    return std::clamp(t, 0.0f, 1.0f);
}

Vector3 SmoothPath::LocalAt(float t) const
{
    const size_t n = m_Waypoints.size();
    // These two early returns also protect the unsigned n - 2 below, which would wrap round for
    // fewer than two waypoints.
    if (n == 0)
        return Vector3::Zero();
    if (n == 1)
        return m_Waypoints[0].position;
    // Every stretch between neighbouring waypoints gets the same share of t, whatever its length.
    // With 4 waypoints and t = 0.5, scaled is 1.5, so i is 1 and u is 0.5: halfway along the
    // stretch from waypoint 1 to waypoint 2.
    const float scaled = StandardizeUnit(t) * static_cast<float>(n - 1);
    // The cap matters at t = 1: with 4 waypoints scaled is 3, i stays at 2 and u becomes 1, so
    // waypoint i + 1 still exists.
    const size_t i = std::min(static_cast<size_t>(scaled), n - 2);
    const float u = scaled - static_cast<float>(i);
    // Catmull-Rom through the waypoints, the ends repeated.
    const Vector3 p0 = m_Waypoints[i == 0 ? 0 : i - 1].position;
    const Vector3 p1 = m_Waypoints[i].position;
    const Vector3 p2 = m_Waypoints[i + 1].position;
    const Vector3 p3 = m_Waypoints[std::min(i + 2, n - 1)].position;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // At u = 0 this comes to p1 and at u = 1 to p2, so the curve runs through the waypoints and
    // neighbouring stretches meet.
    return ((p1 * 2.0f) + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vector3 SmoothPath::EvaluatePosition(float t) const
{
    return GetTransform()->TransformPoint(LocalAt(t));
}

Quaternion SmoothPath::EvaluateOrientation(float t) const
{
    // The direction is taken from two points 0.001 either side of t. At the ends the clamp makes
    // it one-sided: t = 0 compares 0 with 0.001. If both points coincide, as with a single
    // waypoint, the path's own rotation is used.
    const float a = StandardizeUnit(t - 0.001f);
    const float b = StandardizeUnit(t + 0.001f);
    const Vector3 tangent = EvaluatePosition(b) - EvaluatePosition(a);
    if (tangent.SqrMagnitude() <= 1e-12f)
        return GetTransform()->Rotation();
    return Quaternion::LookRotation(tangent.Normalized());
}

Vector3 SmoothPath::WaypointPosition(size_t index) const
{
    // An index past the end gives the path object's own position, so LaunchShell and SpawnDuck can
    // ask for waypoint 0 without checking the count.
    return index < m_Waypoints.size() ? GetTransform()->TransformPoint(m_Waypoints[index].position)
                                      : GetTransform()->Position();
}

// ---------------- DropBoomArea ----------------

void DropBoomArea::ReadBox()
{
    // GetRandomPoint calls this too, so a point can be drawn before OnBegin has run. The box is
    // read again each time, while the generator is made once so that its sequence goes on.
    if (!m_Collider)
        m_Collider = GetComponent<Engine::BoxCollider>();
    if (Engine::BoxCollider* box = m_Collider.Get())
    {
        m_Center = box->Center();
        m_Ext = box->Size() * 0.5f;
    }
    if (!random)
        random = std::make_unique<Engine::RandomGenerator>(static_cast<uint32_t>(GetInstanceId()));
}

void DropBoomArea::OnBegin()
{
    ReadBox();
}

Vector3 DropBoomArea::GetRandomPoint()
{
    ReadBox();
    // The offsets reach up to half the box size each way: a box 10 wide and 4 deep gives up to 5
    // sideways and 2 forward or back. Height is not drawn; the point lies level with the box
    // centre.
    const float rx = random->Range(-m_Ext.x, m_Ext.x);
    const float rz = random->Range(-m_Ext.z, m_Ext.z);
    const Vector3 c = GetTransform()->TransformPoint(m_Center);
    pt = c + GetTransform()->Forward().Normalized() * rz + GetTransform()->Right().Normalized() * rx;
    return pt;
}

// ---------------- Cannon ----------------

void Cannon::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("interval", interval);
    f.Field("bulletList", bulletList);
    f.Field("startDelay", startDelay);
    f.Field("cannonMouth", cannonMouth);
    f.Field("Area", Area);
    f.Field("MaxFar", MaxFar);
    f.Field("TopFar", TopFar);
    f.Field("TopHeight", TopHeight);
}

void Cannon::InitGearServer()
{
    m_curState = State::State_Start;
}

bool Cannon::HasEvent(AnimEvent animEvent) const
{
    return std::find(animationEvents.begin(), animationEvents.end(), animEvent) != animationEvents.end();
}

Engine::Transform* Cannon::Root() const
{
    return PY_root ? PY_root->GetTransform() : GetTransform();
}

// Each call handles one state, and a state change takes effect on the next call. Fire leads back
// to Ready, not to Start, so startDelay is waited out only before the first aim. Both waits share
// timeTick, which is why each one resets it on leaving.
void Cannon::UpdateGearOrientation(float deltaTime)
{
    Engine::Transform* root = Root();
    switch (m_curState)
    {
    case State::State_Start:
        if (timeTick < startDelay)
        {
            timeTick += deltaTime;
            return;
        }
        timeTick = 0.0f;
        m_curState = State::State_Ready;
        return;
    case State::State_Ready:
    {
        // Without a target area it aims straight ahead, where its shells land.
        rnd_point = Area ? Area->GetRandomPoint() : root->Position() + root->Forward() * MaxFar;
        // Height is left out, so the aim is a horizontal heading.
        dir = {rnd_point.x - root->Position().x, 0.0f, rnd_point.z - root->Position().z};
        const float cosine =
            std::clamp(Vector3::Dot(root->Forward().Normalized(), dir.Normalized()), -1.0f, 1.0f);
        // The turn is spread over the whole interval: 90 degrees, or 1.571 rad, in 2 s gives 0.785
        // rad/s, which the targeting state converts to 45 degrees per second. The clamp above
        // keeps rounding from taking acos outside its domain, where it returns NaN.
        speed = interval > 0.0f ? std::acos(cosine) / interval : 0.0f;
        m_curState = State::State_Targeting;
        return;
    }
    case State::State_Targeting:
        if (timeTick < interval)
        {
            timeTick += deltaTime;
            // A target straight above or below leaves no heading to look along, so the gun keeps
            // its rotation.
            if (dir.SqrMagnitude() > 0.0f)
            {
                const Quaternion target = Quaternion::LookRotation(dir.Normalized());
                root->SetRotation(Quaternion::RotateTowards(root->Rotation(), target,
                                                            speed * deltaTime * Engine::Mathf::Rad2Deg));
            }
            return;
        }
        timeTick = 0.0f;
        // No shell leaves here. The trigger starts the animation, and IsReadyToTrigger shoots when
        // BS_TRIGGER is among the events.
        AnimationTrigger("Fire");
        GameSoundPlayer::Play(SoundType::Bombard, GetTransform()->Position());
        m_curState = State::State_Fire;
        return;
    case State::State_Fire:
        // The next target is drawn only after the animation reports that it is ready, so the gun
        // does not turn away during a shot.
        if (HasEvent(AnimEvent::BS_READY))
            m_curState = State::State_Ready;
        return;
    }
}

bool Cannon::IsReadyToTrigger(float)
{
    if (!HasEvent(AnimEvent::BS_TRIGGER))
        return false;
    Shoot();
    return true;
}

void Cannon::UpdateGearPresentation(float)
{
    // The visible root copies the rotation of the turning root and takes no part in the aiming.
    if (PR_root && PY_root)
        PR_root->GetTransform()->SetRotation(PY_root->GetTransform()->Rotation());
}

Engine::SceneObject* Cannon::Shoot()
{
    // Shells come from the server alone; elsewhere, or with an empty list, the call gives null.
    if (bulletList.empty() || !isServer())
        return nullptr;
    const Vector3 presentation = PR_root ? PR_root->GetTransform()->Position() : GetTransform()->Position();
    shootDirection = (presentation - GetTransform()->Position()).Normalized();
    const std::string& name =
        bulletList[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(bulletList.size())))];
    const Vector3 muzzle = cannonMouth ? cannonMouth->Position() : GetTransform()->Position();
    Engine::SceneObject* shell = GearFactory::Instance()->Generate(name, muzzle, Quaternion::Identity());
    if (shell == nullptr)
        return nullptr;
    HazardLog::Acted("Cannon", *this, "fired " + name);
    // The control points must be in place before the bullet's InitGearServer runs, because that
    // reads point 2 to place the blast area.
    if (CannonBullet* bullet = shell->GetComponent<CannonBullet>())
        if (BezierMover* mover = bullet->Mover())
            SetupBezierCtrlPoint(*mover);
    return shell;
}

void Cannon::SetupBezierCtrlPoint(BezierMover& mover)
{
    const Vector3 muzzle = cannonMouth ? cannonMouth->Position() : GetTransform()->Position();
    mover.controlPoint[0] = muzzle;
    Vector3 forward = cannonMouth ? cannonMouth->Forward() : GetTransform()->Forward();
    // Flattened, so that TopFar and MaxFar are horizontal distances whatever the barrel's tilt.
    // With TopFar 10 and TopHeight 8 the middle control point lies 10 ahead of the gear and 8
    // above it.
    forward.y = 0.0f;
    const Vector3 h = forward.Normalized();
    const Vector3 gear = GetTransform()->Position();
    mover.controlPoint[1] = gear + h * TopFar + Vector3::Up() * TopHeight;
    // rnd_point is the point drawn in the Ready state, so the shell comes down where the gun was
    // turned.
    const Vector3 t = Area ? rnd_point : gear + h * MaxFar;
    Engine::RaycastHit hit;
    // The target may lie below or above the ground, so the search goes up first and down only if
    // that finds nothing. With no ground either way the target itself is the landing point and
    // hitnormal keeps its old value.
    if (Engine::Physics::Raycast(t, Vector3::Up(), hit, Engine::Mathf::Infinity, kLandingMask) ||
        Engine::Physics::Raycast(t, Vector3::Down(), hit, Engine::Mathf::Infinity, kLandingMask))
    {
        mover.controlPoint[2] = hit.point;
        hitnormal = hit.normal;
    }
    else
    {
        mover.controlPoint[2] = t;
    }
}

// ---------------- CannonBullet ----------------

void CannonBullet::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("BoomAreaTemplate", BoomAreaTemplate);
}

BezierMover* CannonBullet::Mover()
{
    // Found or added once and then kept, so the cannon that writes the control points and the
    // flight that reads them use the same mover.
    if (!mover)
        mover = GetComponentInChildren<BezierMover>(true);
    if (!mover)
        mover = GetSceneObject()->AddComponent<BezierMover>();
    return mover.Get();
}

void CannonBullet::SetControlPoint(int32_t index, Vector3 point)
{
    // The curve has three control points; an index outside 0 to 2 is ignored.
    if (index < 0 || index > 2)
        return;
    if (BezierMover* m = Mover())
        m->controlPoint[static_cast<size_t>(index)] = point;
}

void CannonBullet::InitGearServer()
{
    BezierMover* m = Mover();
    // Flight, the shell's removal and the delay of the blast all take liveTime, so they have to
    // change together. InitGearServer copies it once; a later change to liveTime would not reach
    // the mover or the area.
    m->totalTime = liveTime;
    if (BoomAreaTemplate.empty())
        return;
    Engine::SceneObject* area =
        GearFactory::Instance()->Generate(BoomAreaTemplate, m->controlPoint[2], Quaternion::Identity());
    if (area == nullptr)
        return;
    boomArea = area;
    // The blast starts when the shell lands and ends one effect time later.
    TimeBoomArea(*area, liveTime);
}

void CannonBullet::UpdateGearOrientation(float deltaTime)
{
    tickTimer += deltaTime;
    // The check comes before the mover is advanced, so no position past the end of the flight is
    // asked for.
    if (tickTimer > liveTime)
    {
        GearFactory::Instance()->Destroy(GetSceneObject());
        return;
    }
    BezierMover* m = Mover();
    Engine::Transform* root = PY_root ? PY_root->GetTransform() : GetTransform();
    const Vector3 position = m->UpdatePosition(deltaTime);
    root->SetPosition(position);
    // The orientation is worked out from the new position, so UpdatePosition has to come first.
    root->SetRotation(m->UpdateOrientation(deltaTime, position));
}

void CannonBullet::UpdateGearPresentation(float)
{
    // Nothing needs copying when both roots are the same object.
    if (PR_root && PY_root && PR_root.Get() != PY_root.Get())
        PR_root->GetTransform()->SetPositionAndRotation(PY_root->GetTransform()->Position(),
                                                        PY_root->GetTransform()->Rotation());
}

// ---------------- CannonBulletDolly ----------------

void CannonBulletDolly::Fields(Engine::FieldVisitor& f)
{
    f.Field("BoomAreaTemplate", BoomAreaTemplate);
    f.Field("lifeTime", lifeTime);
    f.Field("floorLayer", floorLayer);
}

void CannonBulletDolly::OnCreated()
{
    // m_Speed is the share of the path covered per second: a lifeTime of 4 s gives 0.25. A
    // lifeTime of zero or less crosses the path in one second. OnBegin and SetPath work it out
    // again, which picks up a lifeTime set in the meantime.
    m_Speed = lifeTime > 0.0f ? 1.0f / lifeTime : 1.0f;
}

void CannonBulletDolly::OnBegin()
{
    m_Speed = lifeTime > 0.0f ? 1.0f / lifeTime : 1.0f;
    // Both children are optional; without PY_root the path moves the bullet object itself.
    if (Engine::Transform* t = GetTransform()->Find("PY_root"))
        PY_root = t;
    if (Engine::Transform* t = GetTransform()->Find("PR_root"))
        PR_root = t;
}

void CannonBulletDolly::SetPath(SmoothPath* path)
{
    m_Path = path;
    m_Speed = lifeTime > 0.0f ? 1.0f / lifeTime : 1.0f;
}

void CannonBulletDolly::OnFrame()
{
    SmoothPath* path = m_Path.Get();
    if (path == nullptr)
        return;
    // The clamp stops the shell at the path's end even after a long frame, and since it then
    // stands at 1 the removal check below is sure to pass.
    m_Position = SmoothPath::StandardizeUnit(m_Position + m_Speed * Engine::Time::DeltaTime());
    const Vector3 position = path->EvaluatePosition(m_Position);
    const Quaternion rotation = path->EvaluateOrientation(m_Position);
    Engine::Transform* physics = PY_root ? PY_root.Get() : GetTransform();
    physics->SetPositionAndRotation(position, rotation);
    if (PR_root)
        PR_root->SetPositionAndRotation(position, rotation);
    if (m_Position > 0.99f)
        Engine::Object::Destroy(GetSceneObject());
}

// Looks for the floor on the straight line between the last two waypoints and puts the blast area
// where they meet, facing along the floor's normal. The path must be set first and needs two
// waypoints; if the line misses floorLayer no area is made.
Engine::SceneObject* CannonBulletDolly::GenerateBombArea()
{
    SmoothPath* path = m_Path.Get();
    if (path == nullptr || path->WaypointCount() < 2 || BoomAreaTemplate.empty())
        return nullptr;
    const size_t n = path->WaypointCount();
    Engine::RaycastHit hit;
    if (!Engine::Physics::Linecast(path->WaypointPosition(n - 2), path->WaypointPosition(n - 1), hit,
                                   floorLayer))
        return nullptr;
    GearFactory* factory = GearFactory::Instance();
    Engine::SceneObject* area = factory->Generate(BoomAreaTemplate, factory->GetTransform(), hit.point,
                                                  Quaternion::LookRotation(hit.normal));
    if (area == nullptr)
        return nullptr;
    // lifeTime is also the length of the flight, so the blast waits until the shell is due at the
    // end of its path.
    TimeBoomArea(*area, lifeTime);
    return area;
}

// ---------------- _Cannon ----------------

void _Cannon::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("triggerMode", triggerMode);
    f.Field("bulletTemplate", bulletTemplate);
    f.Field("cannonPathArr", cannonPathArr);
    f.Field("interval", interval);
    f.Field("startDelay", startDelay);
    f.Field("_isPlaySound", _isPlaySound);
    f.Field("_playBombSoundDelayTime", _playBombSoundDelayTime);
}

void _Cannon::InitGearServer()
{
    // In the other trigger modes nothing is scheduled here; a CannonSwitch can start a volley
    // through PlayShoot.
    if (triggerMode == RotateBehaviour::TriggerMode::Timer)
        InvokeRepeating("PlayFire", startDelay, interval, [this] { PlayFire(); });
}

int32_t _Cannon::DrawTimedIndex()
{
    const int n = static_cast<int>(cannonPathArr.size());
    if (n <= 1)
        return 0;
    if (_lastIndex < 0 || _lastIndex >= n)
        return Engine::Random::Range(0, n);
    // One draw among the other paths.
    const int r = Engine::Random::Range(0, n - 1);
    return r >= _lastIndex ? r + 1 : r;
}

void _Cannon::PlayFire()
{
    if (!isServer())
        return;
    // The path is chosen now but used later, when the animation calls Shoot, so randomIndex must
    // keep its value in between.
    randomIndex = DrawTimedIndex();
    _lastIndex = randomIndex;
    AnimationTrigger("Fire");
}

void _Cannon::ClientPlayFire(int32_t pathIndex)
{
    // The sound comes before the server check, so a host hears the shot as well.
    if (_isPlaySound)
        GameSoundPlayer::Play(SoundType::Bombard, GetTransform());
    // A host launched its shell as the server.
    if (isServer())
        return;
    LaunchShell(pathIndex);
}

Engine::SceneObject* _Cannon::LaunchShell(int32_t pathIndex)
{
    // On a client the index arrives by network call, so it is checked against this peer's own
    // list.
    if (pathIndex < 0 || static_cast<size_t>(pathIndex) >= cannonPathArr.size())
        return nullptr;
    SmoothPath* path = cannonPathArr[static_cast<size_t>(pathIndex)].Get();
    if (path == nullptr)
        return nullptr;
    Engine::SceneObject* shell =
        LocalInstance(bulletTemplate, path->WaypointPosition(0), Quaternion::Identity());
    if (shell == nullptr)
        return nullptr;
    if (CannonBulletDolly* dolly = shell->GetComponent<CannonBulletDolly>())
    {
        // The path goes in first because GenerateBombArea reads it. Only the server makes the
        // blast area, while every peer flies a shell of its own.
        dolly->SetPath(path);
        if (isServer())
            dolly->GenerateBombArea();
    }
    return shell;
}

void _Cannon::Shoot()
{
    if (!isServer())
        return;
    LaunchShell(randomIndex);
    // Clients get the path index and not a position, so their shells follow the same path as the
    // server's.
    ClientRpc("ClientPlayFire", Args(randomIndex));
    HazardLog::Acted("_Cannon", *this, FrameWork::Format("fired along path {0}", randomIndex));
}

void _Cannon::PlayShoot(int32_t bulletCount)
{
    if (!isServer())
        return;
    // A new volley replaces a running one; two routines at once would both write volleyShots and
    // randomIndex.
    if (waitToShootCo)
        waitToShootCo.Stop();
    ++volleys;
    Engine::Animator* anim = animator.Get();
    if (anim != nullptr)
    {
        // The stopped routine may have been holding the animation at speed 0, which would freeze
        // the new volley.
        anim->speed = 1.0f;
        anim->SetTrigger("Up");
        // A shot animation longer than the interval is sped up to fit: 0.5 s against an interval
        // of 0.25 s gives 1.98. The interval must be above zero for this division.
        if (interval < shootLength)
            anim->SetFloat("ShootSpeed", shootLength / interval * 0.99f);
    }
    waitToShootCo = StartRoutine(WaitToShoot(kShootWait, bulletCount));
}

// Keeps the time of a volley and picks the path for each shot, but launches nothing itself: the
// shell comes from Shoot, which takes the randomIndex current at that moment.
Engine::Routine _Cannon::WaitToShoot(float delay, int32_t bulletCount)
{
    volleyShots = 0;
    co_await Engine::WaitForSeconds(delay);
    if (Engine::Animator* anim = animator.Get())
        anim->SetTrigger("Shoot");
    const int n = static_cast<int>(cannonPathArr.size());
    while (true)
    {
        if (volleyShots >= bulletCount)
        {
            if (Engine::Animator* anim = animator.Get())
                anim->SetTrigger("Down");
            co_return;
        }
        randomIndex = n > 0 ? Engine::Random::Range(0, n) : 0;
        ++volleyShots;
        // With an interval of 2 s and a shot of 0.5 s this waits 0.5 s and then holds for 1.5 s;
        // with an interval of 0.25 s it waits 0.25 s without a hold. The last shot has no hold
        // either, so Down follows at once.
        const float wait = std::min(interval, shootLength);
        co_await Engine::WaitForSeconds(wait);
        if (wait >= shootLength && volleyShots < bulletCount)
        {
            // The shot animation is 0.5 s long: held still for the rest of the interval.
            if (Engine::Animator* anim = animator.Get())
                anim->speed = 0.0f;
            co_await Engine::WaitForSeconds(interval - shootLength);
            if (Engine::Animator* anim = animator.Get())
                anim->speed = 1.0f;
        }
    }
}

// ---------------- _DuckCannon ----------------

void _DuckCannon::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("triggerMode", triggerMode);
    f.Field("bulletTemplate", bulletTemplate);
    f.Field("cannonPathArr", cannonPathArr);
    f.Field("normalDuckScore", normalDuckScore);
    f.Field("goldDuckScore", goldDuckScore);
    f.Field("normalDuckInterval", normalDuckInterval);
    f.Field("normalDuckNumPerWave", normalDuckNumPerWave);
    f.Field("goldDuckTriggerTime", goldDuckTriggerTime);
    f.Field("goldDuckNumPerWave", goldDuckNumPerWave);
    f.Field("Max_Duck_Num", Max_Duck_Num);
    f.Field("Initial_Duck_Num", Initial_Duck_Num);
}

void _DuckCannon::ResetGear()
{
    CorvidGearBase::ResetGear();
    // ResetGear may be called again, and the flag is not cleared here, so the timers are set up
    // once and do not pile up.
    if (!isServer() || triggerMode != RotateBehaviour::TriggerMode::Timer || isNormalDuckInvokeTriggered)
        return;
    isNormalDuckInvokeTriggered = true;
    StartRoutine("SpawnNormalDuckOnStart", SpawnNormalDuckOnStart());
    // The first regular wave comes one full interval after the reset; the ducks of
    // SpawnNormalDuckOnStart fill the time before it.
    InvokeRepeating("SpawnNormalDuck", normalDuckInterval, normalDuckInterval, [this] { SpawnNormalDuck(); });
    for (size_t i = 0; i < goldDuckTriggerTime.size(); ++i)
        Invoke("SpawnGoldDuck", goldDuckTriggerTime[i], [this] { SpawnGoldDuck(); });
}

bool _DuckCannon::MaySpawn() const
{
    const IDuckBots* ducks = IDuckBots::Current();
    // Asked again for each duck, since every spawn can bring the count up to the cap in the middle
    // of a wave.
    return ducks != nullptr && LevelIsGaming() && ducks->InstanceCount() < Max_Duck_Num;
}

Engine::Routine _DuckCannon::SpawnNormalDuckOnStart()
{
    _randomIndexList.clear();
    for (int32_t i = 0; i < Initial_Duck_Num; ++i)
    {
        // A refused try is used up and not made good later, so the loop ends after
        // Initial_Duck_Num tries at the latest.
        if (!MaySpawn())
            continue;
        co_await Engine::WaitForSeconds(0.1f);
        SpawnDuck(DuckType::Normal);
    }
}

void _DuckCannon::SpawnNormalDuck()
{
    // Only the kind of wave is queued; its ducks appear when the animation calls Shoot.
    duckEvent.push_back(DuckType::Normal);
    AnimationTrigger("Fire");
}

void _DuckCannon::SpawnGoldDuck()
{
    duckEvent.push_back(DuckType::Gold);
    AnimationTrigger("Fire");
}

void _DuckCannon::Shoot()
{
    if (!isServer())
        return;
    // The whole queue is emptied, so two waves queued before one shot both come out, in the order
    // they were queued. The used paths are forgotten between waves, giving each wave the full
    // choice.
    while (!duckEvent.empty())
    {
        const DuckType type = duckEvent.front();
        _randomIndexList.clear();
        const int32_t count = type == DuckType::Gold ? goldDuckNumPerWave : normalDuckNumPerWave;
        int32_t spawned = 0;
        for (int32_t i = 0; i < count; ++i)
            if (MaySpawn() && SpawnDuck(type) != nullptr)
                ++spawned;
        duckEvent.pop_front();
        Engine::Log::Info(std::string("DuckCannon: a ") + (type == DuckType::Gold ? "gold" : "normal") +
                          " wave of " + std::to_string(spawned) + " duck(s)");
    }
}

int32_t _DuckCannon::GetRandomIndex()
{
    const int32_t n = static_cast<int32_t>(cannonPathArr.size());
    if (n == 0)
        return -1;
    // Once every path has been used the choice starts over, so a wave larger than the number of
    // paths still gets an index and the draw below has at least one candidate.
    if (static_cast<int32_t>(_randomIndexList.size()) >= n)
        _randomIndexList.clear();
    // One draw among the paths this wave has not used yet.
    int32_t pick = Engine::Random::Range(0, n - static_cast<int32_t>(_randomIndexList.size()));
    for (int32_t index = 0; index < n; ++index)
    {
        if (std::find(_randomIndexList.begin(), _randomIndexList.end(), index) != _randomIndexList.end())
            continue;
        // pick counts down over the unused paths only. With 5 paths, 1 and 3 used and a draw of 2,
        // index 0 lowers it to 1, index 2 lowers it to 0, and index 4 is returned.
        if (pick-- == 0)
        {
            _randomIndexList.push_back(index);
            return index;
        }
    }
    return -1;
}

Engine::SceneObject* _DuckCannon::SpawnDuck(DuckType type)
{
    IDuckBots* ducks = IDuckBots::Current();
    const int32_t index = GetRandomIndex();
    if (ducks == nullptr || index < 0)
        return nullptr;
    SmoothPath* path = cannonPathArr[static_cast<size_t>(index)].Get();
    if (path == nullptr)
        return nullptr;
    randomIndex = index;
    // Normal and gold ducks share one template and the score is set on the duck service, so it is
    // set again before each duck is made.
    ducks->SetScore(type == DuckType::Gold ? goldDuckScore : normalDuckScore);
    Engine::SceneObject* duck =
        CorvidNetwork::Instantiate(kDuckTemplate, path->WaypointPosition(0), Quaternion::Identity());
    if (duck != nullptr)
        ducks->SetPath(*duck, *path);
    return duck;
}

// ---------------- CannonSwitch ----------------

void CannonSwitch::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("buttonMesh", buttonMesh);
    Engine::MaterialField(f, "highlightMaterial", highlightMaterial);
    f.Field("cannon", cannon);
    f.Field("bulletCount", bulletCount);
    f.Field("CDTime", CDTime);
    f.Field("distance", distance);
}

void CannonSwitch::SaveMaterial()
{
    // Has to run before the button is first pressed, or the highlight would be kept as the normal
    // material.
    if (Engine::MeshRenderer* mesh = buttonMesh.Get())
        savedMaterial = mesh->GetSharedMaterial();
}

void CannonSwitch::OnStartServer()
{
    _CorvidGearBase::OnStartServer();
    SaveMaterial();
}

void CannonSwitch::OnStartClient()
{
    _CorvidGearBase::OnStartClient();
    SaveMaterial();
}

int32_t CannonSwitch::CheckHeadCount()
{
    headCount = static_cast<int32_t>(characters.size());
    return headCount;
}

void CannonSwitch::CharacterEnter()
{
    if (!isServer())
        return;
    CheckHeadCount();
    CheckToTrigger();
}

void CannonSwitch::CheckToTrigger()
{
    // Stopping the earlier wait leaves at most one pending, so several characters stepping on
    // together do not fire several volleys.
    if (waitToTriggerCo)
        waitToTriggerCo.Stop();
    waitToTriggerCo = StartRoutine(WaitToTrigger());
}

Engine::Routine CannonSwitch::WaitToTrigger()
{
    while (!canTrigger)
        co_await Engine::NextFrame{};
    // Counted again after the wait, because everyone may have left during the cooldown; then the
    // routine ends and the next CharacterEnter starts a new one.
    if (CheckHeadCount() <= 0)
        co_return;
    canTrigger = false;
    HazardLog::Acted("CannonSwitch", *this, FrameWork::Format("fires a volley of {0}", bulletCount));
    if (_Cannon* target = cannon.Get())
        target->PlayShoot(bulletCount);
    SetButton(false);
    // The cooldown runs as a routine of its own, so CheckToTrigger can stop the waiting routine
    // without losing the moment when canTrigger comes back.
    StartRoutine("ResumeTrigger", ResumeTrigger());
    // A button still occupied after its cooldown fires again.
    CheckToTrigger();
}

Engine::Routine CannonSwitch::ResumeTrigger()
{
    co_await Engine::WaitForSeconds(CDTime);
    canTrigger = true;
    SetButton(true);
}

void CannonSwitch::SetButton(bool enable)
{
    ClientRpc("RpcSetButton", Args(enable));
}

void CannonSwitch::RpcSetButton(bool enable)
{
    DoSetButton(enable);
}

void CannonSwitch::DoSetButton(bool enable)
{
    Engine::MeshRenderer* mesh = buttonMesh.Get();
    if (mesh != nullptr)
    {
        Engine::Transform* t = mesh->GetTransform();
        // The move is relative, so presses and releases must alternate, press first. canTrigger
        // sees to that: SetButton(false) follows its clearing and SetButton(true) its return.
        t->SetPosition(t->Position() + Vector3::Up() * (enable ? distance : -distance));
        mesh->SetSharedMaterial(enable ? savedMaterial : highlightMaterial);
    }
    if (!enable)
        GameSoundPlayer::Play(SoundType::Button_Push, GetTransform()->Position());
}

// ---------------- the cannon animation's shot ----------------

namespace
{
// Links the animation side, which knows a cannon only as a Component, to the matching Shoot. The
// casts let a component of another type pass without effect.
class CannonShots final : public ICannonShots
{
public:
    bool LevelFlowRuns() const override { return IWalkerLevel::Current() != nullptr; }
    void Shoot(Engine::Component& cannon) override
    {
        if (auto* path = dynamic_cast<_Cannon*>(&cannon))
            path->Shoot();
    }
    void ShootDuck(Engine::Component& duckCannon) override
    {
        if (auto* duck = dynamic_cast<_DuckCannon*>(&duckCannon))
            duck->Shoot();
    }
};
} // namespace

void InstallCannonShots()
{
    // The object lives until the program ends, so the pointer handed out stays valid. An instance
    // that is already set is kept, which makes repeated calls harmless.
    static CannonShots shots;
    if (ICannonShots::Instance() == nullptr)
        ICannonShots::SetInstance(&shots);
}

} // namespace Wobbly
