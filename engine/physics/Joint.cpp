#include "engine/physics/Joint.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace Engine
{

struct JointProxy
{
    std::unique_ptr<btTypedConstraint> constraint;
    // This body's joint frame as built, before a character joint's twist offset.
    btMatrix3x3 restBasisA = btMatrix3x3::getIdentity();
};

Joint::Joint(Kind kind) : kind_(kind) {}

Joint::~Joint()
{
    Forget();
}

void Joint::SetConnectedBody(Rigidbody* body)
{
    connectedBody_ = body;
    Unbuild();
}

void Joint::SetAnchor(Vector3 anchor)
{
    anchor_ = anchor;
    Unbuild();
}

void Joint::SetAxis(Vector3 axis)
{
    axis_ = axis;
    Unbuild();
}

void Joint::OnActivated()
{
    if (world_ == nullptr && PhysicsWorld::Current() != nullptr)
    {
        world_ = PhysicsWorld::Current();
        world_->Register(this);
    }
}

void Joint::OnDeactivated()
{
    Forget();
}

void Joint::OnDestroyed()
{
    Forget();
}

void Joint::Fields(FieldVisitor& f)
{
    f.Field("connectedBody", connectedBody_);
    f.Field("anchor", anchor_);
    f.Field("axis", axis_);
    f.Field("solverIterations", solverIterations_);
}

void Joint::SetSolverIterations(int32_t iterations)
{
    solverIterations_ = std::max(iterations, 0);
    Apply();
}

void Joint::PrepareStep(float deltaTime)
{
    if (deltaTime == step_)
        return;
    step_ = deltaTime;
    if (proxy_ == nullptr || kind_ != Kind::Hinge)
        return;
    // Bullet's motor takes an impulse per step.
    const auto& self = static_cast<const HingeJoint&>(*this);
    static_cast<btHingeConstraint&>(*proxy_->constraint).setMaxMotorImpulse(self.motor_.force * step_);
}

bool Joint::Involves(const Rigidbody* body) const
{
    return proxy_ != nullptr && (body_ == body || connected_ == body);
}

void Joint::Build()
{
    if (proxy_ != nullptr || world_ == nullptr)
        return;
    Rigidbody* own = GetComponent<Rigidbody>();
    Rigidbody* other = connectedBody_.Get();
    if (own == nullptr || own->Proxy() == nullptr)
    {
        world_->WaitForBody(this, GetSceneObject());
        return;
    }
    if (other != nullptr && other->Proxy() == nullptr)
    {
        world_->WaitForBody(this, other);
        return;
    }
    btRigidBody& a = *own->Proxy()->body;
    // The joint frame: origin at the anchor, Z along the axis, in this body's space; the other
    // body's frame is the same world frame seen from it.
    Vector3 axis = axis_.SqrMagnitude() > 0.0f ? axis_.Normalized() : Vector3::Right();
    btTransform frameA = ToBt(anchor_, Quaternion::FromToRotation(Vector3::Forward(), axis));
    if (kind_ == Kind::Character)
    {
        // Bullet twists about the frame's X axis and swings towards its Y and Z axes.
        const auto& self = static_cast<const CharacterJoint&>(*this);
        btVector3 x = ToBt(axis);
        btVector3 y = ToBt(self.swingAxis_);
        y -= x * x.dot(y);
        if (y.length2() < 1e-8f)
            y = x.cross(std::fabs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0));
        y.normalize();
        btVector3 z = x.cross(y);
        btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        frameA = btTransform(basis, ToBt(anchor_));
    }
    btTransform world = a.getWorldTransform() * frameA;
    btRigidBody& b = other != nullptr ? *other->Proxy()->body : btTypedConstraint::getFixedBody();
    btTransform frameB = other != nullptr ? b.getWorldTransform().inverse() * world : world;
    auto proxy = std::make_unique<JointProxy>();
    proxy->restBasisA = frameA.getBasis();
    if (kind_ == Kind::Hinge)
        proxy->constraint = std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
    else if (kind_ == Kind::Character)
        proxy->constraint = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
    else
        proxy->constraint = std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
    world_->Impl().AddBodyToWorld(*own->Proxy());
    if (other != nullptr)
        world_->Impl().AddBodyToWorld(*other->Proxy());
    world_->Impl().World().addConstraint(proxy->constraint.get(), true);
    proxy_ = std::move(proxy);
    body_ = own;
    connected_ = other;
    a.activate(true);
    Apply();
}

void Joint::Unbuild()
{
    if (world_ != nullptr)
        world_->QueueJointBuild(this);
    if (proxy_ == nullptr)
        return;
    if (world_ != nullptr)
        world_->Impl().World().removeConstraint(proxy_->constraint.get());
    proxy_.reset();
    body_ = connected_ = nullptr;
}

void Joint::Forget()
{
    Unbuild();
    if (world_ != nullptr)
        world_->Unregister(this);
    world_ = nullptr;
}

void Joint::Apply()
{
    if (proxy_ == nullptr)
        return;
    btTypedConstraint& constraint = *proxy_->constraint;
    constraint.setOverrideNumSolverIterations(solverIterations_ > 0 ? solverIterations_ : -1);
    if (kind_ == Kind::Hinge)
    {
        auto& hinge = static_cast<btHingeConstraint&>(constraint);
        const auto& self = static_cast<const HingeJoint&>(*this);
        if (self.useLimits_)
            hinge.setLimit(self.limits_.min * Mathf::Deg2Rad, self.limits_.max * Mathf::Deg2Rad);
        else
            hinge.setLimit(1.0f, -1.0f);
        // Bullet's motor takes an impulse per step: the step coming, or the fixed step before the first.
        const float step = step_ > 0.0f ? step_ : Time::FixedDeltaTime();
        hinge.enableAngularMotor(self.useMotor_, self.motor_.targetVelocity * Mathf::Deg2Rad,
                                 self.motor_.force * step);
    }
    else if (kind_ == Kind::Character)
    {
        auto& cone = static_cast<btConeTwistConstraint&>(constraint);
        const auto& self = static_cast<const CharacterJoint&>(*this);
        const float low = std::min(self.lowTwistLimit_, self.highTwistLimit_);
        const float high = std::max(self.lowTwistLimit_, self.highTwistLimit_);
        // Bullet's twist range is symmetric and measures the other body against this one: turn this
        // body's frame so that the range's middle is the constraint's zero.
        btTransform frameA = cone.getFrameOffsetA();
        btTransform frameB = cone.getFrameOffsetB();
        const float middle = (low + high) * 0.5f * Mathf::Deg2Rad;
        frameA.setBasis(proxy_->restBasisA * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -middle)));
        cone.setFrames(frameA, frameB);
        cone.setLimit(std::max(self.swing2Limit_, 0.0f) * Mathf::Deg2Rad,
                      std::max(self.swing1Limit_, 0.0f) * Mathf::Deg2Rad,
                      (high - low) * 0.5f * Mathf::Deg2Rad);
    }
    else
    {
        return;
    }
    constraint.getRigidBodyA().activate(true);
}

void JointLimits::Fields(FieldVisitor& f)
{
    f.Field("min", min);
    f.Field("max", max);
}

void JointMotor::Fields(FieldVisitor& f)
{
    f.Field("targetVelocity", targetVelocity);
    f.Field("force", force);
}

void HingeJoint::SetUseLimits(bool on)
{
    useLimits_ = on;
    Apply();
}

void HingeJoint::SetLimits(JointLimits limits)
{
    limits_ = limits;
    Apply();
}

void HingeJoint::SetUseMotor(bool on)
{
    useMotor_ = on;
    Apply();
}

void HingeJoint::SetMotor(JointMotor motor)
{
    motor_ = motor;
    Apply();
}

float HingeJoint::Angle() const
{
    if (Proxy() == nullptr)
        return 0.0f;
    auto& hinge = static_cast<btHingeConstraint&>(*Proxy()->constraint);
    return hinge.getHingeAngle() * Mathf::Rad2Deg;
}

void HingeJoint::Fields(FieldVisitor& f)
{
    Joint::Fields(f);
    f.Field("useLimits", useLimits_);
    f.Field("limits", limits_);
    f.Field("useMotor", useMotor_);
    f.Field("motor", motor_);
}

} // namespace Engine

namespace Engine
{

void CharacterJoint::SetSwingAxis(Vector3 axis)
{
    swingAxis_ = axis;
    Unbuild();
}

void CharacterJoint::SetTwistLimits(float low, float high)
{
    lowTwistLimit_ = low;
    highTwistLimit_ = high;
    Apply();
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2)
{
    swing1Limit_ = swing1;
    swing2Limit_ = swing2;
    Apply();
}

void CharacterJoint::Fields(FieldVisitor& f)
{
    Joint::Fields(f);
    f.Field("swingAxis", swingAxis_);
    f.Field("lowTwistLimit", lowTwistLimit_);
    f.Field("highTwistLimit", highTwistLimit_);
    f.Field("swing1Limit", swing1Limit_);
    f.Field("swing2Limit", swing2Limit_);
}

} // namespace Engine
