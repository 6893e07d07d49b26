// Collision filtering: layer masks, ignored collider pairs, and what a query accepts.
#include "engine/physics/PhysicsWorldImplInternal.h"

#include <algorithm>

namespace Engine
{

using namespace PhysicsWorldDetail;

// Decides which objects may touch and which colliders a query may report. Layer rules are bit
// masks and ignored collider pairs are a sorted list of keys; NeedsCollision weighs both along
// with body and trigger state, while Accepts and AcceptsObject look only at the query's own
// filter. Changing a rule must also clean the cached pairs, or contacts already under way would go
// on under the old one.
void PhysicsWorldImpl::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return;
    // LayersCollide reads only the first object's mask, so both directions are written: for layers
    // 3 and 5, bit 5 of mask 3 and bit 3 of mask 5.
    auto set = [&](int x, int y)
    {
        if (ignore)
            layerMasks_[static_cast<size_t>(x)] &= ~(1u << y);
        else
            layerMasks_[static_cast<size_t>(x)] |= (1u << y);
    };
    set(a, b);
    set(b, a);
    // Cleaning reaches only pairs already in the cache, so newly allowed layers need a fresh
    // overlap search first. Ignoring only takes contacts away and needs none.
    if (!ignore)
    {
        btCollisionObjectArray& objects = world_->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
        {
            const int layer = LayerOfObject(objects[i]);
            if (layer == a || layer == b)
                FindPairsAgain(objects[i]);
        }
    }
    CleanAllPairs();
}

bool PhysicsWorldImpl::LayersCollide(const btCollisionObject* a, const btCollisionObject* b) const
{
    // Masking with 31 keeps the index and the shift inside the 32 layers; a layer of 33 would read
    // as 1.
    return (layerMasks_[static_cast<size_t>(LayerOfObject(a) & 31)] & (1u << (LayerOfObject(b) & 31))) != 0;
}

void PhysicsWorldImpl::FindPairsAgain(btCollisionObject* object)
{
    btBroadphaseProxy* proxy = object != nullptr ? object->getBroadphaseHandle() : nullptr;
    if (proxy == nullptr)
        return;
    // Bullet's forced update searches both bounds trees for the proxy's overlaps at once.
    const btVector3 min = proxy->m_aabbMin;
    const btVector3 max = proxy->m_aabbMax;
    // The bounds go back unchanged: the call is made for its search, not to move the proxy.
    broadphase_->setAabbForceUpdate(proxy, min, max, dispatcher_.get());
}

bool PhysicsWorldImpl::GetIgnoreLayerCollision(int a, int b) const
{
    // A layer out of range counts as not ignored, in line with IgnoreLayerCollision, which leaves
    // such layers alone.
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return false;
    return (layerMasks_[static_cast<size_t>(a)] & (1u << b)) == 0;
}

uint32_t PhysicsWorldImpl::LayerCollisionMask(int layer) const
{
    if (layer < 0 || layer >= 32)
        return 0;
    return layerMasks_[static_cast<size_t>(layer)];
}

void PhysicsWorldImpl::IgnoreCollision(ColliderProxy& a, ColliderProxy& b, bool ignore)
{
    // PairKey orders the two ids, so (7, 2) and (2, 7) share one key. Inserting at the lower bound
    // keeps the list sorted for GetIgnoreCollision's binary search and free of duplicates, so one
    // erase is enough.
    uint64_t key = PairKey(a.id, b.id);
    auto it = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), key);
    bool present = it != ignoredPairs_.end() && *it == key;
    if (ignore && !present)
        ignoredPairs_.insert(it, key);
    else if (!ignore && present)
        ignoredPairs_.erase(it);
    // A collider without an object of its own is part of its body's compound, so the body's pairs
    // are cleaned instead. With neither, CleanPairs gets null and returns.
    CleanPairs(a.object ? a.object.get() : (a.body ? a.body->body.get() : nullptr));
    CleanPairs(b.object ? b.object.get() : (b.body ? b.body->body.get() : nullptr));
}

bool PhysicsWorldImpl::GetIgnoreCollision(const ColliderProxy& a, const ColliderProxy& b) const
{
    if (ignoredPairs_.empty())
        return false;
    return std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(), PairKey(a.id, b.id));
}

bool PhysicsWorldImpl::NeedsCollision(const btCollisionObject* a, const btCollisionObject* b) const
{
    struct Side
    {
        int layer = 0;
        bool trigger = false;
        // Stays false for a collider object even when it belongs to a body; such an object counts
        // through hasBody, which matters only once a trigger is involved.
        bool dynamic = false;
        bool hasBody = false;
        BodyProxy* body = nullptr;
        ColliderProxy* collider = nullptr;
    };
    auto describe = [](const btCollisionObject* o)
    {
        Side s;
        if (o->getUserIndex() == static_cast<int>(ObjectKind::Body))
        {
            s.body = static_cast<BodyProxy*>(o->getUserPointer());
            s.layer = s.body->layer;
            s.dynamic = !s.body->kinematic;
            s.hasBody = true;
        }
        else
        {
            s.collider = static_cast<ColliderProxy*>(o->getUserPointer());
            s.layer = s.collider->layer;
            s.trigger = s.collider->trigger;
            s.body = s.collider->body;
            s.hasBody = s.body != nullptr;
        }
        return s;
    };
    Side sa = describe(a);
    Side sb = describe(b);
    // The null test matters: two colliders without bodies would otherwise compare equal and pass
    // for parts of one body.
    if (sa.body != nullptr && sa.body == sb.body)
        return false;
    if (!LayersCollide(a, b))
        return false;
    // Two solids need a dynamic body on one side, so kinematic against static is dropped. With a
    // trigger on either side, any body will do, even a kinematic one.
    if (!sa.trigger && !sb.trigger)
    {
        if (!sa.dynamic && !sb.dynamic)
            return false;
    }
    else if (!sa.hasBody && !sb.hasBody)
    {
        return false;
    }
    if (!ignoredPairs_.empty())
    {
        // Left out only when every collider pair across the two objects is ignored.
        auto colliders = [](const Side& s, ColliderProxy* const*& begin, ColliderProxy* const*& end)
        {
            // The range points into the Side itself, so sa and sb must outlive the loops below.
            if (s.collider != nullptr)
            {
                begin = &s.collider;
                end = begin + 1;
            }
            else
            {
                begin = s.body->children.data();
                end = begin + s.body->children.size();
            }
        };
        ColliderProxy* const* a0;
        ColliderProxy* const* a1;
        ColliderProxy* const* b0;
        ColliderProxy* const* b1;
        colliders(sa, a0, a1);
        colliders(sb, b0, b1);
        // A body without children has no pair that could be ignored; without this exit the empty
        // loops would end in false.
        if (a0 == a1 || b0 == b1)
            return true;
        for (auto x = a0; x != a1; ++x)
        {
            for (auto y = b0; y != b1; ++y)
            {
                // One pair still allowed keeps the whole objects together: with children 1 and 2
                // against collider 9, ignoring (1, 9) leaves (2, 9). CollectPairs then drops the
                // ignored pair from the events.
                if (!GetIgnoreCollision(**x, **y))
                    return true;
            }
        }
        return false;
    }
    return true;
}

ColliderProxy* PhysicsWorldImpl::ResolveCollider(const btCollisionObject* object, int childIndex) const
{
    return ResolveObject(object, childIndex);
}

bool PhysicsWorldImpl::Accepts(const ColliderProxy& c, const QueryFilter& filter) const
{
    if ((filter.layerMask & (1u << (c.layer & 31))) == 0)
        return false;
    if (c.trigger && !filter.hitTriggers)
        return false;
    for (const Collider* ignored : filter.ignore)
    {
        // Null entries are skipped so that they can't match a collider whose owner is null.
        if (ignored != nullptr && ignored == c.owner)
            return false;
    }
    return true;
}

bool PhysicsWorldImpl::AcceptsObject(const btCollisionObject* object, const QueryFilter& filter) const
{
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider))
        return Accepts(*static_cast<const ColliderProxy*>(object->getUserPointer()), filter);
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Body))
    {
        const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
        for (const ColliderProxy* c : body->children)
        {
            // One accepted child lets the whole body through, so the caller must test the children
            // again one by one, as Overlap does.
            if (Accepts(*c, filter))
                return true;
        }
    }
    return false;
}

btTransform PhysicsWorldImpl::ShapeWorldTransform(const ColliderProxy& c) const
{
    // The offset is relative to the body when there is one; otherwise it is already the world
    // pose.
    if (c.body != nullptr)
        return c.body->body->getWorldTransform() * c.offset;
    return c.offset;
}

} // namespace Engine
