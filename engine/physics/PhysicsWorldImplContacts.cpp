// Stepping and contact events: the step, the touching pairs compared with the last step's, dispatch.
#include "engine/physics/PhysicsWorldImplInternal.h"

#include <algorithm>

namespace Engine
{

using namespace PhysicsWorldDetail;

void PhysicsWorldImpl::Step(float dt)
{
    if (dt <= 0.0f)
        return;
    if (dt != lastDt_)
    {
        lastDt_ = dt;
        for (BodyProxy* b : bodies_)
            SetBodyDrag(*b, b->drag, b->angularDrag);
    }
    for (BodyProxy* b : bodies_)
    {
        if (!b->pendingLinear.isZero() || !b->pendingAngular.isZero())
        {
            if (!b->kinematic)
            {
                b->body->setLinearVelocity(b->body->getLinearVelocity() + b->pendingLinear);
                b->body->setAngularVelocity(b->body->getAngularVelocity() + b->pendingAngular);
            }
            b->pendingLinear.setZero();
            b->pendingAngular.setZero();
        }
        if (b->maxLinearSpeed > 0.0f && !b->kinematic)
        {
            const btVector3 v = b->body->getLinearVelocity();
            const btScalar speed2 = v.length2();
            if (speed2 > b->maxLinearSpeed * b->maxLinearSpeed)
                b->body->setLinearVelocity(v * (b->maxLinearSpeed / btSqrt(speed2)));
        }
        if (b->kinematic && !b->inWorld)
        {
            // The velocity Bullet gives a kinematic body in the world, from its pose to its target.
            btVector3 linear(0, 0, 0);
            btVector3 angular(0, 0, 0);
            if (b->hasMoveTarget)
                btTransformUtil::calculateVelocity(b->body->getWorldTransform(), b->moveTarget, dt, linear,
                                                   angular);
            b->body->setLinearVelocity(linear);
            b->body->setAngularVelocity(angular);
        }
        if (!b->hasMoveTarget)
            continue;
        b->hasMoveTarget = false;
        if (b->kinematic)
        {
            // Bullet derives the kinematic velocity from the old and new pose, so a moving
            // platform carries what rests on it.
            b->body->setWorldTransform(b->moveTarget);
        }
        else
        {
            b->body->setWorldTransform(b->moveTarget);
            b->body->setInterpolationWorldTransform(b->moveTarget);
            b->body->activate(true);
        }
        UpdateFollowers(*b);
    }
    for (BodyProxy* b : bodies_)
        b->velocityBefore = b->body->getLinearVelocity();
    world_->stepSimulation(dt, 0, dt);
    SleepStatics();
    // Only dynamic bodies move in Bullet's step; a kinematic one's followers went with its move above.
    for (BodyProxy* b : bodies_)
    {
        if (!b->followers.empty() && !b->kinematic && b->body->isActive())
            UpdateFollowers(*b);
    }
    ++stepCount_;
    CollectPairs();
}

void PhysicsWorldImpl::DispatchEvents()
{
    if (sink_ == nullptr || dispatching_)
        return;
    dispatching_ = true;
    for (size_t i = 0; i < events_.size(); ++i)
    {
        PairEvent e = events_[i];
        if (e.a == nullptr)
            continue;
        if (e.kind != PairEventKind::Exit)
        {
            uint64_t key = PairKey(e.a->id, e.b->id);
            auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                                       [](const PairState& p, uint64_t k) { return p.key < k; });
            if (it != pairs_.end() && it->key == key)
                it->entered = true;
        }
        sink_->OnPairEvent(e);
    }
    // Dispatched once: a second call (or a step without one) raises nothing twice.
    for (PairEvent& e : events_)
        e.a = e.b = nullptr;
    dispatching_ = false;
}

void PhysicsWorldImpl::CollectPairs()
{
    current_.clear();
    int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m)
    {
        btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        int n = manifold->getNumContacts();
        if (n == 0)
            continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int p = 0; p < n; ++p)
        {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            ColliderProxy* c0 = ResolveObject(o0, pt.m_index0);
            ColliderProxy* c1 = ResolveObject(o1, pt.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1)
                continue;
            bool swap = c1->id < c0->id;
            ColliderProxy* a = swap ? c1 : c0;
            ColliderProxy* b = swap ? c0 : c1;
            PairEvent* e = nullptr;
            if (!current_.empty() && current_.back().a == a && current_.back().b == b)
                e = &current_.back();
            else
            {
                if (GetIgnoreCollision(*a, *b))
                    continue;
                current_.emplace_back();
                e = &current_.back();
                e->a = a;
                e->b = b;
                e->trigger = a->trigger || b->trigger;
                e->pointCount = 0;
            }
            if (e->pointCount >= static_cast<int>(e->points.size()))
                continue;
            PairPoint& out = e->points[static_cast<size_t>(e->pointCount++)];
            out.pointOnA = swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
            out.pointOnB = swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
            out.normalOnB = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            out.distance = pt.getDistance();
        }
    }
    // Sorted by pair through a list of keys: an event carries four contact points, and sorting the
    // events themselves moved most of their bytes several times a step. Ties keep Bullet's order.
    order_.clear();
    for (size_t i = 0; i < current_.size(); ++i)
        order_.push_back({PairKey(current_[i].a->id, current_[i].b->id), static_cast<uint32_t>(i)});
    std::sort(order_.begin(), order_.end());
    // Several manifolds may describe one collider pair (a mesh, compound children): merge them.
    sorted_.clear();
    for (size_t k = 0; k < order_.size(); ++k)
    {
        const PairEvent& next = current_[order_[k].second];
        if (k > 0 && order_[k - 1].first == order_[k].first)
        {
            PairEvent& into = sorted_.back();
            for (int p = 0; p < next.pointCount && into.pointCount < static_cast<int>(into.points.size()); ++p)
                into.points[static_cast<size_t>(into.pointCount++)] = next.points[static_cast<size_t>(p)];
            continue;
        }
        sorted_.push_back(next);
    }
    current_.swap(sorted_);

    // Compare with the last step: both lists are sorted by key.
    events_.clear();
    nextPairs_.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < current_.size() || j < pairs_.size())
    {
        uint64_t ki = i < current_.size() ? PairKey(current_[i].a->id, current_[i].b->id) : UINT64_MAX;
        uint64_t kj = j < pairs_.size() ? pairs_[j].key : UINT64_MAX;
        if (ki <= kj)
        {
            PairEvent e = current_[i];
            bool entered = false;
            if (ki == kj)
            {
                entered = pairs_[j].entered;
                e.kind = pairs_[j].trigger == e.trigger ? PairEventKind::Stay : PairEventKind::Enter;
                ++j;
            }
            else
            {
                e.kind = PairEventKind::Enter;
            }
            if (e.kind == PairEventKind::Enter)
                entered = false;
            events_.push_back(e);
            nextPairs_.push_back({ki, e.a, e.b, e.trigger, entered});
            ++i;
        }
        else
        {
            const PairState& old = pairs_[j];
            if (old.entered)
            {
                PairEvent e;
                e.a = old.a;
                e.b = old.b;
                e.kind = PairEventKind::Exit;
                e.trigger = old.trigger;
                events_.push_back(e);
            }
            ++j;
        }
    }
    pairs_.swap(nextPairs_);
}

void PhysicsWorldImpl::CleanPairs(btCollisionObject* object)
{
    if (object == nullptr || object->getBroadphaseHandle() == nullptr)
        return;
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    // A cleaned pair is tested again at the next step only if one side is awake; followers always
    // are, a body may be resting. The static colliders in its pairs wake for that step (the pairs stay
    // in the cache; only their algorithms go), the rest of the level sleeps on.
    for (int i = 0; i < pairs.size(); ++i)
    {
        btBroadphasePair& pair = pairs[i];
        if (pair.m_pProxy0 != proxy && pair.m_pProxy1 != proxy)
            continue;
        cache->cleanOverlappingPair(pair, dispatcher_.get());
        const btBroadphaseProxy* other = pair.m_pProxy0 == proxy ? pair.m_pProxy1 : pair.m_pProxy0;
        const auto* otherObject = static_cast<const btCollisionObject*>(other->m_clientObject);
        if (otherObject->getUserIndex() == static_cast<int>(ObjectKind::Collider))
            WakeStatic(*static_cast<ColliderProxy*>(otherObject->getUserPointer()));
    }
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider))
        WakeStatic(*static_cast<ColliderProxy*>(object->getUserPointer()));
}

void PhysicsWorldImpl::CleanAllPairs()
{
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        cache->cleanOverlappingPair(pairs[i], dispatcher_.get());
    WakeAllStatics();
}

} // namespace Engine
