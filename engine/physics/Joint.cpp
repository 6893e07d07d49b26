#include "engine/physics/Joint.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

namespace Engine
{

struct JointProxy
{
    std::unique_ptr<btTypedConstraint> constraint;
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
    if (own == nullptr || own->Proxy() == nullptr || (other != nullptr && other->Proxy() == nullptr))
        return;
    btRigidBody& a = *own->Proxy()->body;
    // The joint frame: origin at the anchor, Z along the axis, in this body's space; the other
    // body's frame is the same world frame seen from it.
    Vector3 axis = axis_.SqrMagnitude() > 0.0f ? axis_.Normalized() : Vector3::Right();
    btTransform frameA = ToBt(anchor_, Quaternion::FromToRotation(Vector3::Forward(), axis));
    btTransform world = a.getWorldTransform() * frameA;
    btRigidBody& b = other != nullptr ? *other->Proxy()->body : btTypedConstraint::getFixedBody();
    btTransform frameB = other != nullptr ? b.getWorldTransform().inverse() * world : world;
    auto proxy = std::make_unique<JointProxy>();
    if (kind_ == Kind::Hinge)
        proxy->constraint = std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
    else
        proxy->constraint = std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
    world_->Impl().World().addConstraint(proxy->constraint.get(), true);
    proxy_ = std::move(proxy);
    body_ = own;
    connected_ = other;
    a.activate(true);
    Apply();
}

void Joint::Unbuild()
{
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
    if (proxy_ == nullptr || kind_ != Kind::Hinge)
        return;
    auto& hinge = static_cast<btHingeConstraint&>(*proxy_->constraint);
    const auto& self = static_cast<const HingeJoint&>(*this);
    if (self.useLimits_)
        hinge.setLimit(self.limits_.min * Mathf::Deg2Rad, self.limits_.max * Mathf::Deg2Rad);
    else
        hinge.setLimit(1.0f, -1.0f);
    // Bullet's motor takes an impulse per step; the step is the engine's fixed step.
    hinge.enableAngularMotor(self.useMotor_, self.motor_.targetVelocity * Mathf::Deg2Rad,
                             self.motor_.force * 0.02f);
    hinge.getRigidBodyA().activate(true);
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
