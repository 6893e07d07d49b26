/*
 * Turns a bot's goal into two movement axes and a jump press that the walker polls. Start gathers
 * the character's parts and enters the wandering state; from then on OnFrame picks a goal by state
 * and SteerToward writes it into horizontal and vertical. While wandering, a coroutine runs beside
 * the frame step and can replace the goal with a retreat point or trigger a jump or attack. The
 * path methods share target and currentCheckPoint, which resetPath sets and the arrival checks
 * advance. Reachability questions are answered from mesh regions and fall back on the last answer.
 */
#include "bots/inputs/NpcCharacterInput.h"

#include "bots/AIConfigData.h"
#include "bots/BotServices.h"
#include "bots/inputs/NpcCompanions.h"
#include "bots/navigation/BotSchedule.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "player/character/PlayerBase.h"
#include "player/character/Player_AI.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/roster/PlayerManager.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

using Engine::Vector3;

NpcCharacterInput::NpcCharacterInput()
{
    // Reserving up front lets the usual refills reuse the same storage; a copied path of more than
    // 64 waypoints still makes the vector grow.
    path_waypoints.reserve(64);
    _cornerWaypoints.reserve(Engine::NavMeshPath::kMaxCorners);
}

NpcCharacterInput::~NpcCharacterInput() = default;

void NpcCharacterInput::Fields(Engine::FieldVisitor& f)
{
    // Runtime state such as the axes, the target and the timers is not offered to the visitor.
    CharacterKeyboardInput::Fields(f);
    f.Field("fishing", fishing);
    f.Field("debug", debug);
    f.Field("interval", interval);
    f.Field("tag", tag);
    f.Field("posOffset", posOffset);
}

// ---------------------------------------------------------------------------------------------
// Axes and keys the walker polls

// The steering vector is 10 times a unit direction so that it lies beyond the walker's run threshold.
// The walker clamps each axis to [-1, 1] before it normalises, which would bend every direction that is
// not along an axis toward a diagonal; the axes are therefore handed over scaled down together until the
// larger one is 1, which keeps the direction and still reaches the run threshold.
static float SteeringScale(float h, float v)
{
    // Axes (10, 5) give a scale of 0.1 and become (1, 0.5), whereas clamping each alone would give
    // (1, 1). Values already within 1 pass unchanged, which also keeps a zero vector away from the
    // division.
    const float larger = std::max(std::fabs(h), std::fabs(v));
    return larger > 1.0f ? 1.0f / larger : 1.0f;
}

float NpcCharacterInput::GetHorizontalMovementInput()
{
    // The hold flag outranks debug, so a held bot ignores the joystick too.
    if (stop)
        return 0.0f;
    if (debug)
        return CharacterKeyboardInput::GetHorizontalMovementInput();
    return horizontal * SteeringScale(horizontal, vertical);
}

float NpcCharacterInput::GetVerticalMovementInput()
{
    if (stop)
        return 0.0f;
    if (debug)
        return CharacterKeyboardInput::GetVerticalMovementInput();
    return vertical * SteeringScale(horizontal, vertical);
}

bool NpcCharacterInput::IsJumpKeyPressed()
{
    // Reading consumes the press, so one startJump yields one jump however often the walker polls.
    // Several startJump calls between two polls count as one.
    const bool pressed = isJump;
    isJump = false;
    return pressed;
}

// ---------------------------------------------------------------------------------------------
// Start and the per-frame step

void NpcCharacterInput::OnBegin()
{
    Start();
}

void NpcCharacterInput::Start()
{
    Engine::SceneObject* self = GetSceneObject();
    // Inputs that need a warning volume switch theirs on again.
    for (IWarningArea* warning : self->GetComponentsInChildren<IWarningArea>(true))
    {
        // The interface gives no access to the scene object, hence the cast to the component
        // behind it.
        if (auto* component = dynamic_cast<Engine::Component*>(warning))
            component->GetSceneObject()->SetActive(false);
    }
    _aiTriggerArea = self->GetComponentInChildren<IAiTriggerSensor>();
    // The raw interface pointer cannot tell when its component is destroyed. This reference to the
    // same object can, and WanderProbe tests it before calling the sensor.
    _aiTriggerAreaComponent = dynamic_cast<Engine::Component*>(_aiTriggerArea);
    awc = self->GetComponentInChildren<AdvancedWalkerController>();
    if (AdvancedWalkerController* walker = awc.Get())
        walker->EnableInput();
    playerBase = self->GetComponentInParent<PlayerBase>();
    if (PlayerBase* character = playerBase.Get())
        character->EnableControl(true);
    _body =
        playerBase ? playerBase->GetComponent<Engine::Rigidbody>() : self->GetComponent<Engine::Rigidbody>();
    if (!_navMeshPath)
        _navMeshPath = std::make_unique<Engine::NavMeshPath>();
    // Steering and position follow the character's transform when there is one, otherwise the
    // input's own, so a bare input object still works.
    modelTransform = playerBase ? playerBase->GetTransform() : GetTransform();
    // Clearing first keeps a repeated Start from listing colliders twice.
    _ownColliders.clear();
    Engine::SceneObject* root = playerBase ? playerBase->GetSceneObject() : self;
    for (Engine::Collider* collider : root->GetComponentsInChildren<Engine::Collider>(true))
        _ownColliders.push_back(collider);

    // The state has this value by default, but the call is still needed: SetNpcState is what
    // launches the wander routine.
    SetNpcState(NpcState::ContinuousRandomMove);
    currentCheckPoint = 0;
    // A path handed over before this point is kept and followed from its first waypoint, matching
    // the index reset above.
    if (_hasPath && !path_waypoints.empty())
        target = path_waypoints.front().position;
}

PlayerBase* NpcCharacterInput::Character() const
{
    return playerBase.Get();
}

AdvancedWalkerController* NpcCharacterInput::Walker() const
{
    return awc.Get();
}

Vector3 NpcCharacterInput::Position() const
{
    if (Engine::Transform* model = modelTransform.Get())
        return model->Position();
    return GetTransform()->Position();
}

// Projects the direction to the goal onto the model's right and forward vectors, so the axes are
// relative to where the model faces. A level goal straight to the right gives (10, 0); one halfway
// between right and forward gives about (7.07, 7.07), which the getters scale to (1, 1).
void NpcCharacterInput::SteerToward(Vector3 goal, bool revise)
{
    Engine::Transform* model = modelTransform.Get();
    if (model == nullptr)
        model = GetTransform();
    Vector3 direction = (goal - model->Position()).Normalized();
    // Added after normalising, so the correction is measured against a direction of length 1, not
    // in world distance: a sideways 1 already turns a forward course by 45 degrees.
    if (revise)
        direction = direction + reviseTarget;
    horizontal = kAxisScale * Vector3::Dot(model->Right(), direction);
    vertical = kAxisScale * Vector3::Dot(model->Forward(), direction);
}

void NpcCharacterInput::OnFrame()
{
    // A frame either adds time or steers, not both. With interval 0.01 and frames of 0.02 s, one
    // frame raises tick to 0.02 and the next steers and resets it, so steering happens every
    // second frame. Between steps the axes keep their values and the walker keeps moving.
    if (tick < interval)
    {
        tick += Engine::Time::DeltaTime();
        return;
    }
    tick = 0.0f;
    switch (_npcState)
    {
    case NpcState::Stop:
    case NpcState::SmallAreaContinuousRandomMove:
        horizontal = 0.0f;
        vertical = 0.0f;
        break;
    case NpcState::ContinuousRandomMove:
        if (Engine::Transform* followed = ContinuousTransform.Get())
            SteerToward(followed->Position(), false);
        // Runs after the followed transform and overwrites its axes, so a retreat point set by
        // WanderProbe wins until the next choice. The zero vector means no point is set. With
        // neither goal present the axes keep their last values.
        if (!(ContinuousTarget == Vector3::Zero()))
            SteerToward(ContinuousTarget, false);
        if (randomMoveTimer >= RandomMoveTimerLimit)
        {
            WanderChoice();
            randomMoveTimer = 0.0f;
        }
        else
        {
            // Only steering steps add to this timer, so 3 seconds here last longer in real time.
            // It starts at 2.9, which brings the first choice after about 0.1 s of steps.
            randomMoveTimer += Engine::Time::DeltaTime();
        }
        break;
    case NpcState::FindPath:
        if (_hasPath)
        {
            // Steering comes before the arrival check, so a waypoint advanced here takes effect on
            // the next step.
            SteerToward(target, true);
            CheckArrival();
        }
        break;
    case NpcState::Chase:
    {
        const IBotLevel* level = IBotLevel::Current();
        // Without the ball in the director's hands nothing is written, and the axes stay as they
        // were.
        if (level != nullptr && level->DirectorHasBall())
            SteerToward(target, true);
        break;
    }
    case NpcState::Goaltender:
        SteerToward(target, true);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Wandering

void NpcCharacterInput::ClearWanderGoal()
{
    ContinuousTransform = nullptr;
    stop = false;
    ContinuousTarget = Vector3::Zero();
}

void NpcCharacterInput::WanderChoice()
{
    // Clearing first means that the early returns below leave no goal behind, and that an earlier
    // hold ends here.
    ClearWanderGoal();
    const float r = Engine::Random::Value();
    if (r < 0.5f)
    {
        PlayerManager* roster = PlayerManager::Instance();
        if (roster == nullptr)
            return;
        const std::vector<PlayerBase*>& playing = roster->PlayingPlayerList();
        if (playing.empty())
            return;
        PlayerBase* chosen =
            playing[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(playing.size())))];
        if (chosen != nullptr)
            ContinuousTransform = chosen->GetTransform();
    }
    else if (r < 1.0f)
    {
        // The angle is taken from the world's forward, not from the bot's heading: 0 degrees gives
        // a point 10 units along world forward whichever way the bot faces.
        const float degrees = static_cast<float>(Engine::Random::Range(-60, 60));
        ContinuousTarget =
            Position() + Engine::Quaternion::Euler(0.0f, degrees, 0.0f) * (Vector3::Forward() * MaxDistance);
    }
    else
    {
        stop = true;
    }
}

void NpcCharacterInput::WanderProbe()
{
    Engine::Transform* model = modelTransform.Get();
    if (model == nullptr)
        model = GetTransform();
    const Vector3 position = model->Position();
    const Vector3 forward = model->Forward();
    // Only whether something was hit matters; the hit details are not read.
    Engine::RaycastHit hit;
    // The bot's own capsule, sensor and hit areas are no obstacle.
    if (Engine::Physics::SphereCast(position + model->Up(), 1.0f, forward, hit, 2.0f,
                                    Engine::Physics::kAllLayers, Engine::QueryTriggerInteraction::Collide,
                                    Engine::IgnoredColliders(_ownColliders.data(), _ownColliders.size())))
    {
        const float degrees = static_cast<float>(Engine::Random::Range(-20, 20));
        // The negative length puts the goal 40 units behind the bot, up to 20 degrees to either
        // side. At that distance the heading barely changes while the bot backs off.
        ContinuousTarget = position + Engine::Quaternion::Euler(0.0f, degrees, 0.0f) * (forward * -40.0f);
    }
    if (_aiTriggerArea != nullptr && _aiTriggerAreaComponent && _aiTriggerArea->HasAnyPlayer())
    {
        // One outcome of the dice jumps, the other attacks. The attack needs ground contact, so in
        // the air that outcome does nothing.
        if (!AIConfigData::GetDice(0.5f))
        {
            startJump();
        }
        else if (AdvancedWalkerController* walker = awc.Get(); walker != nullptr && walker->IsGrounded())
        {
            walker->AI_attack(true, 0.5f);
        }
    }
}

Engine::Routine NpcCharacterInput::WanderRoutine()
{
    // Inputs rebuilt together at a level start wake at spread moments of the period.
    float wait = BotSchedule::FirstWait(kWanderProbeInterval, BotSchedule::BotNumberOf(*this));
    while (true)
    {
        co_await Engine::WaitForSeconds(wait);
        wait = kWanderProbeInterval;
        // Tested after the wait, so leaving the wandering state ends the routine at its next
        // wake-up, before another probe can set a goal.
        if (_npcState != NpcState::ContinuousRandomMove)
            co_return;
        WanderProbe();
    }
}

// ---------------------------------------------------------------------------------------------
// State, strength and the hold flag

void NpcCharacterInput::SetNpcState(NpcState state)
{
    const NpcState old = _npcState;
    // The routine is launched while the old state is still stored; that works because it reads the
    // state only after its first wait. An inactive object gets the state without the routine.
    if (state == NpcState::ContinuousRandomMove && GetSceneObject()->ActiveInHierarchy())
        StartRoutine(WanderRoutine());
    if (state == NpcState::Stop)
    {
        if (AdvancedWalkerController* walker = awc.Get())
            walker->BlockAttack(true);
    }
    // This also drops a hold chosen while wandering, which would otherwise keep the axes at 0 in
    // the next state.
    if (old == NpcState::ContinuousRandomMove)
        ClearWanderGoal();
    if (old == NpcState::Stop)
    {
        if (AdvancedWalkerController* walker = awc.Get())
            walker->BlockAttack(false);
    }
    _npcState = state;
}

void NpcCharacterInput::SetAILevel(AILevel level)
{
    _aiLevel = level;
    const IBotLevel* current = IBotLevel::Current();
    // The asset is looked up only here, so without a current level it stays null until the
    // strength is set again.
    _aiConfig = current != nullptr ? current->AIConfig(level) : nullptr;
}

void NpcCharacterInput::SetIsAIStayGear(bool stay)
{
    // Volumes write the flag every physics step; the item slot only needs the changes.
    const bool changed = stay != _isAIStayGear;
    _isAIStayGear = stay;
    if (!changed)
        return;
    // Until Start has found the character, only the flag is stored and no item slot is touched.
    if (auto* bot = dynamic_cast<Player_AI*>(playerBase.Get()))
    {
        if (auto* slot = bot->GetComponent<PlayerItemBehaviour>())
            slot->AiUseItemWhenGet = !stay;
    }
}

float NpcCharacterInput::CheckDistance() const
{
    return AIConfigData::CheckDistance;
}

void NpcCharacterInput::SetCheckDistance(float distance)
{
    // The value is static in AIConfigData, so setting it through one input changes the reach of
    // every input that uses this default.
    AIConfigData::CheckDistance = distance;
}

// ---------------------------------------------------------------------------------------------
// Paths

void NpcCharacterInput::CheckArrival()
{
    if (!_hasPath || path_waypoints.empty())
        return;
    const Vector3 position = Position();
    const float reach = CheckDistance();
    // The last waypoint is never passed, which keeps the index valid. With waypoints at distances
    // 0, 1, 2, 3 and 4 and a reach of 2.5, the loop starts at 0 and stops at index 3.
    const int32_t last = static_cast<int32_t>(path_waypoints.size()) - 1;
    // Waypoints already within reach are passed in the same step.
    while (Vector3::Distance(position, target) <= reach && currentCheckPoint < last)
    {
        ++currentCheckPoint;
        target = path_waypoints[static_cast<size_t>(currentCheckPoint)].position;
        // A waypoint exactly on the bot ends this call; the next one passes it, as its distance is
        // 0.
        if (target == position)
            return;
    }
}

// Unlike CheckArrival, this reports the result and also counts the last waypoint: there it returns
// true without advancing, and does so on every call while the bot stays in reach.
bool NpcCharacterInput::CheckingArrival(bool ignoreYAxis)
{
    if (!_hasPath || path_waypoints.empty())
        return false;
    // Dropping the height from both points lets a waypoint above or below count. From (0, 0, 0) to
    // (1, 5, 0) the distance is 1 when flattened and about 5.1 otherwise, so a reach of 2 accepts
    // only the first.
    const auto flat = [ignoreYAxis](Vector3 v)
    {
        if (ignoreYAxis)
            v.y = 0.0f;
        return v;
    };
    const Vector3 position = flat(Position());
    const float reach = CheckDistance();
    const int32_t last = static_cast<int32_t>(path_waypoints.size()) - 1;
    bool reached = false;
    while (Vector3::Distance(position, flat(target)) <= reach)
    {
        reached = true;
        if (currentCheckPoint >= last)
            break;
        ++currentCheckPoint;
        target = path_waypoints[static_cast<size_t>(currentCheckPoint)].position;
        if (flat(target) == position)
            break;
    }
    return reached;
}

void NpcCharacterInput::resetPath(const std::vector<Waypoint>* path)
{
    if (path == nullptr)
        return;
    // Assigning a vector from its own range is not allowed, so passing the current path just
    // restarts it.
    if (path != &path_waypoints)
        path_waypoints.assign(path->begin(), path->end());
    _hasPath = true;
    currentCheckPoint = 0;
    target = path_waypoints.empty() ? Position() : path_waypoints.front().position;
    // Waypoints already at the bot, such as the first corner of a navigation path, are skipped at
    // once so that it does not steer back to them.
    CheckArrival();
}

void NpcCharacterInput::setCurrentCheckPoint(int32_t index)
{
    // An index outside the path leaves both the index and the target unchanged.
    if (!_hasPath || index < 0 || index >= static_cast<int32_t>(path_waypoints.size()))
        return;
    currentCheckPoint = index;
    target = path_waypoints[static_cast<size_t>(index)].position;
}

Vector3 NpcCharacterInput::GetCurrentTarget() const
{
    if (!_hasPath || path_waypoints.empty())
        return Position();
    return target;
}

bool NpcCharacterInput::ComputeNavPath(Vector3 position, float radiusOwn, float radiusTarget,
                                       bool usingOffset)
{
    // Created before any early return, because ResetTarget reads the corners even when this method
    // fails.
    if (!_navMeshPath)
        _navMeshPath = std::make_unique<Engine::NavMeshPath>();
    const Engine::NavMesh* mesh = Engine::NavMesh::Active();
    if (mesh == nullptr || !mesh->IsBuilt())
        return false;
    const Vector3 from = Position() + (usingOffset ? posOffset : Vector3::Zero());
    Engine::NavMeshHit own;
    Engine::NavMeshHit goal;
    if (!mesh->SamplePosition(from, own, radiusOwn) || !mesh->SamplePosition(position, goal, radiusTarget))
        return false;
    mesh->CalculatePath(own.position, goal.position, *_navMeshPath);
    // True means that both mesh points were found, not that the route is complete; the caller
    // reads the path's status for that.
    return true;
}

void NpcCharacterInput::ResetTarget(Vector3 position, bool usingOffset)
{
    // Without both mesh points the corners of the bot's previous route are used again.
    if (ComputeNavPath(position, kNavSearchRadius, kNavSearchRadius, usingOffset))
        _lastReachable = _navMeshPath->status == Engine::NavMeshPathStatus::PathComplete;
    // A partial route is followed as well; only _lastReachable records that its goal was not
    // reached.
    _cornerWaypoints.clear();
    for (const Vector3& corner : _navMeshPath->Corners())
        _cornerWaypoints.push_back(Waypoint{corner, 0.0f});
    resetPath(&_cornerWaypoints);
}

bool NpcCharacterInput::CanArrive(Vector3 position, float searchRadiusOwn, float searchRadiusTarget,
                                  bool usingOffset)
{
    return CanArriveFrom(OwnRegion(searchRadiusOwn, usingOffset), position, searchRadiusTarget);
}

int32_t NpcCharacterInput::OwnRegion(float searchRadiusOwn, bool usingOffset) const
{
    const Engine::NavMesh* mesh = Engine::NavMesh::Active();
    if (mesh == nullptr || !mesh->IsBuilt())
        return kNoMesh;
    return mesh->SampleRegion(Position() + (usingOffset ? posOffset : Vector3::Zero()), searchRadiusOwn);
}

Vector3 NpcCharacterInput::ReachableCompassPoint(std::span<const int32_t, 16> angles, float radius, float limit)
{
    const Engine::NavMesh* mesh = Engine::NavMesh::Active();
    if (mesh == nullptr || !mesh->IsBuilt())
        return Vector3::Zero();
    if (!_navMeshPath)
        _navMeshPath = std::make_unique<Engine::NavMeshPath>();
    const Vector3 from = Position();
    const int32_t start = Engine::Random::Range(0, 8);
    for (int32_t i = 0; i < 8; ++i)
    {
        // The start is at most 7 and i at most 7, so the highest index is 14, within the 16
        // entries.
        const float degrees = static_cast<float>(angles[static_cast<size_t>(start + i)]);
        const Vector3 candidate = from + Engine::Quaternion::Euler(0.0f, degrees, 0.0f) * (Vector3::Forward() * radius);
        // Measured from the world's origin, not from the bot. At 20 units out with radius 10 and
        // limit 25, the heading straight outward ends at 30 and is skipped, while straight inward
        // ends at 10 and passes.
        if (candidate.Magnitude() > limit)
            continue;
        Engine::NavMeshHit own;
        Engine::NavMeshHit goal;
        if (!mesh->SamplePosition(from, own, kNavSearchRadius) ||
            !mesh->SamplePosition(candidate, goal, kNavSearchRadius))
            continue;
        // The path object serves only as a test here; the route being followed lives in
        // path_waypoints and is not disturbed.
        if (!mesh->CalculatePath(own.position, goal.position, *_navMeshPath))
            continue;
        return candidate;
    }
    return Vector3::Zero();
}

bool NpcCharacterInput::CanArriveFrom(int32_t ownRegion, Vector3 position, float searchRadiusTarget)
{
    const Engine::NavMesh* mesh = Engine::NavMesh::Active();
    // Region 0 means no mesh point near the bot. These cases repeat the last answer, which is
    // false until something sets it.
    if (ownRegion == 0 || ownRegion == kNoMesh || mesh == nullptr || !mesh->IsBuilt())
        return _lastReachable;
    const int32_t goal = mesh->SampleRegion(position, searchRadiusTarget);
    if (goal == 0)
        return _lastReachable;
    // Points are mutually reachable when their regions match: 3 and 3 give true, 3 and 5 give
    // false. The result is stored for later calls that find no mesh point.
    _lastReachable = ownRegion == goal;
    return _lastReachable;
}

bool NpcCharacterInput::IsFalling() const
{
    const Engine::Rigidbody* body = _body.Get();
    // Velocities of 0 and -4 give true and -6 gives false; without a rigid body the answer is
    // false.
    return body != nullptr && body->Velocity().y > kFallingSpeed;
}

} // namespace Wobbly
