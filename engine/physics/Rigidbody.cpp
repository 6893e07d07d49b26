#include "engine/physics/Rigidbody.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

Rigidbody::~Rigidbody()
{
    if (proxy_ == nullptr || world_ == nullptr)
        return;
    // Engine teardown: no hooks ran; let go of everything quietly.
    std::vector<Collider*> attached;
    for (Collider* c : world_->Colliders())
    {
        if (c->body_ == this)
            attached.push_back(c);
    }
    for (Collider* c : attached)
    {
        world_->Unregister(c);
        world_->Impl().DestroyCollider(c->proxy_, false);
        c->proxy_ = nullptr;
        c->world_ = nullptr;
        c->body_ = nullptr;
    }
    world_->ReleaseJointsOf(this);
    world_->Unregister(this);
    world_->Impl().DestroyBody(proxy_);
    proxy_ = nullptr;
}

void Rigidbody::SetMass(float mass)
{
    mass_ = std::max(mass, 1e-7f);
    if (proxy_ != nullptr)
        world_->Impl().SetBodyMass(*proxy_, mass_);
}

void Rigidbody::SetDrag(float drag)
{
    drag_ = std::max(drag, 0.0f);
    if (proxy_ != nullptr)
        world_->Impl().SetBodyDrag(*proxy_, drag_, angularDrag_);
}

void Rigidbody::SetMaxLinearVelocity(float speed)
{
    maxLinearVelocity_ = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.0f;
    if (proxy_ != nullptr)
        proxy_->maxLinearSpeed = maxLinearVelocity_;
}

void Rigidbody::SetAngularDrag(float angularDrag)
{
    angularDrag_ = std::max(angularDrag, 0.0f);
    if (proxy_ != nullptr)
        world_->Impl().SetBodyDrag(*proxy_, drag_, angularDrag_);
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    useGravity_ = useGravity;
    if (proxy_ != nullptr)
    {
        world_->Impl().SetBodyUseGravity(*proxy_, useGravity);
        proxy_->body->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    isKinematic_ = kinematic;
    if (proxy_ != nullptr)
        world_->Impl().SetBodyKinematic(*proxy_, kinematic);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints)
{
    constraints_ = static_cast<int32_t>(constraints);
    if (proxy_ != nullptr)
        world_->Impl().SetBodyConstraints(*proxy_, constraints_);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode)
{
    detectionMode_ = mode;
    if (proxy_ != nullptr)
        world_->Impl().SetBodyDetectionMode(*proxy_, static_cast<int>(mode));
}

Vector3 Rigidbody::Velocity() const
{
    return proxy_ != nullptr ? FromBt(proxy_->body->getLinearVelocity()) : Vector3::Zero();
}

void Rigidbody::SetVelocity(Vector3 velocity)
{
    if (proxy_ == nullptr || isKinematic_)
        return;
    btRigidBody& b = *proxy_->body;
    b.setLinearVelocity(ToBt(velocity) * b.getLinearFactor());
    b.activate(true);
}

Vector3 Rigidbody::AngularVelocity() const
{
    return proxy_ != nullptr ? FromBt(proxy_->body->getAngularVelocity()) : Vector3::Zero();
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity)
{
    if (proxy_ == nullptr || isKinematic_)
        return;
    btRigidBody& b = *proxy_->body;
    b.setAngularVelocity(ToBt(angularVelocity) * b.getAngularFactor());
    b.activate(true);
}

Vector3 Rigidbody::Position() const
{
    if (proxy_ == nullptr)
        return GetTransform()->Position();
    return FromBt(proxy_->body->getWorldTransform().getOrigin());
}

void Rigidbody::SetPosition(Vector3 position)
{
    Transform* t = GetTransform();
    t->SetPosition(position);
    if (proxy_ == nullptr)
        return;
    world_->Impl().TeleportBody(*proxy_, position, Rotation());
    lastPosition_ = t->Position();
    lastRotation_ = t->Rotation();
}

Quaternion Rigidbody::Rotation() const
{
    if (proxy_ == nullptr)
        return GetTransform()->Rotation();
    return FromBt(proxy_->body->getWorldTransform().getRotation());
}

void Rigidbody::SetRotation(Quaternion rotation)
{
    Transform* t = GetTransform();
    t->SetRotation(rotation);
    if (proxy_ == nullptr)
        return;
    world_->Impl().TeleportBody(*proxy_, Position(), rotation);
    lastPosition_ = t->Position();
    lastRotation_ = t->Rotation();
}

void Rigidbody::MovePosition(Vector3 position)
{
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quaternion rotation)
{
    moveRotation_ = rotation;
    hasMoveRotation_ = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode)
{
    if (proxy_ == nullptr || isKinematic_)
        return;
    btRigidBody& b = *proxy_->body;
    btVector3 f = ToBt(force);
    switch (mode)
    {
    case ForceMode::Force:
        b.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        b.applyCentralForce(f * mass_);
        break;
    case ForceMode::Impulse:
        proxy_->pendingLinear += f * b.getInvMass() * b.getLinearFactor();
        break;
    case ForceMode::VelocityChange:
        proxy_->pendingLinear += f * b.getLinearFactor();
        break;
    }
    b.activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode)
{
    if (proxy_ == nullptr || isKinematic_)
        return;
    btRigidBody& b = *proxy_->body;
    btVector3 r = ToBt(position) - b.getWorldTransform().getOrigin();
    btVector3 f = ToBt(force);
    switch (mode)
    {
    case ForceMode::Force:
        b.applyForce(f, r);
        break;
    case ForceMode::Acceleration:
        b.applyForce(f * mass_, r);
        break;
    case ForceMode::Impulse:
        proxy_->pendingLinear += f * b.getInvMass() * b.getLinearFactor();
        proxy_->pendingAngular += b.getInvInertiaTensorWorld() * r.cross(f) * b.getAngularFactor();
        break;
    case ForceMode::VelocityChange:
        // A velocity change ignores mass; at a point it turns the body as an impulse of mass 1 would.
        proxy_->pendingLinear += f * b.getLinearFactor();
        proxy_->pendingAngular += b.getInvInertiaTensorWorld() * r.cross(f * mass_) * b.getAngularFactor();
        break;
    }
    b.activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode)
{
    if (proxy_ == nullptr || isKinematic_)
        return;
    Vector3 position = Position();
    Vector3 offset = position - explosionPosition;
    float distance = offset.Magnitude();
    if (explosionRadius > 0.0f && distance > explosionRadius)
        return;
    float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    Vector3 centre = explosionPosition - Vector3::Up() * upwardsModifier;
    Vector3 direction = (position - centre).Normalized();
    if (direction.SqrMagnitude() == 0.0f)
        direction = Vector3::Up();
    AddForce(direction * (explosionForce * falloff), mode);
}

bool Rigidbody::IsSleeping() const
{
    return proxy_ != nullptr && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep()
{
    if (proxy_ == nullptr || isKinematic_)
        return;
    proxy_->body->setLinearVelocity(btVector3(0, 0, 0));
    proxy_->body->setAngularVelocity(btVector3(0, 0, 0));
    proxy_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp()
{
    if (proxy_ != nullptr)
        proxy_->body->activate(true);
}

void Rigidbody::OnActivated()
{
    Create();
}

void Rigidbody::OnDeactivated()
{
    Release();
}

void Rigidbody::OnDestroyed()
{
    Release();
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->BodyDestroyed(this);
}

void Rigidbody::Fields(FieldVisitor& f)
{
    f.Field("mass", mass_);
    f.Field("drag", drag_);
    f.Field("angularDrag", angularDrag_);
    f.Field("useGravity", useGravity_);
    f.Field("isKinematic", isKinematic_);
    f.Field("constraints", constraints_);
    f.Field("collisionDetectionMode", detectionMode_);
}

void Rigidbody::Create()
{
    PhysicsWorld* world = PhysicsWorld::Current();
    if (proxy_ != nullptr || world == nullptr)
        return;
    Transform* t = GetTransform();
    lastPosition_ = t->Position();
    lastRotation_ = t->Rotation();
    lastLayer_ = GetSceneObject()->GetLayer();
    PhysicsWorldImpl& impl = world->Impl();
    proxy_ = impl.CreateBody(this, lastLayer_, lastPosition_, lastRotation_);
    world_ = world;
    proxy_->mass = std::max(mass_, 1e-7f);
    impl.SetBodyDrag(*proxy_, drag_, angularDrag_);
    proxy_->maxLinearSpeed = maxLinearVelocity_;
    impl.SetBodyKinematic(*proxy_, isKinematic_);
    impl.SetBodyMass(*proxy_, proxy_->mass);
    impl.SetBodyUseGravity(*proxy_, useGravity_);
    impl.SetBodyConstraints(*proxy_, constraints_);
    impl.SetBodyDetectionMode(*proxy_, static_cast<int>(detectionMode_));
    world->Register(this);
    // Colliders below that were static or on a body further up now belong here.
    for (Collider* c : GetComponentsInChildren<Collider>())
    {
        if (c->proxy_ != nullptr && c->body_ != this && c->GetComponentInParent<Rigidbody>() == this)
        {
            c->Detach();
            c->Attach();
        }
        else if (c->proxy_ == nullptr && c->IsActiveAndEnabled())
        {
            c->Attach();
        }
    }
    impl.SetBodyDetectionMode(*proxy_, static_cast<int>(detectionMode_));
}

void Rigidbody::Release()
{
    if (proxy_ == nullptr || world_ == nullptr)
        return;
    PhysicsWorld* world = world_;
    std::vector<Collider*> attached;
    for (Collider* c : world->Colliders())
    {
        if (c->body_ == this)
            attached.push_back(c);
    }
    for (Collider* c : attached)
        c->Detach();
    world->ReleaseJointsOf(this);
    world->Unregister(this);
    world->Impl().DestroyBody(proxy_);
    proxy_ = nullptr;
    world_ = nullptr;
    // Colliders that stay active fall back to a body further up, or become static.
    for (Collider* c : attached)
    {
        if (!c->IsDestroyed() && c->IsActiveAndEnabled())
            c->Attach();
    }
}

} // namespace Engine
