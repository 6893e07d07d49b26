#include "engine/physics/PhysicsWorld.h"

#include "engine/loop/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine
{

namespace
{
PhysicsWorld* gCurrent = nullptr;

ContactPhase PhaseOf(PairEventKind kind)
{
    switch (kind)
    {
    case PairEventKind::Enter:
        return ContactPhase::Enter;
    case PairEventKind::Stay:
        return ContactPhase::Stay;
    case PairEventKind::Exit:
    default:
        return ContactPhase::Exit;
    }
}

Vector3 VelocityOf(const Collider* c)
{
    const ColliderProxy* proxy = c->Proxy();
    if (proxy == nullptr || proxy->body == nullptr)
        return Vector3::Zero();
    return FromBt(proxy->body->velocityBefore);
}

template <class F> void ForReceivers(Collider* self, F&& send)
{
    SceneObject* own = self->GetSceneObject();
    if (own != nullptr && !own->IsDestroyed())
        send(*own);
    Rigidbody* body = self->AttachedRigidbody();
    SceneObject* bodyObject = body != nullptr ? body->GetSceneObject() : nullptr;
    if (bodyObject != nullptr && bodyObject != own && !bodyObject->IsDestroyed())
        send(*bodyObject);
}
} // namespace

class PhysicsWorld::Dispatcher : public PhysicsEventSink
{
public:
    void OnPairEvent(const PairEvent& e) override
    {
        Collider* a = e.a->owner;
        Collider* b = e.b->owner;
        if (a == nullptr || b == nullptr)
            return;
        ContactPhase phase = PhaseOf(e.kind);
        if (e.trigger)
        {
            ForReceivers(a, [&](SceneObject& o) { o.SendTrigger(phase, *b); });
            if (!b->IsDestroyed())
                ForReceivers(b, [&](SceneObject& o) { o.SendTrigger(phase, *a); });
            return;
        }
        Contact contact;
        Fill(contact, e, a, b, false);
        ForReceivers(a, [&](SceneObject& o) { o.SendContact(phase, contact); });
        if (b->IsDestroyed() || a->IsDestroyed())
            return;
        Fill(contact, e, b, a, true);
        ForReceivers(b, [&](SceneObject& o) { o.SendContact(phase, contact); });
    }

private:
    static void Fill(Contact& c, const PairEvent& e, Collider* self, Collider* other, bool selfIsB)
    {
        c.collider = other;
        c.rigidbody = other->AttachedRigidbody();
        c.thisCollider = self;
        c.relativeVelocity = VelocityOf(other) - VelocityOf(self);
        c.contactCount = e.kind == PairEventKind::Exit ? 0 : e.pointCount;
        for (int i = 0; i < c.contactCount; ++i)
        {
            const PairPoint& p = e.points[static_cast<size_t>(i)];
            ContactPoint& out = c.contacts[static_cast<size_t>(i)];
            out.point = FromBt((p.pointOnA + p.pointOnB) * 0.5f);
            // Bullet's normal points from b to a; each side gets it pointing towards itself.
            out.normal = FromBt(selfIsB ? -p.normalOnB : p.normalOnB);
            out.separation = p.distance;
            out.thisCollider = self;
            out.otherCollider = other;
        }
    }
};

PhysicsWorld::PhysicsWorld()
    : impl_(std::make_unique<PhysicsWorldImpl>()), dispatcher_(std::make_unique<Dispatcher>())
{
    impl_->SetEventSink(dispatcher_.get());
    for (const auto& [a, b] : PhysicsLayers::IgnoredPairs())
        impl_->IgnoreLayerCollision(a, b, true);
    colliders_.reserve(256);
    bodies_.reserve(128);
    previous_ = gCurrent;
    gCurrent = this;
    Runtime::Get().SetPhysicsWorld(this);
}

PhysicsWorld::~PhysicsWorld()
{
    impl_->SetEventSink(nullptr);
    // Forget unregisters the joint, so the list is walked as it was.
    const std::vector<Joint*> joints = std::move(joints_);
    joints_.clear();
    for (Joint* j : joints)
        j->Forget();
    for (Collider* c : colliders_)
    {
        c->proxy_ = nullptr;
        c->world_ = nullptr;
        c->body_ = nullptr;
    }
    for (Rigidbody* b : bodies_)
    {
        b->proxy_ = nullptr;
        b->world_ = nullptr;
    }
    if (gCurrent == this)
        gCurrent = previous_;
    if (Runtime::Get().PhysicsWorld() == this)
        Runtime::Get().SetPhysicsWorld(nullptr);
}

PhysicsWorld* PhysicsWorld::Current()
{
    return gCurrent;
}

void PhysicsWorld::Step(float deltaTime)
{
    if (!autoSimulation_)
        return;
    SyncIn(deltaTime);
    impl_->Step(deltaTime);
    SyncOut();
}

void PhysicsWorld::DispatchContacts()
{
    if (!autoSimulation_)
        return;
    impl_->DispatchEvents();
}

void PhysicsWorld::Simulate(float deltaTime)
{
    SyncIn(deltaTime);
    impl_->Step(deltaTime);
    SyncOut();
    impl_->DispatchEvents();
}

Vector3 PhysicsWorld::Gravity() const
{
    return impl_->Gravity();
}

void PhysicsWorld::SetGravity(Vector3 gravity)
{
    impl_->SetGravity(gravity);
}

int32_t PhysicsWorld::DefaultSolverIterations()
{
    return impl_->World().getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetDefaultSolverIterations(int32_t iterations)
{
    impl_->World().getSolverInfo().m_numIterations = std::max(iterations, 1);
}

uint64_t PhysicsWorld::StepCount() const
{
    return impl_->StepCount();
}

uint64_t PhysicsWorld::CastCount() const
{
    return impl_->CastCount();
}

uint64_t PhysicsWorld::OverlapCount() const
{
    return impl_->OverlapCount();
}

void PhysicsWorld::SyncIn(float deltaTime)
{
    if (jointsStep_ != deltaTime)
    {
        for (Joint* j : joints_)
            j->PrepareStep(deltaTime);
        jointsStep_ = deltaTime;
    }
    if (!jointsToBuild_.empty())
    {
        // Builds run no hooks; one that fails puts its joint on the waiting list, so the queue is
        // taken whole first.
        buildingJoints_.swap(jointsToBuild_);
        std::sort(buildingJoints_.begin(), buildingJoints_.end(),
                  [](const Joint* a, const Joint* b) { return a->sequence_ < b->sequence_; });
        for (Joint* j : buildingJoints_)
            j->queued_ = false;
        for (Joint* j : buildingJoints_)
        {
            j->Build();
            j->PrepareStep(deltaTime);
        }
        buildingJoints_.clear();
    }
    // Bodies first: a collider's offset is taken against its body's new pose.
    for (Rigidbody* rb : bodies_)
    {
        BodyProxy* proxy = rb->proxy_;
        Transform* t = rb->GetTransform();
        Vector3 p = t->Position();
        Quaternion r = t->Rotation();
        if (p != rb->lastPosition_ || r != rb->lastRotation_)
        {
            // Game code moved the object: kinematic bodies travel there, dynamic ones jump.
            if (rb->isKinematic_)
                impl_->MoveBody(*proxy, p, r);
            else
                impl_->TeleportBody(*proxy, p, r, deltaTime > 0.0f);
            rb->lastPosition_ = p;
            rb->lastRotation_ = r;
            rb->followsTransform_ = rb->isKinematic_;
        }
        else if (rb->hasMovePosition_ || rb->hasMoveRotation_)
        {
            rb->followsTransform_ = false;
            const btTransform& w = proxy->body->getWorldTransform();
            impl_->MoveBody(*proxy, rb->hasMovePosition_ ? rb->movePosition_ : FromBt(w.getOrigin()),
                            rb->hasMoveRotation_ ? rb->moveRotation_ : FromBt(w.getRotation()));
        }
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        int layer = rb->GetSceneObject()->GetLayer();
        if (layer != rb->lastLayer_)
        {
            impl_->SetBodyLayer(*proxy, layer);
            rb->lastLayer_ = layer;
        }
    }
    for (Collider* c : colliders_)
    {
        ColliderProxy* proxy = c->proxy_;
        SceneObject* object = c->GetSceneObject();
        bool onBodyObject = c->body_ != nullptr && c->body_->GetSceneObject() == object;
        if (!onBodyObject)
        {
            Transform* t = object->GetTransform();
            Vector3 p = t->Position();
            Quaternion r = t->Rotation();
            if (p != c->lastPosition_ || r != c->lastRotation_)
            {
                impl_->SetColliderPose(*proxy, p, r);
                c->lastPosition_ = p;
                c->lastRotation_ = r;
            }
        }
        int layer = object->GetLayer();
        if (layer != c->lastLayer_)
        {
            impl_->SetColliderLayer(*proxy, layer);
            c->lastLayer_ = layer;
        }
    }
}

void PhysicsWorld::SyncOut()
{
    bool moved = false;
    for (Rigidbody* rb : bodies_)
    {
        const btRigidBody& body = *rb->proxy_->body;
        if (!body.isActive() || (rb->isKinematic_ && rb->followsTransform_))
            continue;
        const btTransform& w = body.getWorldTransform();
        Vector3 p = FromBt(w.getOrigin());
        Quaternion r = FromBt(w.getRotation());
        if (p == rb->lastPosition_ && r == rb->lastRotation_)
            continue;
        Transform* t = rb->GetTransform();
        t->SetPositionAndRotation(p, r);
        rb->lastPosition_ = t->Position();
        rb->lastRotation_ = t->Rotation();
        moved = true;
    }
    if (!moved)
        return;
    // Colliders on child objects of a body moved with it; that is not a move of their own.
    for (Collider* c : colliders_)
    {
        if (c->body_ == nullptr || c->body_->GetSceneObject() == c->GetSceneObject())
            continue;
        Transform* t = c->GetTransform();
        c->lastPosition_ = t->Position();
        c->lastRotation_ = t->Rotation();
    }
}

void PhysicsWorld::Register(Collider* collider)
{
    colliders_.push_back(collider);
}

void PhysicsWorld::Unregister(Collider* collider)
{
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), collider), colliders_.end());
}

void PhysicsWorld::Register(Rigidbody* body)
{
    bodies_.push_back(body);
    WakeJointsWaitingFor(body);
    WakeJointsWaitingFor(body->GetSceneObject());
}

void PhysicsWorld::Unregister(Rigidbody* body)
{
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
    // A joint waiting for a body that goes is tried again: a connected body destroyed leaves the
    // joint held by the world instead.
    WakeJointsWaitingFor(body);
}

void PhysicsWorld::Register(Joint* joint)
{
    joints_.push_back(joint);
    joint->sequence_ = nextJointSequence_++;
    QueueJointBuild(joint);
}

void PhysicsWorld::Unregister(Joint* joint)
{
    joints_.erase(std::remove(joints_.begin(), joints_.end(), joint), joints_.end());
    DropJoint(joint);
}

void PhysicsWorld::StopWaiting(Joint* joint)
{
    if (!joint->waiting_)
        return;
    jointsWaiting_.erase(std::remove_if(jointsWaiting_.begin(), jointsWaiting_.end(),
                                        [joint](const WaitingJoint& w) { return w.joint == joint; }),
                         jointsWaiting_.end());
    joint->waiting_ = false;
}

void PhysicsWorld::QueueJointBuild(Joint* joint)
{
    StopWaiting(joint);
    if (!joint->queued_)
    {
        joint->queued_ = true;
        jointsToBuild_.push_back(joint);
    }
}

void PhysicsWorld::WaitForBody(Joint* joint, const void* bodyOrObject)
{
    if (joint->waiting_ || joint->queued_)
        return;
    joint->waiting_ = true;
    jointsWaiting_.push_back({bodyOrObject, joint});
}

void PhysicsWorld::WakeJointsWaitingFor(const void* key)
{
    size_t kept = 0;
    for (const WaitingJoint& w : jointsWaiting_)
    {
        if (w.key != key)
        {
            jointsWaiting_[kept++] = w;
            continue;
        }
        w.joint->waiting_ = false;
        if (!w.joint->queued_)
        {
            w.joint->queued_ = true;
            jointsToBuild_.push_back(w.joint);
        }
    }
    jointsWaiting_.resize(kept);
}

void PhysicsWorld::DropJoint(Joint* joint)
{
    if (joint->queued_)
        jointsToBuild_.erase(std::remove(jointsToBuild_.begin(), jointsToBuild_.end(), joint),
                             jointsToBuild_.end());
    joint->queued_ = false;
    StopWaiting(joint);
}

void PhysicsWorld::ReleaseJointsOf(Rigidbody* body)
{
    for (Joint* j : joints_)
    {
        if (j->Involves(body))
            j->Unbuild();
    }
}

} // namespace Engine
