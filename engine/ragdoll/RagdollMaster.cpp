#include "engine/ragdoll/RagdollMaster.h"

#include "engine/assets/FieldVisitor.h"

#include "engine/physics/Collider.h"
#include "engine/ragdoll/RagdollMuscleCollision.h"
#include "engine/scene/ObjectLifetime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <cmath>

namespace Engine
{
namespace
{

constexpr float kMinForce = 0.01f;
constexpr float kPinMaxSpeed = 20.0f;

} // namespace

void RagdollMaster::Setup()
{
    behaviours = GetComponentsInChildren<RagdollBehaviour>(true);
    for (size_t i = 0; i < muscles.size(); ++i)
    {
        RagdollMuscle& m = muscles[i];
        if (Rigidbody* rb = m.rigidbody.Get())
        {
            rb->SetMaxLinearVelocity(maxRigidbodyVelocity);
            auto* broadcaster = rb->GetSceneObject()->GetOrAddComponent<RagdollMuscleCollision>();
            broadcaster->master = this;
            broadcaster->muscleIndex = static_cast<int32_t>(i);
        }
        m.ClearVelocities();
        if (m.group == MuscleGroup::Head && headMuscleIndex < 0)
            headMuscleIndex = static_cast<int32_t>(i);
    }
    bodyState = BodyState::Unset;
    resolvedAt = UINT64_MAX;
    ApplyBodiesForState();
}

void RagdollMaster::DetachFromParent()
{
    GetTransform()->SetParent(nullptr, true);
}

void RagdollMaster::SetMode(RagdollMode next)
{
    mode = next;
    ApplyBodiesForState();
}

bool RagdollMaster::Simulated() const
{
    if (mode != RagdollMode::Active || isFreezeByItem || frozenForCorrection)
        return false;
    RagdollBehaviour* b = Behaviour();
    return b && b->State() != RagdollPinState::Pinned;
}

void RagdollMaster::ApplyBodies(BodyState next)
{
    if (next == bodyState)
        return;
    const BodyState from = bodyState;
    bodyState = next;
    for (RagdollMuscle& m : muscles)
    {
        Rigidbody* rb = m.rigidbody.Get();
        if (!rb)
            continue;
        if (next == BodyState::Off)
        {
            for (const Ref<Collider>& c : m.colliders)
            {
                if (c)
                    c->SetEnabled(false);
            }
            rb->SetEnabled(false);
            continue;
        }
        if (!rb->Enabled())
        {
            // Back into the world where the target is (joints rebuild in that pose).
            if (Transform* t = m.target.Get())
                rb->GetTransform()->SetPositionAndRotation(t->Position(), t->Rotation());
            rb->SetIsKinematic(next == BodyState::Kinematic);
            rb->SetEnabled(true);
            for (const Ref<Collider>& c : m.colliders)
            {
                if (c)
                    c->SetEnabled(true);
            }
        }
        else
        {
            rb->SetIsKinematic(next == BodyState::Kinematic);
        }
        if (next == BodyState::Dynamic && from != BodyState::Dynamic)
        {
            // The body leaves its target with the target's motion, so a running character falls forward.
            rb->SetVelocity(m.targetVelocity);
            rb->SetAngularVelocity(m.TargetAngularVelocity());
        }
    }
}

void RagdollMaster::ApplyBodiesForState()
{
    if (frozenForCorrection)
        return;
    if (isFreezeByItem)
        ApplyBodies(BodyState::Kinematic);
    else if (Simulated())
        ApplyBodies(BodyState::Dynamic);
    else
        ApplyBodies(pinnedBodies == PinnedBodies::Removed ? BodyState::Off : BodyState::Kinematic);
}

float RagdollMaster::TotalMass() const
{
    float mass = 0.0f;
    for (const RagdollMuscle& m : muscles)
    {
        if (const Rigidbody* rb = m.rigidbody.Get())
            mass += rb->Mass();
    }
    return mass;
}

void RagdollMaster::OnPinStateChanged(RagdollPinState, RagdollPinState to)
{
    ApplyBodiesForState();
    if (to == RagdollPinState::Pinned)
        return;
    if (to == RagdollPinState::GetUp)
    {
        RagdollBehaviour* b = Behaviour();
        Transform* root = targetRoot.Get();
        if (b && root && b->canMoveTarget && !b->getUpAtFixedPosition && !muscles.empty())
        {
            // The character stands up where the body lies, facing along the hips.
            Transform* hips = muscles.front().GetTransform();
            if (hips)
            {
                Vector3 p = hips->Position();
                Vector3 forward = hips->Forward();
                if (forward.y > 0.0f)
                    forward = -forward; // lying on the back: face away from the belly
                Vector3 flat = Vector3::ProjectOnPlane(hips->Up(), Vector3::Up());
                if (flat.SqrMagnitude() < 1e-6f)
                    flat = Vector3::ProjectOnPlane(forward, Vector3::Up());
                Vector3 rootPos = root->Position();
                root->SetPosition({p.x, rootPos.y, p.z});
                if (flat.SqrMagnitude() > 1e-6f)
                    root->SetRotation(Quaternion::LookRotation(flat.Normalized(), Vector3::Up()));
            }
        }
    }
}

void RagdollMaster::FollowTargets()
{
    for (RagdollMuscle& m : muscles)
    {
        Rigidbody* rb = m.rigidbody.Get();
        Transform* t = m.target.Get();
        if (!rb || !t)
            continue;
        if (bodyState == BodyState::Off)
        {
            rb->GetTransform()->SetPositionAndRotation(t->Position(), t->Rotation());
            continue;
        }
        rb->MovePosition(t->Position());
        rb->MoveRotation(t->Rotation());
    }
}

void RagdollMaster::FollowSampledTargets()
{
    for (RagdollMuscle& m : muscles)
    {
        if (m.resolved.bodyTransform && m.resolved.target)
            m.resolved.bodyTransform->SetPositionAndRotation(m.lastTargetPosition, m.lastTargetRotation);
    }
}

void RagdollMaster::PinMuscles(float weight, float dt)
{
    if (dt <= 0.0f)
        return;
    for (RagdollMuscle& m : muscles)
    {
        Rigidbody* rb = m.rigidbody.Get();
        Transform* t = m.target.Get();
        if (!rb || !t || rb->IsKinematic())
            continue;
        float w = weight * m.pinWeight * m.muscleWeight;
        w = w < 0.0f ? 0.0f : (w > 1.0f ? 1.0f : w);
        Vector3 toTarget = (t->Position() - rb->Position()) / dt + m.targetVelocity;
        toTarget = Vector3::ClampMagnitude(toTarget, kPinMaxSpeed);
        rb->SetVelocity(Vector3::LerpUnclamped(rb->Velocity(), toTarget, w));
        float angle = 0.0f;
        Vector3 axis;
        (t->Rotation() * rb->Rotation().Inverse()).ToAngleAxis(angle, axis);
        if (angle > 180.0f)
            angle -= 360.0f;
        Vector3 spin = axis * (angle * Mathf::Deg2Rad / dt);
        spin = Vector3::ClampMagnitude(spin, kPinMaxSpeed);
        rb->SetAngularVelocity(Vector3::LerpUnclamped(rb->AngularVelocity(), spin, w));
    }
}

void RagdollMaster::AddForceToRagdoll(Vector3 force, ForceMode forceMode)
{
    if (force.Magnitude() <= kMinForce)
        return;
    RagdollBehaviour* b = Behaviour();
    if (b && mode == RagdollMode::Active && b->State() == RagdollPinState::Pinned && b->enableVelocityCheck)
    {
        float mass = TotalMass() / static_cast<float>(muscles.empty() ? 1 : muscles.size());
        float dt = Time::FixedDeltaTime();
        float dv = force.Magnitude();
        if (forceMode == ForceMode::Impulse)
            dv /= mass > 0.0f ? mass : 1.0f;
        else if (forceMode == ForceMode::Force)
            dv *= dt / (mass > 0.0f ? mass : 1.0f);
        else if (forceMode == ForceMode::Acceleration)
            dv *= dt;
        if (dv >= b->knockOutVelocity)
            b->SetState(RagdollPinState::Unpinned);
    }
    for (RagdollMuscle& m : muscles)
    {
        if (Rigidbody* rb = m.rigidbody.Get())
        {
            rb->AddForce(force, forceMode);
            if (forceMode == ForceMode::VelocityChange)
                m.RecordMuscleForce(force, Vector3::Zero(), false);
        }
    }
}

void RagdollMaster::AddForceToMuscle(int32_t index, Vector3 force, Vector3 position, ForceMode forceMode)
{
    if (index < 0 || static_cast<size_t>(index) >= muscles.size())
        return;
    RagdollMuscle& m = muscles[static_cast<size_t>(index)];
    if (Rigidbody* rb = m.rigidbody.Get())
    {
        rb->AddForceAtPosition(force, position, forceMode);
        m.RecordMuscleForce(force, position, true);
    }
}

void RagdollMaster::OnMuscleHit(int32_t, float relativeSpeed)
{
    RagdollBehaviour* b = Behaviour();
    if (!b || isRemoteCopy || mode != RagdollMode::Active || b->State() != RagdollPinState::Pinned ||
        !b->enableVelocityCheck)
        return;
    if (relativeSpeed >= b->knockOutVelocity)
        b->SetState(RagdollPinState::Unpinned);
}

void RagdollMaster::Teleport(Vector3 position, Quaternion rotation, bool)
{
    // Root first, so that the muscles land on their moved targets and nothing is left behind.
    if (Transform* root = targetRoot.Get())
        root->SetPositionAndRotation(position, rotation);
    for (RagdollMuscle& m : muscles)
        m.MoveToTarget();
}

void RagdollMaster::SnapMusclesToTargets()
{
    for (RagdollMuscle& m : muscles)
    {
        Transform* own = m.GetTransform();
        Transform* t = m.target.Get();
        if (!own || !t)
            continue;
        own->SetPositionAndRotation(t->Position(), t->Rotation());
        if (Rigidbody* rb = m.rigidbody.Get())
        {
            rb->SetPosition(t->Position());
            rb->SetRotation(t->Rotation());
        }
    }
}

Vector3 RagdollMaster::GetPelvisUpVector() const
{
    if (muscles.empty() || headMuscleIndex < 0)
        return Vector3::Up();
    const Rigidbody* pelvis = muscles.front().rigidbody.Get();
    const Rigidbody* head = muscles[static_cast<size_t>(headMuscleIndex)].rigidbody.Get();
    if (!pelvis || !head)
        return Vector3::Up();
    Vector3 d = head->Position() - pelvis->Position();
    return d.SqrMagnitude() > 0.0f ? d.Normalized() : Vector3::Up();
}

bool RagdollMaster::CheckIfOutOfOrder() const
{
    if (muscles.size() < 2)
        return false;
    const Transform* first = muscles.front().GetTransform();
    const Transform* firstTarget = muscles.front().target.Get();
    if (!first || !firstTarget)
        return false;
    for (size_t i = 1; i < muscles.size(); ++i)
    {
        const Transform* own = muscles[i].GetTransform();
        const Transform* target = muscles[i].target.Get();
        if (!own || !target)
            continue;
        float bodyDistance = Vector3::Distance(own->Position(), first->Position());
        float targetDistance = Vector3::Distance(target->Position(), firstTarget->Position());
        if (bodyDistance > 1.5f * targetDistance)
            return true;
    }
    return false;
}

void RagdollMaster::FreezeMuscles()
{
    if (saved.size() != muscles.size())
        saved.assign(muscles.size(), SavedMuscle{});
    frozenForCorrection = true;
    for (size_t i = 0; i < muscles.size(); ++i)
    {
        Rigidbody* rb = muscles[i].rigidbody.Get();
        if (!rb || !rb->Enabled())
            continue;
        saved[i] = {rb->Position(), rb->Velocity(), rb->Rotation(), rb->AngularVelocity(), rb->IsKinematic()};
        rb->SetIsKinematic(true);
        for (const Ref<Collider>& c : muscles[i].colliders)
        {
            if (c)
                c->SetEnabled(false);
        }
    }
}

void RagdollMaster::UnfreezeMuscles()
{
    frozenForCorrection = false;
    for (size_t i = 0; i < muscles.size() && i < saved.size(); ++i)
    {
        Rigidbody* rb = muscles[i].rigidbody.Get();
        if (!rb || !rb->Enabled())
            continue; // a pinned muscle without a body has nothing to restore
        rb->SetIsKinematic(saved[i].wasKinematic);
        rb->SetPosition(saved[i].position);
        if (!saved[i].wasKinematic)
            rb->SetVelocity(saved[i].velocity);
        rb->SetRotation(saved[i].rotation);
        if (!saved[i].wasKinematic)
            rb->SetAngularVelocity(saved[i].angularVelocity);
        for (const Ref<Collider>& c : muscles[i].colliders)
        {
            if (c)
                c->SetEnabled(true);
        }
    }
}

void RagdollMaster::ReApplyForceOnMuscle()
{
    for (RagdollMuscle& m : muscles)
        m.ReApplyForces();
}

void RagdollMaster::Frozen(bool enable)
{
    isFreezeByItem = enable;
    if (enable)
        StopAni();
    ApplyBodiesForState();
}

void RagdollMaster::StopAni()
{
    for (RagdollMuscle& m : muscles)
    {
        m.ClearVelocities();
        if (Rigidbody* rb = m.rigidbody.Get(); rb && rb->Enabled() && !rb->IsKinematic())
        {
            rb->SetVelocity(Vector3::Zero());
            rb->SetAngularVelocity(Vector3::Zero());
        }
    }
}

void RagdollMaster::EnterUpperBodyLooseBalanceState()
{
    for (size_t i = 1; i < muscles.size(); ++i)
        muscles[i].pinWeight = kLooseBalancePinWeight;
    looseBalanceTimer = 0.0f;
    isInLooseBalanceRecovery = true;
}

void RagdollMaster::ExitUpperBodyLooseBalanceState()
{
    if (!isInLooseBalanceRecovery)
        return;
    const float step = Time::FixedDeltaTime();
    for (size_t i = 1; i < muscles.size(); ++i)
        muscles[i].pinWeight = Mathf::MoveTowards(muscles[i].pinWeight, 1.0f, step);
    // Steps of 0.02 add up to the recovered weight only roughly.
    if (muscles.size() >= 2 && muscles[1].pinWeight >= kLooseBalanceRecoveredPinWeight - 1e-4f)
        isInLooseBalanceRecovery = false;
}

void RagdollMaster::ResetUpperBodyLooseBalanceState()
{
    for (size_t i = 1; i < muscles.size(); ++i)
        muscles[i].pinWeight = 1.0f;
    looseBalanceTimer = 0.0f;
    isInLooseBalanceRecovery = false;
}

void RagdollMaster::SetIsGrounded(bool value)
{
    leftGround = grounded && !value;
    if (leftGround)
    {
        if (Transform* root = targetRoot.Get())
            leftGroundPosition = root->Position();
    }
    isTouchGround = !grounded && value;
    grounded = value;
}

void RagdollMaster::SetCanRegainPinSpeed(bool value)
{
    for (RagdollBehaviour* b : behaviours)
    {
        b->canRegainPinSpeed = value;
        b->canGetUp = value;
    }
    if (!value && !isRemoteCopy)
    {
        CancelInvoke("ResumeCharacterWakeUp");
        Invoke("ResumeCharacterWakeUp", 1.0f, [this] { SetCanRegainPinSpeed(true); });
    }
}

void RagdollMaster::OnPhysicsStep()
{
    const float dt = Time::DeltaTime();
    if (resolvedAt != ObjectsGoneCount() || resolvedMuscles != muscles.size())
    {
        resolvedAt = ObjectsGoneCount();
        resolvedMuscles = muscles.size();
        for (RagdollMuscle& m : muscles)
            m.Resolve();
    }
    for (RagdollMuscle& m : muscles)
    {
        m.recordedForces.clear(); // forces of this step only, for a correction to re-apply
        m.SampleTarget(m.resolved.target, dt);
    }
    float weight = 1.0f;
    for (size_t i = 1; i < muscles.size(); ++i)
        weight = muscles[i].pinWeight < weight ? muscles[i].pinWeight : weight;
    if (weight < 1.0f && isInLooseBalanceRecovery)
    {
        looseBalanceTimer += Time::FixedDeltaTime();
        if (looseBalanceTimer > upperBodyLooseBalanceDuration)
            ExitUpperBodyLooseBalanceState();
    }
    if (frozenForCorrection || isFreezeByItem)
    {
        ApplyBodiesForState();
        return;
    }
    RagdollBehaviour* b = Behaviour();
    const BodyState bodiesBefore = bodyState;
    const RagdollPinState pinBefore = b ? b->State() : RagdollPinState::Pinned;
    if (mode == RagdollMode::Active && b)
        b->Step(dt, this);
    ApplyBodiesForState();
    if (!Simulated())
    {
        // Balanced and out of the world all step long: nothing has moved the targets since they were
        // sampled above.
        if (bodiesBefore == BodyState::Off && bodyState == BodyState::Off && dt > 0.0f &&
            (b == nullptr || b->State() == pinBefore))
            FollowSampledTargets();
        else
            FollowTargets();
        return;
    }
    // Knocked down: drag the target root (the character) after the body, when allowed.
    Transform* root = targetRoot.Get();
    if (b && root && b->canMoveTarget && targetRootSpeedLimit > 0.0f && !muscles.empty() &&
        b->State() == RagdollPinState::Unpinned)
    {
        if (Rigidbody* pelvis = muscles.front().rigidbody.Get())
        {
            Vector3 p = root->Position();
            Vector3 goal(pelvis->Position().x, p.y, pelvis->Position().z);
            root->SetPosition(Vector3::MoveTowards(p, goal, targetRootSpeedLimit * dt));
        }
    }
}

void RagdollMaster::OnDestroyed()
{
    for (RagdollMuscle& m : muscles)
    {
        if (Rigidbody* rb = m.rigidbody.Get())
        {
            if (auto* c = rb->GetSceneObject()->GetComponent<RagdollMuscleCollision>())
                c->master = nullptr;
        }
    }
}

void RagdollMaster::Fields(FieldVisitor& f)
{
    f.Field("muscles", muscles);
    f.Field("pinnedBodies", pinnedBodies);
    f.Field("headMuscleIndex", headMuscleIndex);
    f.Field("targetRootSpeedLimit", targetRootSpeedLimit);
    f.Field("maxRigidbodyVelocity", maxRigidbodyVelocity);
}

} // namespace Engine
