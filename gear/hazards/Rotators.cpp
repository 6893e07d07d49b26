/*
 * Turns level gear and moves the characters that touch it. The gears built on RotatorGear give a
 * looping RotateBehaviour one step; when it ends, the server sends the root's rotation, and a
 * receiver snaps to it before its own mover goes on. The ring chains tweens instead, and the cross
 * copies a yaw frame by frame. Riders are handled in the enter, stay and exit hooks, which look up
 * a walker and push it, add movement or reparent it. The mover must be filled in and listened to
 * before Init, and a plate's canTrigger, switched by mover events, decides whether it carries.
 */
#include "gear/hazards/Rotators.h"

#include "player/character/Player_AI.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "gear/hazards/HazardLog.h"
#include "gear/hazards/PlatformRiders.h"
#include "net/objects/facade/RpcArgument.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Wobbly
{

using Engine::Quaternion;
using Engine::Vector3;

namespace
{
constexpr float kPi = 3.1415927f;

// The call takes a list of arguments, so the one quaternion is wrapped in a list of length one.
Corvid::Network::Value RotationArgument(const Quaternion& q)
{
    return Corvid::Network::Value(Corvid::Network::ObjectArray{
        {Corvid::Network::Value(Corvid::Network::CorvidQuaternion{q.x, q.y, q.z, q.w})}});
}

Vector3 Horizontal(Vector3 v)
{
    return {v.x, 0.0f, v.z};
}
} // namespace

// A character without a Player_AI is left alone, so callers may pass humans and bots alike.
void LockBotWandering(Engine::SceneObject& character, bool locked)
{
    if (Player_AI* bot = character.GetComponent<Player_AI>())
        bot->SetRandomMoveLocker(locked);
}

// ---------------------------------------------------------------------------------------------
// RotatorGear

void RotatorGear::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("angle", angle);
    f.Field("reverse", reverse);
    f.Field("interval", interval);
    f.Field("startDelay", startDelay);
    f.Field("childGears", childGears);
    f.Field("duration", duration);
    f.Field("ease", ease);
}

// A turn about y in degrees: angle 90 gives (0, 90, 0), and with reverse (0, -90, 0).
Vector3 RotatorGear::StepOffset() const
{
    return {0.0f, reverse ? -angle : angle, 0.0f};
}

// Fills in the mover on the physics root and starts it. It may run twice on one gear, as it does
// for a plate on a host, so the list is replaced and not appended to, and the subscriptions are
// guarded by flags.
bool RotatorGear::initBehaviour(bool isOnServer)
{
    Engine::SceneObject* root = GetPY_root();
    RotateBehaviour* mover = root != nullptr ? root->GetComponent<RotateBehaviour>() : nullptr;
    rotateBehaviour = mover;
    if (mover == nullptr)
        return false;
    // With a single waypoint in the list, looping means that the same relative step is taken again
    // and again.
    mover->isLoop = true;
    // The delay, the step offset, the options and the listeners come from virtual methods, so a
    // subclass changes its mover without repeating this set-up.
    mover->startDelay = MoverStartDelay();
    Configure(*mover);
    TransformStruct step;
    step.targetV3 = StepOffset();
    step.ease = ease;
    step.stayTime = interval;
    step.moveDuration = duration;
    mover->wayPointList.assign(1, step);
    mover->SetIsServer(isOnServer);
    // Without the flag a second server set-up would add another listener, and the clients would
    // get two calls for one finished step. The returned id is kept because OnDestroyed needs it to
    // unsubscribe.
    if (isOnServer && !serverSubscribed)
    {
        endSubscription = mover->onEndRotate.Add([this](int32_t index) { SyncStatus(index); });
        serverSubscribed = true;
    }
    // Listeners are added before Init, so that they are in place for whatever the mover raises
    // from then on.
    Subscribe(*mover);
    mover->Init();
    return true;
}

void RotatorGear::InitGearServer()
{
    // Read before the mover is started, because ResetGear gives this rotation back to the root at
    // a game start.
    originRotation = GetTransform()->Rotation();
    initBehaviour(true);
}

void RotatorGear::InitGearClient()
{
    // On a host InitGearServer has already read the origin and started the mover as the server's.
    // Doing it again here would turn that mover into a client's.
    if (!isServer())
    {
        originRotation = GetTransform()->Rotation();
        initBehaviour(false);
    }
    if (PR_root && PY_root)
        PR_root->GetTransform()->SetParent(PY_root->GetTransform(), true);
}

// The index is not needed, since the list holds one step. SyncCallName picks the receiving method,
// as ScrollWheel takes the call under another name.
void RotatorGear::SyncStatus(int32_t)
{
    if (Engine::SceneObject* root = GetPY_root())
        ClientRpc(SyncCallName(), RotationArgument(root->GetTransform()->Rotation()));
}

// Runs where a rotation arrives. The snap comes before MoveToNext, so that the next step starts
// from the server's angle and small differences between peers don't add up over many steps.
void RotatorGear::ApplyRotation(Quaternion rotation)
{
    // A refused rotation returns before MoveToNext as well: the root stays where it is and this
    // call starts no step. The counter lets a caller see how many were dropped.
    if (!PlatformRiders::IsUsableRotation(rotation))
    {
        ++refusedRotations;
        Engine::Log::Warning("Ignored an unusable rotation for " + GetSceneObject()->GetName());
        return;
    }
    if (Engine::SceneObject* root = GetPY_root())
        root->GetTransform()->SetRotation(rotation.Normalized());
    if (RotateBehaviour* mover = rotateBehaviour.Get())
        mover->MoveToNext();
}

// Puts the root back at its origin and only then restarts the mover, so that the first step of the
// new game is measured from the origin. An arm that stands at 90 degrees is back at 0 after this
// call.
void RotatorGear::ResetGear()
{
    _CorvidGearBase::ResetGear();
    Engine::SceneObject* root = GetPY_root();
    if (root != nullptr && PlatformRiders::IsUsableRotation(originRotation))
        root->GetTransform()->SetRotation(originRotation.Normalized());
    if (RotateBehaviour* mover = rotateBehaviour.Get())
        mover->Init();
}

void RotatorGear::OnDestroyed()
{
    // The listener captures this gear, so it has to leave the mover before the gear is gone; the
    // mover sits on another object and may outlive it.
    if (serverSubscribed)
    {
        if (RotateBehaviour* mover = rotateBehaviour.Get())
            mover->onEndRotate.Remove(endSubscription);
        serverSubscribed = false;
    }
    _CorvidGearBase::OnDestroyed();
}

// ---------------------------------------------------------------------------------------------
// RotationPointer

void RotationPointer::Fields(Engine::FieldVisitor& f)
{
    RotatorGear::Fields(f);
    f.Field("ForcePower", ForcePower);
    f.Field("useBetterPhysic", useBetterPhysic);
}

// The server's own mover already turns the root, so the call is ignored there; taking it would
// start an extra step.
void RotationPointer::RpcSyncStatus(Quaternion rotation)
{
    if (isServer())
        return;
    ApplyRotation(rotation);
}

void RotationPointer::SelfEnter(Engine::SceneObject& characterObject)
{
    if (GetCharacter(characterObject) != nullptr)
        HazardLog::ActedOnce(told, "RotationPointer", *this, "swept", characterObject);
}

// Throws the character away from the arm. The contact normals are summed and normalised, scaled to
// -0.8, and turned 40 degrees about the vertical, one way or the other by reverse. A normal of (1,
// 0, 0) without reverse gives about (-0.61, 1, -0.51).
void RotationPointer::SelfStay(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = GetCharacter(characterObject);
    if (walker == nullptr)
        return;
    Vector3 sum;
    // A touch that came through a trigger has no collision to read. The sum then stays zero, and
    // the character is thrown straight up with (0, 1, 0).
    if (PlayerInfo* record = FindRecord(characterObject); record != nullptr && record->collision)
    {
        for (int i = 0; i < record->collision->contactCount; ++i)
            sum += record->collision->contacts[static_cast<size_t>(i)].normal;
    }
    Vector3 push =
        Quaternion::AngleAxis(reverse ? 40.0f : -40.0f, Vector3::Up()) * (sum.Normalized() * -0.8f);
    // Set after the scaling, so the lift is 1 however the contact normals are tilted.
    push.y = 1.0f;
    // The zero vector adds no push here; the throw itself is the velocity change on the next line.
    walker->OutOfControl(Vector3::Zero(), Engine::ForceMode::VelocityChange);
    walker->addVelocityChangeIgnoreMass(push);
}

// ---------------------------------------------------------------------------------------------
// ScrollWheel

void ScrollWheel::Fields(Engine::FieldVisitor& f)
{
    RotatorGear::Fields(f);
    f.Field("readyRoll", readyRoll);
    f.Field("rotateAxi", rotateAxi);
}

// A wheel that isn't ready gets an endless delay, so its mover is set up and started but never
// reaches its first step. ResetGear puts the real delay in at the game start.
float ScrollWheel::MoverStartDelay() const
{
    return readyRoll ? startDelay : std::numeric_limits<float>::infinity();
}

// Z rolls the root about z. The other setting, X, which is the default, steps the root's yaw.
Vector3 ScrollWheel::StepOffset() const
{
    const float signedAngle = reverse ? -angle : angle;
    return rotateAxi == _rotateAxi::Z ? Vector3{0.0f, 0.0f, signedAngle} : Vector3{0.0f, signedAngle, 0.0f};
}

void ScrollWheel::ResetGear()
{
    // This must come before the base call, because that call runs Init, which has to find the
    // finite delay. For a wheel that was ready from the start the value doesn't change.
    if (RotateBehaviour* mover = rotateBehaviour.Get())
        mover->startDelay = startDelay;
    RotatorGear::ResetGear();
}

void ScrollWheel::RpcSyncRotation(Quaternion rotation)
{
    if (isServer())
        return;
    ApplyRotation(rotation);
}

void ScrollWheel::SelfEnter(Engine::SceneObject& characterObject)
{
    if (GetCharacter(characterObject) != nullptr)
        HazardLog::ActedOnce(told, "ScrollWheel", *this, "rolls", characterObject);
}

// Moves a character standing on the wheel by the difference between its offset from the centre and
// the same offset turned by theta, then damps its horizontal speed. A zero duration is refused
// because theta divides by it.
void ScrollWheel::SelfStay(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = GetCharacter(characterObject);
    if (walker == nullptr || duration == 0.0f)
        return;
    // The level tuning was made with this angle, used as radians as it comes out.
    const float theta = angle / duration / 360.0f / kPi * 0.5f;
    // For 90 degrees in 1 second theta is 90 / 360 / pi * 0.5, about 0.0398, so c is about 0.9992
    // and s about 0.0398.
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const Vector3 d = walker->GetTransform()->Position() - GetTransform()->Position();
    Vector3 movement;
    if (rotateAxi == _rotateAxi::Z)
    {
        // With that theta, a character one unit above the centre, d = (0, 1, 0), is moved by about
        // (-0.0398, 0.0008, 0).
        movement = {d.x - (d.x * c + d.y * s), d.y - (d.y * c - d.x * s), 0.0f};
    }
    else if (rotateAxi == _rotateAxi::X)
    {
        const float fy = d.y * c + d.z * s;
        const float gz = d.z * c - d.y * s;
        // The sign of the z part of the wheel's quaternion picks the direction. For d = (0, 1, 0)
        // and the theta above, the result is about (0, -0.0008, -0.0398) when it is positive and
        // the opposite otherwise.
        movement = GetTransform()->Rotation().z > 0.0f ? Vector3{0.0f, fy - d.y, gz - d.z}
                                                       : Vector3{0.0f, d.y - fy, d.z - gz};
    }
    else
    {
        // A value outside the two settings leaves the character alone, its velocity included.
        return;
    }
    walker->addMovement(movement);
    const Vector3 v = walker->GetVelocity();
    // The vertical speed is kept, so falling and jumping aren't damped. This repeats with every
    // stay call, so even a factor near 1 wears the horizontal speed down.
    walker->SetVelocity({c * v.x, v.y, c * v.z});
}

// ---------------------------------------------------------------------------------------------
// SpinningWheelArea

void SpinningWheelArea::Fields(Engine::FieldVisitor& f)
{
    RotatorGear::Fields(f);
    f.Field("Plate", Plate);
    f.Field("useXForFlip", useXForFlip);
    f.Field("radiusTransform", radiusTransform);
    f.Field("rotateRadius", rotateRadius);
    f.Field("canTrigger", canTrigger);
}

// Lets the mover's events switch carrying on at the start of a step and off at its end. A host
// comes here twice, from the server and the client set-up, and the flag keeps the second pass from
// adding the listeners again.
void SpinningWheelArea::Subscribe(RotateBehaviour& mover)
{
    if (plateSubscribed)
        return;
    plateSubscribed = true;
    mover.onStartRotate.Add([this](int32_t index) { EnableTrigger(index); });
    // Without a pause there is no end listener, so a plate that turns without a break doesn't lose
    // its riders between two steps.
    if (DisableBetweenSteps())
        mover.onEndRotate.Add([this](int32_t index) { DisableTrigger(index); });
}

// Measured on the horizontal plane, so the height of the rim mark doesn't matter. Without a mark
// the level's own value stays.
void SpinningWheelArea::ComputeRadius()
{
    if (Engine::SceneObject* rim = radiusTransform.Get())
        rotateRadius = Horizontal(rim->GetTransform()->Position() - GetTransform()->Position()).Magnitude();
}

void SpinningWheelArea::InitGearServer()
{
    RotatorGear::InitGearServer();
    ComputeRadius();
}

// Replaces the base version instead of calling it, because here the mover is set up again even on
// a host.
void SpinningWheelArea::InitGearClient()
{
    if (!isServer())
        originRotation = GetTransform()->Rotation();
    // Mirrors the plate for a reversed turn. The flag makes it happen once, since a second sign
    // change would undo the first.
    if (reverse && !flipped)
    {
        if (Engine::SceneObject* plate = Plate.Get())
        {
            Vector3 scale = plate->GetTransform()->LocalScale();
            (useXForFlip ? scale.x : scale.z) *= -1.0f;
            plate->GetTransform()->SetLocalScale(scale);
        }
        flipped = true;
    }
    if (PY_root)
    {
        Engine::Transform* root = PY_root->GetTransform();
        if (PR_root)
            PR_root->GetTransform()->SetParent(root, true);
        for (const auto& child : childGears)
        {
            if (child)
                child->GetTransform()->SetParent(root, true);
        }
    }
    // A host's mover waits too: its own call, run locally, starts each next step.
    initBehaviour(false);
    ComputeRadius();
}

// Takes the rider's horizontal offset, turns its direction by a quarter to get the tangent, and
// scales it by distance and turning speed. It uses the mean speed of the step and takes no account
// of the ease. With 90 degrees in 1 second omega is about 1.571, so an offset of (2, 0, 0) gives
// about (0, 0, -3.14).
Vector3 SpinningWheelArea::CarryVelocity(Vector3 riderPosition) const
{
    if (duration == 0.0f)
        return Vector3::Zero();
    const Vector3 r = Horizontal(riderPosition - GetTransform()->Position());
    const float distance = r.Magnitude();
    // The centre has no direction to divide out, and a point there doesn't move anyway.
    if (distance == 0.0f)
        return Vector3::Zero();
    const Vector3 tangent = Quaternion::AngleAxis(reverse ? -90.0f : 90.0f, Vector3::Up()) * (r / distance);
    const float omega = angle / duration / 180.0f * kPi;
    // |r| / R x R is |r| for any radius, 0 included.
    return Horizontal(tangent * (distance * omega));
}

// The lock is taken only while the plate carries; an entry during a pause neither locks nor logs.
void SpinningWheelArea::SelfEnter(Engine::SceneObject& characterObject)
{
    if (canTrigger && GetCharacter(characterObject) != nullptr)
    {
        LockBotWandering(characterObject, true);
        HazardLog::ActedOnce(told, LogType(), *this, "carries", characterObject);
    }
}

void SpinningWheelArea::SelfStay(Engine::SceneObject& characterObject)
{
    if (!canTrigger)
        return;
    AdvancedWalkerController* walker = GetCharacter(characterObject);
    if (walker == nullptr)
        return;
    // CarryVelocity is per second, while addMovement takes a displacement, hence the step length.
    const Vector3 carry = CarryVelocity(walker->GetTransform()->Position()) * PlatformRiders::StepLength();
    if (carry.SqrMagnitude() > 0.0f)
        walker->addMovement(carry);
}

// A rider leaving a turning plate keeps the plate's speed, so here the velocity is added per
// second and not per step. A walker that is out of control doesn't get it, nor does one on a plate
// without a rim mark. During a pause nothing happens, and the bot's lock stays as it is.
void SpinningWheelArea::SelfExit(Engine::SceneObject& characterObject)
{
    if (!canTrigger)
        return;
    AdvancedWalkerController* walker = GetCharacter(characterObject);
    if (walker == nullptr)
        return;
    if (radiusTransform && !walker->isPlayerOutOfControl)
        walker->SetVelocity(walker->GetVelocity() + CarryVelocity(walker->GetTransform()->Position()));
    LockBotWandering(characterObject, false);
}

void SpinningWheelArea::OtherEnter(Engine::SceneObject& object)
{
    Engine::SceneObject* root = GetPY_root();
    PlatformRiders::AddPeel(bananaPeels, object, root != nullptr ? root->GetTransform() : nullptr);
}

void SpinningWheelArea::OtherExit(Engine::SceneObject& object)
{
    PlatformRiders::RemovePeel(bananaPeels, object);
}

// Has no server check, unlike the arm and the wheel: a host's mover was set up as a client's and
// needs this call to go on to its next step.
void SpinningWheelArea::RpcSyncStatus(Quaternion rotation)
{
    ApplyRotation(rotation);
}

void SpinningWheelAreaForMutipleTrigger::Fields(Engine::FieldVisitor& f)
{
    SpinningWheelArea::Fields(f);
    Engine::MaterialField(f, "positive", positive);
    Engine::MaterialField(f, "negative", negative);
}

void SpinningWheelAreaForMutipleTrigger::SelfEnter(Engine::SceneObject& characterObject)
{
    SpinningWheelArea::SelfEnter(characterObject);
    // The base method stops early during a pause, but this part still runs, so the root's rotation
    // is noted for a rider who enters then too.
    if (PlayerInfo* record = FindRecord(characterObject); record != nullptr && PY_root)
        record->preGearQuaternion = PY_root->GetTransform()->Rotation();
}

void SpinningWheelAreaForMutipleTrigger::TriggerStay(Engine::Collider& collider)
{
    // A character already standing here when the plate lost its record is carried again.
    Engine::SceneObject* object = collider.GetSceneObject();
    // The record has to exist before the base call below, which handles the stay. An existing
    // record is left alone, and an object that is no character gets none.
    if (object != nullptr && FindRecord(*object) == nullptr)
    {
        if (AdvancedWalkerController* walker = GetCharacter(*object))
        {
            PlayerInfo record;
            record.character = object;
            record.awc = walker;
            characters.emplace(object->GetInstanceId(), std::move(record));
        }
    }
    SpinningWheelArea::TriggerStay(collider);
}

// ---------------------------------------------------------------------------------------------
// SpinningWheelRing

void SpinningWheelRing::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("angle", angle);
    f.Field("interval", interval);
    f.Field("startDelay", startDelay);
    f.Field("childGears", childGears);
    f.Field("duration", duration);
    f.Field("ease", ease);
    f.Field("Plate", Plate);
    Engine::MaterialField(f, "positive", positive);
    Engine::MaterialField(f, "negative", negative);
    f.Field("isFirstime", isFirstime);
    f.Field("rotatedAngle", rotatedAngle);
}

// Centres the child plates on the ring and starts a separate chain of turns for each, then one for
// the ring's own root.
void SpinningWheelRing::InitGearServer()
{
    for (const auto& child : childGears)
    {
        if (!child)
            continue;
        child->GetTransform()->SetPosition(GetTransform()->Position());
        Move(child.Get());
    }
    if (PY_root)
        Move(PY_root.Get());
}

// Turns the target by one step and, on completion, calls itself for the next. The end is taken
// from the current local angles, so with angle 90 a plate at 0 goes to 90, then to 180.
void SpinningWheelRing::Move(Engine::SceneObject* target)
{
    if (target == nullptr)
        return;
    Engine::Transform* transform = target->GetTransform();
    const float delay = isFirstime ? startDelay : interval;
    isFirstime = false;
    const Vector3 end = transform->LocalEulerAngles() + Vector3{0.0f, angle, 0.0f};
    // The callback holds a Ref and not the raw pointer, so the chain ends quietly if the target is
    // destroyed while its tween runs.
    const Engine::Ref<Engine::SceneObject> handle(target);
    Engine::Tween tween = Engine::Tweens::LocalRotate(transform, end, duration);
    tween.SetEase(ease).SetDelay(delay).OnComplete(
        [this, handle]
        {
            if (handle)
                Move(handle.Get());
        });
    // One running tween per target: the finished one is replaced.
    const size_t slot =
        static_cast<size_t>(std::find(childGears.begin(), childGears.end(), handle) - childGears.begin());
    // A target that isn't a child gear gets the index one past the children, which is the root's
    // place. With three children they use 0 to 2, the root uses 3, and the list holds four.
    if (tweens.size() < childGears.size() + 1)
        tweens.resize(childGears.size() + 1);
    tweens[std::min(slot, childGears.size())] = tween;
}

// The callbacks capture this ring, so the tweens are killed before it goes; a later completion
// would call Move on a destroyed object.
void SpinningWheelRing::OnDestroyed()
{
    for (Engine::Tween& tween : tweens)
        tween.Kill();
    tweens.clear();
    CorvidGearBase::OnDestroyed();
}

void SpinningWheelRing::InitGearClient()
{
    if (Engine::SceneObject* plate = Plate.Get())
    {
        // The material shows the direction of the turn; an angle of zero takes the negative one.
        if (auto* renderer = plate->GetComponent<Engine::Renderer>())
            renderer->SetSharedMaterial(angle > 0.0f ? positive : negative);
    }
    if (PR_root && PY_root)
        PR_root->GetTransform()->SetParent(PY_root->GetTransform(), true);
}

void SpinningWheelRing::SelfEnter(Engine::SceneObject& characterObject)
{
    // This is the starting point for AddMovementToChar, which measures the root's turn from here.
    if (PlayerInfo* record = FindRecord(characterObject); record != nullptr && PY_root)
        record->preGearQuaternion = PY_root->GetTransform()->Rotation();
    LockBotWandering(characterObject, true);
    HazardLog::ActedOnce(told, "SpinningWheelRing", *this, "carries", characterObject);
}

void SpinningWheelRing::SelfExit(Engine::SceneObject& characterObject)
{
    LockBotWandering(characterObject, false);
}

// Carries a rider by the angle the root has turned since the last call. The rider's offset from
// the centre is turned by that angle and the difference is added as movement, with the vertical
// part left at zero.
void SpinningWheelRing::AddMovementToChar(PlayerInfo& record, float)
{
    AdvancedWalkerController* walker = record.awc.Get();
    if (walker == nullptr || !PY_root)
        return;
    const Quaternion now = PY_root->GetTransform()->Rotation();
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    const float dot = std::fabs(Quaternion::Dot(now, record.preGearQuaternion));
    // The dot is the cosine of half the angle: a turn of 3 degrees gives about 0.99966 and comes
    // back as 3. Turns below roughly 0.16 degrees count as none.
    float a = dot > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(std::min(dot, 1.0f)) * 57.29578f;
    // The arc cosine has no direction, so the level's values supply the sign. The check on
    // duration keeps it from dividing by zero.
    if (duration != 0.0f && rotatedAngle / duration > 0.0f)
        a = -a;
    const Vector3 d = walker->GetTransform()->Position() - GetTransform()->Position();
    const float radians = a / 57.29578f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // With a = 90 an offset of (1, 0, 0) becomes (0, 0, -1), so the movement is (-1, 0, -1).
    walker->addMovement({c * d.x + s * d.z - d.x, 0.0f, c * d.z - s * d.x - d.z});
    // The rider turns by the same angle, which keeps it facing the same way relative to the plate.
    walker->setRotation(walker->GetTransform()->Rotation() * Quaternion::AngleAxis(a, Vector3::Up()));
    // Stored last, so that the next call measures only what has turned since this one.
    record.preGearQuaternion = now;
}

// ---------------------------------------------------------------------------------------------
// _SpinningCrossManual

void _SpinningCrossManual::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("rigid", rigid);
}

// Takes the body from the root and starts the recording of its angles in OnFrame, which is what
// the other peers follow.
void _SpinningCrossManual::InitGearServer()
{
    if (Engine::SceneObject* root = GetPY_root())
        rigid = root->GetComponent<Engine::Rigidbody>();
    recording = true;
}

void _SpinningCrossManual::InitGearClient()
{
    if (PR_root && PY_root)
        PR_root->GetTransform()->SetParent(PY_root->GetTransform(), true);
    // A host keeps the server's body and hinge: the cross is simulated there.
    if (isServer())
        return;
    Engine::Rigidbody* body = rigid.Get();
    if (body == nullptr)
        return;
    body->SetConstraints(static_cast<Engine::RigidbodyConstraints>(94));
    if (Engine::SceneObject* root = GetPY_root())
    {
        // The hinge goes before the body it is attached to. From here on OnFrame turns the root,
        // and physics must not turn it as well.
        if (auto* hinge = root->GetComponent<Engine::HingeJoint>())
            Engine::Object::Destroy(hinge);
        mirroring = true;
        if (auto* own = root->GetComponent<Engine::Rigidbody>())
            Engine::Object::Destroy(own);
    }
}

// The server's half writes the root's angles into rotateAngle, and a mirroring peer's half turns
// its root towards them.
void _SpinningCrossManual::OnFrame()
{
    Engine::SceneObject* root = GetPY_root();
    if (root == nullptr)
        return;
    Engine::Transform* transform = root->GetTransform();
    if (recording)
    {
        rotateAngle = transform->EulerAngles();
        // Pushed round by the characters: one line per quarter turn.
        if (haveYaw)
            turned += std::fabs(Engine::Mathf::DeltaAngle(lastYaw, rotateAngle.y));
        lastYaw = rotateAngle.y;
        haveYaw = true;
        if (turned >= 90.0f)
        {
            // The remainder is kept for the next quarter: at 95 one line is written and 5 stays.
            turned -= 90.0f;
            HazardLog::Acted("_SpinningCrossManual", *this, "turned a quarter");
        }
    }
    if (mirroring)
    {
        // Only the yaw is followed, so a tilt in the received angles is cleared.
        rotateAngle.x = 0.0f;
        rotateAngle.z = 0.0f;
        if (PlatformRiders::IsFinite(rotateAngle))
            transform->SetEulerAngles(
                Vector3::Slerp(transform->EulerAngles(), rotateAngle, Engine::Time::DeltaTime()));
    }
}

// ---------------------------------------------------------------------------------------------
// _SpinningWheelArea

void _SpinningWheelArea::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("childs", childs);
}

void _SpinningWheelArea::ShowChildren(bool show)
{
    for (const auto& child : childs)
    {
        if (child)
            child->SetActive(show);
    }
}

// The children stay hidden until the server or client set-up shows them again.
void _SpinningWheelArea::OnStartInit()
{
    _CorvidGearBase::OnStartInit();
    ShowChildren(false);
}

void _SpinningWheelArea::InitGearServer()
{
    ShowChildren(true);
}

void _SpinningWheelArea::InitGearClient()
{
    if (PR_root && PY_root)
        PR_root->GetTransform()->SetParent(PY_root->GetTransform(), true);
    ShowChildren(true);
}

// As a child of the root the rider is carried by the transform hierarchy, so no movement has to be
// added per step.
void _SpinningWheelArea::SelfEnter(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = GetCharacter(characterObject);
    if (walker == nullptr || !PY_root)
        return;
    walker->GetTransform()->SetParent(PY_root->GetTransform(), true);
    if (PlayerInfo* record = FindRecord(characterObject))
        record->preGearQuaternion = PY_root->GetTransform()->Rotation();
    LockBotWandering(characterObject, true);
    HazardLog::ActedOnce(told, "_SpinningWheelArea", *this, "carries", characterObject);
}

void _SpinningWheelArea::SelfExit(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = GetCharacter(characterObject);
    if (walker == nullptr)
        return;
    // The rider is released only while it still hangs on this root. If something else has taken it
    // as a child since, that parent is kept.
    if (PY_root && walker->GetTransform()->GetParent() == PY_root->GetTransform())
        PlatformRiders::Release(*walker->GetSceneObject());
    LockBotWandering(characterObject, false);
}

} // namespace Wobbly
