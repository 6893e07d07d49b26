// Rigid bodies: creation, their compound of colliders, mass, gravity, drag and poses.
#include "engine/physics/PhysicsWorldImplInternal.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Engine
{

using namespace PhysicsWorldDetail;

namespace
{

// Stands in for the step length while lastDt_ is not positive, as it is from construction on.
constexpr float kDefaultStep = 0.02f;

// With drag 1 and dt 0.02 this gives 1 - 1.02^-50, about 0.63; Bullet then scales velocity by
// 0.37^0.02, about 0.98, which is 1 / 1.02.
float DampingFor(float drag, float dt)
{
    if (drag <= 0.0f || dt <= 0.0f)
        return 0.0f;
    // Bullet scales velocity by (1 - d)^dt per step; this makes that 1 / (1 + drag * dt).
    float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

} // namespace

// The world keeps the returned proxy in bodies_ until DestroyBody deletes it. RebuildBody comes
// last because it may put the body into the Bullet world, so pose, user data and flags must be set
// by then.
BodyProxy* PhysicsWorldImpl::CreateBody(Rigidbody* owner, int layer, Vector3 position, Quaternion rotation)
{
    auto* b = new BodyProxy();
    b->owner = owner;
    b->id = nextId_++;
    b->layer = layer;
    b->compound = std::make_unique<btCompoundShape>(false, 4);
    // The inertia is a placeholder; RebuildBody sets the real mass properties.
    btRigidBody::btRigidBodyConstructionInfo info(b->mass, nullptr, b->compound.get(), btVector3(1, 1, 1));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setWorldTransform(ToBt(position, rotation));
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
    b->body->setUserPointer(b);
    b->body->setUserIndex(static_cast<int>(ObjectKind::Body));
    b->body->setCollisionFlags(b->body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    b->body->setSleepingThresholds(0.1f, 0.1f);
    bodies_.push_back(b);
    SetBodyDrag(*b, b->drag, b->angularDrag);
    RebuildBody(*b);
    return b;
}

void PhysicsWorldImpl::DestroyBody(BodyProxy* body)
{
    if (body == nullptr)
        return;
    assert(body->children.empty() && body->followers.empty());
    // Joints go first, since they refer to the btRigidBody deleted below. They are only taken out
    // of the world, not freed. Counting down keeps the index valid while the list shrinks.
    for (int i = world_->getNumConstraints() - 1; i >= 0; --i)
    {
        btTypedConstraint* c = world_->getConstraint(i);
        if (&c->getRigidBodyA() == body->body.get() || &c->getRigidBodyB() == body->body.get())
            world_->removeConstraint(c);
    }
    RemoveBodyFromWorld(*body);
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), body));
    delete body;
}

void PhysicsWorldImpl::AddBodyToWorld(BodyProxy& b)
{
    if (b.inWorld)
        return;
    // Bullet takes a kinematic body's velocity from its last pose to this one; out of the world it
    // kept no last pose.
    if (b.kinematic)
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
    // A kinematic body's mask leaves out kGroupKinematic, its own group. Bullet reads group and
    // mask only on insertion, so a change of kind needs a removal and a new add.
    int mask = b.kinematic ? (kGroupDynamic | kGroupFollower | kGroupStaticTrigger) : kGroupAll;
    world_->addRigidBody(b.body.get(), group, mask);
    b.inWorld = true;
    // addRigidBody can give a dynamic body the world's gravity, so the body's own setting is
    // applied again afterwards.
    SetBodyUseGravity(b, b.useGravity);
}

void PhysicsWorldImpl::RemoveBodyFromWorld(BodyProxy& b)
{
    if (!b.inWorld)
        return;
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Brings the Bullet body in line with the proxy after its colliders, mass or kind changed.
// Compound children are added in the order of b.children, so childIndex is valid as an index into
// both.
void PhysicsWorldImpl::RebuildBody(BodyProxy& b)
{
    btCompoundShape& compound = *b.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    for (size_t i = 0; i < b.children.size(); ++i)
    {
        ColliderProxy* c = b.children[i];
        compound.addChildShape(c->offset, c->shape.get());
        c->childIndex = static_cast<int>(i);
    }
    compound.recalculateLocalAabb();
    btRigidBody& body = *b.body;
    if (b.kinematic)
    {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT));
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        btVector3 inertia(1, 1, 1);
        // Bullet treats zero mass as static, so a dynamic body keeps at least a tiny one.
        float mass = std::max(b.mass, 1e-7f);
        // A compound takes its inertia from its bounding box. A lone, uncentred-offset-free shape
        // can use its own formula: a sphere of radius 1 and mass 1 gets 0.4 per axis instead of
        // about 0.67.
        if (b.children.size() == 1 && b.children[0]->offset.getBasis() == btMatrix3x3::getIdentity() &&
            b.children[0]->offset.getOrigin().fuzzyZero())
            b.children[0]->shape->calculateLocalInertia(mass, inertia);
        else if (!b.children.empty())
            compound.calculateLocalInertia(mass, inertia);
        else
            inertia *= mass;
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(mass, inertia);
        // setActivationState refuses to leave DISABLE_DEACTIVATION, so a formerly kinematic body
        // has to be forced back or it would never sleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
    }
    SetBodyConstraints(b, b.constraints);
    body.updateInertiaTensor();
    // The thresholds depend on the compound's bounds, so this has to follow the rebuilding of the
    // children.
    SetBodyDetectionMode(b, b.detectionMode);
    if (b.inWorld)
    {
        CleanPairs(&body);
        world_->updateSingleAabb(&body);
    }
    PlaceBody(b);
}

void PhysicsWorldImpl::PlaceBody(BodyProxy& b)
{
    // A kinematic body without solid colliders only carries its trigger followers, which are objects
    // of their own: Bullet has nothing to collide, integrate or solve for it (every character's sensor
    // spheres ride such bodies). It stays out of the world unless a joint holds it.
    bool wanted = !b.kinematic || !b.children.empty();
    for (int i = world_->getNumConstraints() - 1; !wanted && i >= 0; --i)
    {
        const btTypedConstraint* c = world_->getConstraint(i);
        wanted = &c->getRigidBodyA() == b.body.get() || &c->getRigidBodyB() == b.body.get();
    }
    if (wanted)
        AddBodyToWorld(b);
    else
        RemoveBodyFromWorld(b);
}

// The new layer is stored first because the pair search consults the layer table.
void PhysicsWorldImpl::SetBodyLayer(BodyProxy& b, int layer)
{
    b.layer = layer;
    FindPairsAgain(b.body.get());
    CleanPairs(b.body.get());
}

void PhysicsWorldImpl::SetBodyKinematic(BodyProxy& b, bool kinematic)
{
    if (b.kinematic == kinematic)
        return;
    // The body leaves under its old group and mask; RebuildBody puts it back with the new ones, if
    // it still belongs in the world.
    RemoveBodyFromWorld(b);
    b.kinematic = kinematic;
    if (kinematic)
    {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    RebuildBody(b);
}

void PhysicsWorldImpl::SetBodyMass(BodyProxy& b, float mass)
{
    b.mass = mass;
    RebuildBody(b);
}

// The wish is stored even for a kinematic body, which feels no gravity, so it takes effect once
// the body turns dynamic.
void PhysicsWorldImpl::SetBodyUseGravity(BodyProxy& b, bool useGravity)
{
    b.useGravity = useGravity;
    btRigidBody& body = *b.body;
    if (useGravity && !b.kinematic)
    {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity_));
    }
    else
    {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

// A set bit freezes an axis: 2, 4, 8 for movement along x, y, z and 16, 32, 64 for rotation. For
// example, 80 is 16 + 64 and gives the angular factor (0, 1, 0).
void PhysicsWorldImpl::SetBodyConstraints(BodyProxy& b, int constraints)
{
    b.constraints = constraints;
    auto free = [constraints](int bit) { return (constraints & bit) != 0 ? 0.0f : 1.0f; };
    btVector3 linear(free(2), free(4), free(8));
    btVector3 angular(free(16), free(32), free(64));
    b.body->setLinearFactor(linear);
    b.body->setAngularFactor(angular);
    // The factors only scale forces and impulses, so velocity already present on a frozen axis
    // must be removed here.
    b.body->setLinearVelocity(b.body->getLinearVelocity() * linear);
    b.body->setAngularVelocity(b.body->getAngularVelocity() * angular);
}

// Damping is worked out for one step length and has to be set again when that length changes.
// Negative drag counts as zero.
void PhysicsWorldImpl::SetBodyDrag(BodyProxy& b, float drag, float angularDrag)
{
    b.drag = std::max(drag, 0.0f);
    b.angularDrag = std::max(angularDrag, 0.0f);
    float dt = lastDt_ > 0.0f ? lastDt_ : kDefaultStep;
    b.body->setDamping(DampingFor(b.drag, dt), DampingFor(b.angularDrag, dt));
}

void PhysicsWorldImpl::SetBodyDetectionMode(BodyProxy& b, int mode)
{
    b.detectionMode = mode;
    // A zero motion threshold turns continuous detection off.
    if (mode == 0 || b.children.empty())
    {
        b.body->setCcdMotionThreshold(0.0f);
        b.body->setCcdSweptSphereRadius(0.0f);
        return;
    }
    btVector3 mn, mx;
    b.compound->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 size = mx - mn;
    float smallest = std::min({size.x(), size.y(), size.z()});
    // Bounds of 1 x 2 x 0.4 give a threshold of 0.2 and a swept radius of 0.08.
    b.body->setCcdMotionThreshold(smallest * 0.5f);
    b.body->setCcdSweptSphereRadius(smallest * 0.2f);
}

void PhysicsWorldImpl::TeleportBody(BodyProxy& b, Vector3 position, Quaternion rotation, bool stepFollows)
{
    btTransform t = ToBt(position, rotation.Normalized());
    b.body->setWorldTransform(t);
    // Setting both poses keeps Bullet from reading the jump as velocity on a kinematic body.
    b.body->setInterpolationWorldTransform(t);
    b.hasMoveTarget = false;
    // Waking comes before the isActive test below, which decides whether the bounds update can be
    // left to the step.
    if (!b.kinematic)
        b.body->activate(true);
    if (b.inWorld && !(stepFollows && b.body->isActive()))
        world_->updateSingleAabb(b.body.get());
    UpdateFollowers(b);
}

// Only records the target; the pose stays as it is. A later call replaces the target and
// TeleportBody drops it.
void PhysicsWorldImpl::MoveBody(BodyProxy& b, Vector3 position, Quaternion rotation)
{
    b.moveTarget = ToBt(position, rotation.Normalized());
    b.hasMoveTarget = true;
}

void PhysicsWorldImpl::UpdateFollowers(BodyProxy& b)
{
    const btTransform& t = b.body->getWorldTransform();
    for (ColliderProxy* f : b.followers)
    {
        f->object->setWorldTransform(t * f->offset);
        // Without a broadphase handle the follower is not in the world and has no bounds to
        // refresh.
        if (f->object->getBroadphaseHandle())
            world_->updateSingleAabb(f->object.get());
    }
}

void PhysicsWorldImpl::SetGravity(Vector3 gravity)
{
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    // Bullet's setGravity passes over sleeping bodies, so each body is set here, and those that
    // use gravity are woken to respond.
    for (BodyProxy* b : bodies_)
    {
        SetBodyUseGravity(*b, b->useGravity);
        if (b->useGravity && !b->kinematic)
            b->body->activate(true);
    }
}

} // namespace Engine
