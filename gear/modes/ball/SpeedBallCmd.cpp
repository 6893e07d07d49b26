/*
 * Moves the ball in fixed command steps that can be rewound and replayed. The controller hands the
 * scheduler's calls to the SpeedBallCmd on its object: ExecuteStep sets or advances the clock and
 * gives pending pushes to the body, and CollectResult records the outcome in a SpeedBallResult.
 * The clock decides whether the body is kinematic and posed by the clip, or dynamic and in play. A
 * contact leaves its kick as a pending velocity change, so a replay from a recorded result meets
 * the same kick. Init has to run before the clock is used, because it works out the emission's
 * length.
 */
#include "gear/modes/ball/SpeedBallCmd.h"

#include "engine/animation/ClipAnimation.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/audio/GameSoundPlayer.h"
#include "net/objects/commands/CommandScheduler.h"
#include "net/objects/sync/ArraySerializeExt.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"

#include <cmath>

namespace Wobbly
{
namespace
{
using Corvid::Network::ObjectArray;
using Corvid::Network::RigidBodyResult;
using Corvid::Network::Value;
using Engine::RigidbodyConstraints;
using Engine::Vector3;

constexpr float kReleaseHeight = 0.1f;
// Y is frozen, so the ball keeps its release height although LeaveEmission turns gravity on.
constexpr RigidbodyConstraints kInPlay =
    RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;

void SetMeshShown(Engine::SceneObject& object, bool shown)
{
    if (auto* renderer = object.GetComponentInChildren<Engine::Renderer>(true))
        renderer->SetEnabled(shown);
}

} // namespace

// ---------------- SpeedBallResult ----------------

SpeedBallResult::SpeedBallResult()
{
    // Rotation and angular velocity stay off the wire. Writer and reader both get this from the
    // constructor, so they agree on the layout.
    RigidBodyResult.Rotation.SyncState = 0;
    RigidBodyResult.AngularVelocity.SyncState = 0;
}

SpeedBallResult::SpeedBallResult(const SpeedBallResult& other) : SpeedBallResult()
{
    CopyFrom(other);
}

SpeedBallResult& SpeedBallResult::operator=(const SpeedBallResult& other)
{
    CopyFrom(other);
    return *this;
}

void SpeedBallResult::Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const
{
    RigidBodyResult.Serialize(buffer, bitPos);
    // The clock follows the body; Deserialize has to read in the same order, since both just
    // advance bitPos.
    Corvid::Compression::ArraySerializeExt::WriteFloat(buffer, TimeSinceStart, bitPos);
}

void SpeedBallResult::Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos)
{
    RigidBodyResult.Deserialize(buffer, bitPos);
    TimeSinceStart = Corvid::Compression::ArraySerializeExt::ReadFloat(buffer, bitPos);
}

void SpeedBallResult::CopyFrom(const SpeedBallResult& other)
{
    RigidBodyResult.CopyFrom(other.RigidBodyResult);
    TimeSinceStart = other.TimeSinceStart;
}

void SpeedBallResult::Smooth(const SpeedBallResult& fromObj, const SpeedBallResult& toObj, float t)
{
    RigidBodyResult.Smooth(fromObj.RigidBodyResult, toObj.RigidBodyResult, t);
    TimeSinceStart = toObj.TimeSinceStart;
}

// ---------------- SpeedBallCmd ----------------

void SpeedBallCmd::OnStartServer()
{
    Init();
}

void SpeedBallCmd::OnStartClient()
{
    Init();
}

// Both start callbacks and SetAnimationTime lead here; the first call does the work and later ones
// return at the flag.
void SpeedBallCmd::Init()
{
    if (isInited)
        return;
    isInited = true;
    FindParts();
    if (Engine::ClipAnimation* clips = animation.Get())
        clips->playAutomatically = false;
    Engine::ClipAnimation* clips = animation.Get();
    // The data can select the clip, so it is read before the clip's length is taken below.
    ReadInstantiationData(true);
    if (isServer())
    {
        kickOwner.clear();
        hasKickOwner = true;
    }
    else if (isClientOnly())
    {
        SetMeshShown(*GetSceneObject(), false);
        Invoke("ShowMesh", kMeshHiddenTime, [this] { SetMeshShown(*GetSceneObject(), true); });
    }
    // The ball starts held; if the duration turns out to be 0, LeaveEmission undoes this a few
    // lines down.
    EnterEmission();
    float length = 0.0f;
    if (clips != nullptr)
    {
        for (Engine::ClipAnimationState& state : clips->States())
            state.speed = emitAnimationSpeed;
        length = clips->clip ? clips->clip->length : 0.0f;
    }
    // A 1 s clip at speed 0.5 lasts 1 / 0.5 = 2 s. A speed of 0 or less gives 0 instead of a
    // division by zero.
    animationDuration = emitAnimationSpeed > 0.0f ? length / emitAnimationSpeed : 0.0f;
    // A ball without an emission is in play at once.
    if (animationDuration <= 0.0f)
    {
        // The release comes first because the body is kinematic until then. ExecuteStep will not
        // give the start velocity here: with a duration of 0 the clock never crosses the end.
        LeaveEmission();
        if (Engine::Rigidbody* body = Body())
            body->SetVelocity(startVelocity);
    }
}

void SpeedBallCmd::EnterEmission()
{
    isCollisionAble = false;
    if (Engine::Rigidbody* body = Body())
    {
        // The mode changes before the body turns kinematic, and LeaveEmission goes the other way
        // round, so these switches never leave a kinematic body in ContinuousDynamic mode.
        body->SetCollisionDetectionMode(Engine::CollisionDetectionMode::ContinuousSpeculative);
        body->SetIsKinematic(true);
        body->SetConstraints(RigidbodyConstraints::None);
    }
}

void SpeedBallCmd::LeaveEmission()
{
    isCollisionAble = true;
    Engine::Rigidbody* body = Body();
    if (body == nullptr)
        return;
    // Keeps x and z of the last pose and replaces the height: (0, 2, 2) becomes (0, 0.1, 2).
    // Transform and body are both written so that they agree.
    Vector3 p = body->Position();
    p.y = kReleaseHeight;
    GetTransform()->SetPosition(p);
    GetTransform()->SetRotation(Engine::Quaternion::Identity());
    body->SetPosition(p);
    body->SetRotation(Engine::Quaternion::Identity());
    body->SetUseGravity(true);
    body->SetIsKinematic(false);
    body->SetCollisionDetectionMode(Engine::CollisionDetectionMode::ContinuousDynamic);
    body->SetConstraints(kInPlay);
    if (Engine::ClipAnimation* clips = animation.Get())
        clips->Stop();
}

void SpeedBallCmd::PoseAt(float t)
{
    Engine::ClipAnimation* clips = animation.Get();
    if (clips == nullptr || !clips->clip)
        return;
    clips->Play();
    // Turns emission seconds into clip seconds: at speed 0.5, t = 1 samples the clip at 0.5 s.
    for (Engine::ClipAnimationState& state : clips->States())
        state.time = emitAnimationSpeed * t;
    clips->Sample();
    // The clock poses the ball, not the frame loop.
    clips->Stop();
    if (Engine::Rigidbody* body = Body())
    {
        // Sampling moves the transform; the body is brought along because CollectResult reads the
        // position from it.
        body->SetPosition(GetTransform()->Position());
        body->SetRotation(GetTransform()->Rotation());
    }
}

// Compares the old and the new clock with the end, which itself counts as in play. With a duration
// of 2, going from 1 to 2.5 releases the ball, from 2.5 to 0.5 takes it back into the emission,
// and from 2.5 to 3 changes the clock alone.
void SpeedBallCmd::SetAnimationTime(float t)
{
    // Before Init the duration is 0, and a clock of 0.5 would already count as past the end.
    if (!isInited)
        Init();
    const bool wasInPlay = animationTime >= animationDuration;
    if (t < animationDuration)
    {
        if (wasInPlay)
            EnterEmission();
        PoseAt(t);
    }
    else if (!wasInPlay)
    {
        LeaveEmission();
    }
    animationTime = t;
}

// Shortens the velocity and keeps its direction: with a maxSpeed of 10, (12, 0, 16) of length 20
// becomes (6, 0, 8).
void SpeedBallCmd::ApplySpeedConstraint()
{
    Engine::Rigidbody* body = Body();
    if (body == nullptr || body->IsKinematic())
        return;
    const Vector3 v = body->Velocity();
    if (v.Magnitude() > maxSpeed)
        body->SetVelocity(v.Normalized() * maxSpeed);
}

void SpeedBallCmd::ExecuteStep(const SpeedBallResult& result, bool resetState)
{
    Engine::Rigidbody* body = Body();
    if (body == nullptr)
        return;
    if (resetState)
    {
        const RigidBodyResult& r = result.RigidBodyResult;
        AppliedForce = r.Force.Vector3;
        AppliedVelocityChange = r.VelocityChange.Vector3;
        // Goes before the position, because posing or releasing the ball moves it. It also settles
        // whether the body is kinematic, which decides if the velocity is restored.
        SetAnimationTime(result.TimeSinceStart);
        body->SetPosition(r.Position.Vector3);
        GetTransform()->SetPosition(r.Position.Vector3);
        if (!body->IsKinematic())
            body->SetVelocity(r.Velocity.Vector3);
        // A reset neither advances the clock nor applies the pending values; they wait for the
        // next ordinary step.
        return;
    }
    const float t0 = animationTime;
    SetAnimationTime(t0 + Engine::Time::FixedDeltaTime());
    // True just in the step that crosses the end. SetAnimationTime has released the body by now,
    // so it can take the velocity.
    if (t0 < animationDuration && animationDuration <= animationTime)
        body->SetVelocity(startVelocity);
    if (AppliedVelocityChange.SqrMagnitude() > 0.0f)
    {
        body->AddForce(AppliedVelocityChange, Engine::ForceMode::VelocityChange);
        // Cleared once handed over, so a kick acts in one step; a replay gets it back from the
        // recorded result.
        AppliedVelocityChange = Vector3::Zero();
    }
    // The force acts for one step, so a lasting pull has to be set again for each step.
    if (AppliedForce.SqrMagnitude() > 0.0f)
    {
        body->AddForce(AppliedForce, Engine::ForceMode::Force);
        AppliedForce = Vector3::Zero();
    }
}

void SpeedBallCmd::CollectResult(SpeedBallResult& result)
{
    ApplySpeedConstraint();
    Engine::Rigidbody* body = Body();
    RigidBodyResult& r = result.RigidBodyResult;
    if (body != nullptr)
    {
        r.Position.Vector3 = body->Position();
        r.Velocity.Vector3 = body->IsKinematic() ? Vector3::Zero() : body->Velocity();
    }
    // Pending pushes are recorded before they are applied; resetting to this result and stepping
    // on applies them as the first run did.
    r.Force.Vector3 = AppliedForce;
    r.VelocityChange.Vector3 = AppliedVelocityChange;
    r.Impulse.Vector3 = Vector3::Zero();
    r.Acceleration.Vector3 = Vector3::Zero();
    result.TimeSinceStart = animationTime;
}

bool SpeedBallCmd::OnAnimationEvent(std::string_view functionName, const Engine::AnimationEvent&)
{
    // The clip's end event finds nothing to do here: the clock ends the emission.
    return functionName == "OnAnimationFinished";
}

void SpeedBallCmd::OnContactEnter(const Engine::Contact& contact)
{
    if (contact.collider == nullptr)
        return;
    Engine::SceneObject& other = *contact.collider->GetSceneObject();
    if (CharacterWalker(other) == nullptr)
    {
        // A replay can meet the same contact again, so the sound is left to the first run.
        if (isClient() && !Corvid::Network::CommandScheduler::IsResimulating())
            if (auto* otherBall = other.GetComponentInParent<SpeedBallCmd>())
                GameSoundPlayer::Play(SoundType::IceHockey_Collision, otherBall->GetTransform());
        return;
    }
    const auto* view = other.GetComponent<Corvid::Network::CorvidNetworkView>();
    PlayerBase* character = other.GetComponent<PlayerBase>();
    if (view == nullptr || character == nullptr)
        return;
    // The server handles the contacts of all characters, a client those of its own character.
    if (isServer() || (isClient() && view->IsMine()))
        SelfEnter(other, *character);
}

void SpeedBallCmd::SelfEnter(Engine::SceneObject& characterObject, PlayerBase& character)
{
    if (!isCollisionAble)
        return;
    AdvancedWalkerController* walker = CharacterWalker(characterObject);
    Engine::Rigidbody* body = Body();
    if (walker == nullptr || body == nullptr)
        return;
    if (!Corvid::Network::CommandScheduler::IsResimulating() && isClient() && character.isLocalPlayer())
        ShowHitEffect();
    // Velocity and direction are read before the knock back, so kick and knock back start from the
    // same values.
    const Vector3 v = walker->GetVelocity();
    const Vector3 d = KickDirection(body->Position(), walker->getPosition());
    // Assigned, not added: a second kick before the next step replaces the first.
    AppliedVelocityChange = KickVector(d, v);
    if (isServer())
        UpdateKickOwner(character.GetGroupId(), UidOf(character));
    ApplyKnockBack(&character, *walker, d, v);
}

void SpeedBallCmd::Fields(Engine::FieldVisitor& f)
{
    SpeedBallBase::Fields(f);
}

// ---------------- SpeedBallController ----------------

void SpeedBallController::OnNetCreated()
{
    ServerBehaviour::OnNetCreated();
    OnAwake();
}

void SpeedBallController::OnAwake()
{
    if (awake)
        return;
    // Set even if a component is missing, so the errors are logged once; the scheduler steps check
    // both references themselves.
    awake = true;
    Engine::SceneObject* object = GetSceneObject();
    body = object->GetComponent<Engine::Rigidbody>();
    ball = object->GetComponent<SpeedBallCmd>();
    if (!body)
        Engine::Log::Error("Could not find RigidBody on " + object->GetName());
    if (!ball)
        Engine::Log::Error("Could not find SpeedBallCmd on " + object->GetName());
}

void SpeedBallController::ExecuteCommand(CommandType& command, bool resetState, bool, bool& isMilestoneFrame)
{
    isMilestoneFrame = false;
    OnAwake();
    if (SpeedBallCmd* b = ball.Get(); b != nullptr && body)
        b->ExecuteStep(command.Result, resetState);
}

void SpeedBallController::CollectResult(SpeedBallResult& result, bool)
{
    OnAwake();
    if (SpeedBallCmd* b = ball.Get(); b != nullptr && body)
        b->CollectResult(result);
}

// Each difference must be strictly below its tolerance. The pending pushes count too, since equal
// positions with different kicks would part in the next step.
bool SpeedBallController::ResultsEqual(const SpeedBallResult& local, const SpeedBallResult& server) const
{
    const RigidBodyResult& a = local.RigidBodyResult;
    const RigidBodyResult& b = server.RigidBodyResult;
    return Vector3::Distance(a.Position.Vector3, b.Position.Vector3) < allowedPosDiff &&
           Vector3::Distance(a.Velocity.Vector3, b.Velocity.Vector3) < allowedVecDiff &&
           Vector3::Distance(a.Force.Vector3, b.Force.Vector3) < allowedForceDiff &&
           Vector3::Distance(a.VelocityChange.Vector3, b.VelocityChange.Vector3) < allowedForceDiff &&
           std::fabs(local.TimeSinceStart - server.TimeSinceStart) < kAllowedTimeDiff;
}

bool SpeedBallController::LocalAndRemoteResultEqual(const CommandType& command)
{
    return ResultsEqual(command.Result, command.Correction.CorrectionTo);
}

void SpeedBallController::BeforeCorrection()
{
    ServerBehaviour::BeforeCorrection();
    Engine::Rigidbody* b = body.Get();
    if (b == nullptr)
        return;
    // Clears what the body carried into the step, keeping its detection mode.
    const Engine::CollisionDetectionMode mode = b->GetCollisionDetectionMode();
    b->SetCollisionDetectionMode(Engine::CollisionDetectionMode::ContinuousSpeculative);
    const bool kinematic = b->IsKinematic();
    // Turning kinematic on and back drops the motion; a body that was already kinematic stays so.
    b->SetIsKinematic(true);
    b->SetIsKinematic(kinematic);
    b->SetCollisionDetectionMode(mode);
}

void SpeedBallController::Fields(Engine::FieldVisitor& f)
{
    f.Field("allowedPosDiff", allowedPosDiff);
    f.Field("allowedVecDiff", allowedVecDiff);
    f.Field("allowedForceDiff", allowedForceDiff);
    f.Field("interpolationWindowSize", interpolationWindowSize);
}

} // namespace Wobbly
