// Overlap queries, the closest point on a collider and its bounds.
#include "engine/physics/PhysicsWorldImplInternal.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>

namespace Engine
{

using namespace PhysicsWorldDetail;

namespace
{

// Finds the colliders a shape overlaps and measures single colliders. A query first gathers
// candidates by bounds from the broadphase trees, then filters them and tests each collider
// exactly, so a compound body reports its children separately. The gathering buffers belong to the
// world and are reused, so one query must end before the next begins. Closest points and bounds
// work straight from a collider's shape and its current world pose.
struct AabbCollector : btDbvt::ICollide
{
    btAlignedObjectArray<const btCollisionObject*>* objects = nullptr;
    void Process(const btDbvtNode* leaf) override
    {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        objects->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

// Remembers the first accepted collider that really touches the query object. It holds references
// to the world and the filter, so both must outlive the contact test.
struct OverlapCollector : btCollisionWorld::ContactResultCallback
{
    const btCollisionObject* query;
    ColliderProxy* found = nullptr;
    const PhysicsWorldImpl& world;
    const QueryFilter& filter;

    OverlapCollector(const btCollisionObject* q, const PhysicsWorldImpl& w, const QueryFilter& f)
        : query(q), world(w), filter(f)
    {
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override
    {
        // Bullet also reports points that are near but still apart; only touching or penetrating
        // ones count as overlap.
        if (cp.getDistance() > 0.0f)
            return 0.0f;
        // Bullet may hand over the two objects in either order, so the query is recognized by its
        // address and the child index is taken from the opposite side.
        const btCollisionObjectWrapper* other = wrap0->getCollisionObject() == query ? wrap1 : wrap0;
        int index = wrap0->getCollisionObject() == query ? index1 : index0;
        ColliderProxy* c = world.ResolveCollider(other->getCollisionObject(), index);
        if (c != nullptr && world.Accepts(*c, filter) && found == nullptr)
            found = c;
        return 0.0f;
    }
};

} // namespace

bool PhysicsWorldImpl::OverlapsCollider(btCollisionObject& query, ColliderProxy& c) const
{
    // The caller's filter isn't applied here; Overlap has checked it before calling.
    const QueryFilter any;
    if (c.object)
    {
        // A sphere against a mesh takes the closed-form test; other combinations go through
        // Bullet's contact test.
        if (c.desc.type == ShapeType::Mesh &&
            query.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        {
            const auto& sphere = static_cast<const btSphereShape&>(*query.getCollisionShape());
            return SphereOverlapsMesh(c, c.object->getWorldTransform(), query.getWorldTransform().getOrigin(),
                                      sphere.getRadius());
        }
        OverlapCollector cb(&query, *this, any);
        world_->contactPairTest(&query, c.object.get(), cb);
        return cb.found == &c;
    }
    // A child of a body's compound, tested on its own.
    btCollisionObject child;
    // This temporary object never enters the world. It carries the collider's own pointer and
    // kind, so ResolveCollider returns c directly instead of looking up a child index.
    child.setCollisionShape(c.shape.get());
    child.setWorldTransform(ShapeWorldTransform(c));
    child.setUserPointer(&c);
    child.setUserIndex(static_cast<int>(ObjectKind::Collider));
    OverlapCollector cb(&query, *this, any);
    world_->contactPairTest(&query, &child, cb);
    return cb.found == &c;
}

void PhysicsWorldImpl::Overlap(btCollisionObject& query, const QueryFilter& filter,
                               std::vector<ColliderProxy*>& out)
{
    out.clear();
    btVector3 mn, mx;
    query.getCollisionShape()->getAabb(query.getWorldTransform(), mn, mx);
    btDbvtVolume volume = btDbvtVolume::FromMM(mn, mx);
    btAlignedObjectArray<const btCollisionObject*>& candidates = candidates_;
    // Resizing to zero empties the list but keeps its memory for the next query.
    candidates.resize(0);
    AabbCollector collector;
    collector.objects = &candidates;
    const auto walk = [&](const btDbvt& tree)
    {
        if (tree.m_root != nullptr)
            tree.collideTVNoStackAlloc(tree.m_root, volume, nodeStack_, collector);
    };
    // Without triggers the solid proxies' own tree is enough; else Bullet's two trees.
    if (!filter.hitTriggers)
        walk(broadphase_->SolidTree());
    else
        for (const btDbvt& tree : broadphase_->m_sets)
            walk(tree);
    for (int i = 0; i < candidates.size(); ++i)
    {
        const btCollisionObject* object = candidates[i];
        // Bounds alone let in too much, so the filter comes before the costlier shape test. For a
        // lone collider this check is complete; a body passes when one child does, hence the
        // second check per child.
        if (!AcceptsObject(object, filter))
            continue;
        if (object->getUserIndex() == static_cast<int>(ObjectKind::Body))
        {
            // Test each accepted child on its own so that every overlapping one is reported.
            const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
            for (ColliderProxy* c : body->children)
            {
                if (Accepts(*c, filter) && OverlapsCollider(query, *c))
                    out.push_back(c);
            }
            continue;
        }
        auto* c = static_cast<ColliderProxy*>(object->getUserPointer());
        if (OverlapsCollider(query, *c))
            out.push_back(c);
    }
    // Sorting by id makes the result independent of the order in which the trees were walked, and
    // puts duplicates side by side, which std::unique needs.
    std::sort(out.begin(), out.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void PhysicsWorldImpl::OverlapSphere(Vector3 center, float radius, const QueryFilter& filter,
                                     std::vector<ColliderProxy*>& out)
{
    ++overlapCount_;
    // The floor keeps a zero or negative radius usable as a tiny sphere: 0 becomes 0.0005.
    btSphereShape sphere(std::max(radius, 0.0005f));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Overlap(query, filter, out);
}

void PhysicsWorldImpl::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                  const QueryFilter& filter, std::vector<ColliderProxy*>& out)
{
    ++overlapCount_;
    // A mirrored scale can make extents negative, and a box needs positive ones: (-1, 2, 1)
    // becomes (1, 2, 1).
    btBoxShape box(ToBt(AbsScale(halfExtents)));
    // Bullet keeps the outer size when the margin changes, so the box still has the half extents
    // asked for.
    box.setMargin(0.0f);
    btCollisionObject query;
    query.setCollisionShape(&box);
    // Normalizing keeps the pose a pure rotation, so the box isn't distorted.
    query.setWorldTransform(ToBt(center, orientation.Normalized()));
    Overlap(query, filter, out);
}

Vector3 PhysicsWorldImpl::ClosestPoint(ColliderProxy& c, Vector3 position)
{
    btTransform t = ShapeWorldTransform(c);
    btVector3 local = t.invXform(ToBt(position));
    // Starts as the position itself, so a point inside a box, sphere or capsule comes back
    // unchanged.
    btVector3 result = local;
    switch (c.desc.type)
    {
    case ShapeType::Box:
    {
        const auto& box = static_cast<const btBoxShape&>(*c.shape);
        // The margin is part of the box's real size, so it must be included. With half extents of
        // 1, a local point (3, 0.5, -2) clamps to (1, 0.5, -1).
        btVector3 half = box.getHalfExtentsWithMargin();
        result.setValue(std::clamp(local.x(), -half.x(), half.x()),
                        std::clamp(local.y(), -half.y(), half.y()),
                        std::clamp(local.z(), -half.z(), half.z()));
        break;
    }
    case ShapeType::Sphere:
    {
        float r = static_cast<const btSphereShape&>(*c.shape).getRadius();
        // The test for being outside also keeps a point at the very centre from being normalized,
        // which has no direction to give.
        if (local.length2() > r * r)
            result = local.normalized() * r;
        break;
    }
    case ShapeType::Capsule:
    {
        const auto& capsule = static_cast<const btCapsuleShape&>(*c.shape);
        int axis = capsule.getUpAxis();
        // Half the length of the straight part, without the round caps. With half 1, radius 0.5
        // and the y axis up, local (0, 3, 0) clamps to (0, 1, 0) on the axis and ends at (0, 1.5,
        // 0).
        float half = capsule.getHalfHeight();
        float r = capsule.getRadius();
        btVector3 onAxis(0, 0, 0);
        onAxis[axis] = std::clamp(local[axis], -half, half);
        btVector3 d = local - onAxis;
        if (d.length2() > r * r)
            result = onAxis + d.normalized() * r;
        break;
    }
    case ShapeType::Mesh:
        break;
    }
    return FromBt(t * result);
}

void PhysicsWorldImpl::ColliderAabb(const ColliderProxy& c, Vector3& min, Vector3& max) const
{
    btVector3 mn, mx;
    // The box is aligned to the world axes around the posed shape, so turning a collider can
    // enlarge its bounds.
    c.shape->getAabb(ShapeWorldTransform(c), mn, mx);
    min = FromBt(mn);
    max = FromBt(mx);
}

} // namespace Engine
