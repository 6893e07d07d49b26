// Casts: rays and swept shapes against the world, a ray against one collider, and hit texture coordinates.
#include "engine/physics/PhysicsWorldImplInternal.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

using namespace PhysicsWorldDetail;

namespace
{

// Nearest hit first. std::sort isn't stable and Bullet's reporting order isn't fixed, so equal
// distances fall back to the collider id: two hits at 2.0 on colliders 7 and 4 come out as 4, then
// 7, on every run.
void SortHits(std::vector<ProxyHit>& hits)
{
    std::sort(hits.begin(), hits.end(),
              [](const ProxyHit& a, const ProxyHit& b)
              {
                  if (a.distance != b.distance)
                      return a.distance < b.distance;
                  return a.collider->id < b.collider->id;
              });
}

// Holds the list to one hit per collider with a linear scan. A ray through a mesh can report
// several of its triangles; if they come at 5.0, 3.0 and 4.0, the entry is replaced once and ends
// at 3.0.
void KeepNearest(std::vector<ProxyHit>& out, const ProxyHit& hit)
{
    for (ProxyHit& h : out)
    {
        if (h.collider == hit.collider)
        {
            if (hit.distance < h.distance)
                h = hit;
            return;
        }
    }
    out.push_back(hit);
}

// Receives Bullet's ray hits in one of two modes: with a list set in `all` it gathers the nearest
// hit per collider, otherwise it narrows down to a single best hit. The world and filter are held
// by reference, so both must outlive the rayTest call.
struct RayCollector : btCollisionWorld::RayResultCallback
{
    const PhysicsWorldImpl& world;
    const QueryFilter& filter;
    btVector3 from;
    btVector3 to;
    // Bullet reports hits as a fraction of the segment; this turns them into distances, so a
    // fraction of 0.25 on a ray of length 8 gives 2.
    float length;
    std::vector<ProxyHit>* all = nullptr;
    ProxyHit best;

    RayCollector(const PhysicsWorldImpl& w, const QueryFilter& f, btVector3 a, btVector3 b, float len)
        : world(w), filter(f), from(a), to(b), length(len)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        // Early rejection per Bullet object, before any shape is tested. It replaces the base
        // class's group and mask check. A body can stand for several colliders, so addSingleResult
        // filters again once the exact collider is known.
        return world.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        // For a mesh this is the triangle number, but for a compound Bullet puts the child number
        // in the same field. ResolveCollider needs it to tell which collider of a body was hit.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* c = world.ResolveCollider(r.m_collisionObject, index);
        // Returning the unchanged fraction discards the hit without shortening the ray, so a
        // filtered collider can't hide one behind it.
        if (c == nullptr || !world.Accepts(*c, filter))
            return m_closestHitFraction;
        ProxyHit hit;
        hit.collider = c;
        hit.normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.point = from.lerp(to, r.m_hitFraction);
        hit.distance = r.m_hitFraction * length;
        // A compound's child number must not pass for a triangle, since FillTexture would use it
        // to index the mesh. Anything but a mesh gets -1.
        hit.triangleIndex = c->desc.type == ShapeType::Mesh ? index : -1;
        if (all != nullptr)
        {
            KeepNearest(*all, hit);
            // The fraction stays at its starting value of 1, so Bullet goes on reporting hits to
            // the far end of the ray.
            return m_closestHitFraction;
        }
        // The null test lets the first hit through even at fraction 1, the very end of the ray,
        // where the comparison alone would refuse it. Setting m_collisionObject below is also what
        // makes hasHit() true.
        if (m_collisionObject == nullptr || r.m_hitFraction < m_closestHitFraction)
        {
            best = hit;
            // Returning a smaller fraction lets Bullet skip whatever lies farther than the best
            // hit so far.
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;
    }
};

// Gathers the nearest sweep hit per collider into `out`. Its broad phase filter also decides what
// Bullet sweeps at all: sphere sweeps divert meshes to a side list, and bodies already overlapped
// at the start are passed over.
struct SweepCollector : btCollisionWorld::ConvexResultCallback
{
    const PhysicsWorldImpl& world;
    const QueryFilter& filter;
    float length;
    std::vector<ProxyHit>* out;

    // Sphere sweeps leave mesh colliders to SweepSphereMesh and list them here.
    std::vector<ColliderProxy*>* meshes = nullptr;
    // Bodies whose every accepted collider the shape overlaps at its start are left out: their
    // hits would be dropped anyway, and sweeping from inside a shape is Bullet's slowest case.
    // Either the colliders known to overlap, or the shape at its start to test against.
    const std::vector<ColliderProxy*>* overlapping = nullptr;
    btCollisionObject* start = nullptr;

    SweepCollector(const PhysicsWorldImpl& w, const QueryFilter& f, float len, std::vector<ProxyHit>* o)
        : world(w), filter(f), length(len), out(o)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!world.AcceptsObject(object, filter))
            return false;
        // The user index tells what the user pointer refers to: a ColliderProxy for a collider
        // with its own object, a BodyProxy otherwise. It has to be checked before either cast.
        if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider))
        {
            auto* c = static_cast<ColliderProxy*>(object->getUserPointer());
            if (meshes != nullptr && c->desc.type == ShapeType::Mesh)
            {
                // Queued for the caller, which runs SweepSphereMesh on the list after
                // convexSweepTest returns. Answering false keeps Bullet from sweeping the mesh as
                // well.
                meshes->push_back(c);
                return false;
            }
            return true;
        }
        // With neither kind of start information there is nothing to rule a body out with, so it
        // is swept.
        if (overlapping == nullptr && start == nullptr)
            return true;
        const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
        for (ColliderProxy* c : body->children)
        {
            if (!world.Accepts(*c, filter))
                continue;
            bool inside = overlapping != nullptr
                              ? std::find(overlapping->begin(), overlapping->end(), c) != overlapping->end()
                              : world.OverlapsCollider(*start, *c);
            // One accepted child that is clear of the start is enough to sweep the whole body,
            // because Bullet takes the compound as a unit. Hits on its overlapped children can
            // still arrive, and the callers sort those out.
            if (!inside)
                return true;
        }
        // Also reached when the filter accepts none of the children, so such a body isn't swept
        // either.
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* c = world.ResolveCollider(r.m_hitCollisionObject, index);
        if (c == nullptr || !world.Accepts(*c, filter))
            return m_closestHitFraction;
        ProxyHit hit;
        hit.collider = c;
        hit.normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, Bullet gives this point in world space for convex sweeps, so it needs
        // no transform, unlike the normal.
        hit.point = r.m_hitPointLocal;
        hit.distance = r.m_hitFraction * length;
        hit.triangleIndex = c->desc.type == ShapeType::Mesh ? index : -1;
        KeepNearest(*out, hit);
        // Never shortened, so the sweep reports hits along its full length. ConvexCastClosest
        // depends on this: its nearest hit may turn out to overlap the start, and it then needs
        // the next one.
        return m_closestHitFraction;
    }
};

} // namespace

static float ClampDistance(float maxDistance)
{
    // Written as a negated comparison so that NaN, which fails every comparison, ends up at the
    // maximum along with infinity and oversized values. Negative distances become 0 below: -3
    // gives 0, 10 stays 10.
    if (!(maxDistance < PhysicsWorldImpl::kMaxQueryDistance))
        return PhysicsWorldImpl::kMaxQueryDistance;
    return std::max(maxDistance, 0.0f);
}

// Closest hit along the ray. `hit` is written only on success, so the caller's value survives a
// miss, a zero direction or a zero length.
bool PhysicsWorldImpl::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                               const QueryFilter& filter, ProxyHit& hit)
{
    ++castCount_;
    Vector3 dir = direction.Normalized();
    float length = ClampDistance(maxDistance);
    if (dir.SqrMagnitude() == 0.0f || length <= 0.0f)
        return false;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * length);
    RayCollector cb(*this, filter, from, to, length);
    SolidOnlyScope solidOnly(*broadphase_, !filter.hitTriggers);
    world_->rayTest(from, to, cb);
    if (!cb.hasHit())
        return false;
    hit = cb.best;
    // Texture coordinates are worked out once for the winner rather than for each candidate the
    // callback saw.
    FillTexture(hit);
    return true;
}

// Like Raycast, but returns the nearest hit on every collider crossed, sorted by distance. `out`
// is cleared before the early return, so bad input yields an empty list and no stale hits.
void PhysicsWorldImpl::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                  const QueryFilter& filter, std::vector<ProxyHit>& out)
{
    ++castCount_;
    out.clear();
    Vector3 dir = direction.Normalized();
    float length = ClampDistance(maxDistance);
    if (dir.SqrMagnitude() == 0.0f || length <= 0.0f)
        return;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * length);
    RayCollector cb(*this, filter, from, to, length);
    // Switches the collector to gathering; `best` is not filled in this mode.
    cb.all = &out;
    SolidOnlyScope solidOnly(*broadphase_, !filter.hitTriggers);
    world_->rayTest(from, to, cb);
    SortHits(out);
    for (ProxyHit& h : out)
        FillTexture(h);
}

// Every collider the shape touches, one hit each. `length` must be the distance between the
// origins of `from` and `to`, since hit fractions are scaled by it and the direction is divided by
// it. Uses scratchColliders_ and scratchMeshes_, so it must not be re-entered while it runs.
void PhysicsWorldImpl::ConvexCastAll(const btConvexShape& shape, const btTransform& from,
                                     const btTransform& to, float length, const QueryFilter& filter,
                                     std::vector<ProxyHit>& out)
{
    // What the shape overlaps where it starts is reported at distance 0, point zero and the
    // normal against the sweep; the sweep adds the rest.
    btCollisionObject query;
    query.setCollisionShape(const_cast<btConvexShape*>(&shape));
    query.setWorldTransform(from);
    Overlap(query, filter, scratchColliders_);
    out.clear();
    btVector3 dir = to.getOrigin() - from.getOrigin();
    // A sweep that goes nowhere has no direction to oppose, and normalizing a zero vector would
    // divide by zero, so its overlaps get a zero normal.
    btVector3 back = dir.fuzzyZero() ? btVector3(0, 0, 0) : -dir.normalized();
    for (ColliderProxy* c : scratchColliders_)
    {
        ProxyHit h;
        h.collider = c;
        h.normal = back;
        out.push_back(h);
    }
    // Marks where the start overlaps end. The filter further down begins here; from the front it
    // would match and remove the overlaps themselves.
    size_t overlapping = out.size();
    if (length > 0.0f)
    {
        bool sphere = shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
        scratchMeshes_.clear();
        SweepCollector cb(*this, filter, length, &out);
        cb.meshes = sphere ? &scratchMeshes_ : nullptr;
        // The overlap list is already at hand, so the collector looks colliders up in it instead
        // of testing shapes again.
        cb.overlapping = &scratchColliders_;
        SolidOnlyScope solidOnly(*broadphase_, !filter.hitTriggers);
        world_->convexSweepTest(&shape, from, to, cb, 0.0f);
        for (ColliderProxy* mesh : scratchMeshes_)
        {
            ProxyHit h;
            // A mesh overlapped at the start already has its distance 0 entry, so it is looked up
            // first and not swept. `dir / length` is the unit direction.
            if (std::find(scratchColliders_.begin(), scratchColliders_.end(), mesh) ==
                    scratchColliders_.end() &&
                SweepSphereMesh(*mesh, mesh->object->getWorldTransform(), from.getOrigin(), dir / length,
                                length, static_cast<const btSphereShape&>(shape).getRadius(), h))
                out.push_back(h);
        }
    }
    // A sweep hit on a collider that already overlaps at the start is dropped.
    out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(overlapping), out.end(),
                             [&](const ProxyHit& h)
                             {
                                 return std::find(scratchColliders_.begin(), scratchColliders_.end(),
                                                  h.collider) != scratchColliders_.end();
                             }),
              out.end());
    SortHits(out);
    for (ProxyHit& h : out)
        FillTexture(h);
}

// Nearest collider the shape runs into, leaving out those it overlaps at the start. Unlike
// ConvexCastAll it doesn't gather the overlaps up front; it sweeps, sorts, then checks candidates
// until one passes. `hit` is untouched when it returns false.
bool PhysicsWorldImpl::ConvexCastClosest(const btConvexShape& shape, const btTransform& from,
                                         const btTransform& to, float length, const QueryFilter& filter,
                                         ProxyHit& hit)
{
    if (length <= 0.0f)
        return false;
    // Sweep first, then test the start overlap only against what was hit, nearest first.
    btCollisionObject query;
    query.setCollisionShape(const_cast<btConvexShape*>(&shape));
    query.setWorldTransform(from);
    bool sphere = shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    scratchHits_.clear();
    scratchMeshes_.clear();
    SweepCollector cb(*this, filter, length, &scratchHits_);
    cb.meshes = sphere ? &scratchMeshes_ : nullptr;
    // Gives the collector the start shape itself, as no list of overlapping colliders exists here.
    cb.start = &query;
    {
        SolidOnlyScope solidOnly(*broadphase_, !filter.hitTriggers);
        world_->convexSweepTest(&shape, from, to, cb, 0.0f);
    }
    if (sphere)
    {
        float radius = static_cast<const btSphereShape&>(shape).getRadius();
        btVector3 dir = (to.getOrigin() - from.getOrigin()) / length;
        for (ColliderProxy* mesh : scratchMeshes_)
        {
            const btTransform& pose = mesh->object->getWorldTransform();
            ProxyHit h;
            // Meshes for a sphere get their start overlap test here, ahead of the sweep, so the
            // final loop needn't repeat it.
            if (!SphereOverlapsMesh(*mesh, pose, from.getOrigin(), radius) &&
                SweepSphereMesh(*mesh, pose, from.getOrigin(), dir, length, radius, h))
                scratchHits_.push_back(h);
        }
    }
    SortHits(scratchHits_);
    for (const ProxyHit& h : scratchHits_)
    {
        bool checked = sphere && h.collider->desc.type == ShapeType::Mesh;
        // An overlapped collider is skipped, not treated as a blocker. With hits at 0, 1.5 and 4
        // where the first overlaps the start, the second is tested next and returned if it is
        // clear; the third is never tested.
        if (!checked && OverlapsCollider(query, *h.collider))
            continue;
        hit = h;
        FillTexture(hit);
        return true;
    }
    return false;
}

// Sweeps a sphere for the closest hit. The radius is raised to at least 0.0005, so zero or
// negative input still gives Bullet a usable shape.
bool PhysicsWorldImpl::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                  const QueryFilter& filter, ProxyHit& hit)
{
    ++castCount_;
    Vector3 dir = direction.Normalized();
    float length = ClampDistance(maxDistance);
    if (dir.SqrMagnitude() == 0.0f)
        return false;
    btSphereShape sphere(std::max(radius, 0.0005f));
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    return ConvexCastClosest(sphere, from, to, length, filter, hit);
}

void PhysicsWorldImpl::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                     const QueryFilter& filter, std::vector<ProxyHit>& out)
{
    ++castCount_;
    Vector3 dir = direction.Normalized();
    // A zero direction isn't an early return here: length 0 skips the sweep, yet colliders
    // overlapping the sphere at the origin are still reported.
    float length = dir.SqrMagnitude() == 0.0f ? 0.0f : ClampDistance(maxDistance);
    btSphereShape sphere(std::max(radius, 0.0005f));
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    ConvexCastAll(sphere, from, to, length, filter, out);
}

// The points are the centres of the two end caps. From (0,0,0) and (0,2,0) with radius 0.5 comes a
// capsule centred at (0,1,0), 2 between cap centres and 3 from tip to tip.
bool PhysicsWorldImpl::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                   float maxDistance, const QueryFilter& filter, ProxyHit& hit)
{
    ++castCount_;
    Vector3 dir = direction.Normalized();
    float length = ClampDistance(maxDistance);
    if (dir.SqrMagnitude() == 0.0f)
        return false;
    Vector3 axis = point2 - point1;
    float axisLength = axis.Magnitude();
    // Bullet's capsule lies along Y, so it is turned from up onto the axis. Coinciding points
    // leave no axis to divide by; the capsule is then a sphere and identity serves.
    Quaternion rotation = axisLength > 1e-6f ? Quaternion::FromToRotation(Vector3::Up(), axis / axisLength)
                                             : Quaternion::Identity();
    btCapsuleShape capsule(std::max(radius, 0.0005f), axisLength);
    Vector3 mid = (point1 + point2) * 0.5f;
    btTransform from = ToBt(mid, rotation);
    btTransform to = ToBt(mid + dir * length, rotation);
    return ConvexCastClosest(capsule, from, to, length, filter, hit);
}

bool PhysicsWorldImpl::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, Quaternion orientation,
                               float maxDistance, const QueryFilter& filter, ProxyHit& hit)
{
    ++castCount_;
    Vector3 dir = direction.Normalized();
    float length = ClampDistance(maxDistance);
    if (dir.SqrMagnitude() == 0.0f)
        return false;
    // Mirrored extents are made positive, because a box needs non-negative half sizes.
    btBoxShape box(ToBt(AbsScale(halfExtents)));
    // No rounding margin, so the sweep uses the box's exact corners. Bullet keeps the outer size
    // the same when a box's margin changes.
    box.setMargin(0.0f);
    btTransform from = ToBt(center, orientation.Normalized());
    btTransform to = ToBt(center + dir * length, orientation.Normalized());
    return ConvexCastClosest(box, from, to, length, filter, hit);
}

// As in SphereCastAll, a zero direction still reports what the box overlaps where it stands.
void PhysicsWorldImpl::BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                  Quaternion orientation, float maxDistance, const QueryFilter& filter,
                                  std::vector<ProxyHit>& out)
{
    ++castCount_;
    Vector3 dir = direction.Normalized();
    float length = dir.SqrMagnitude() == 0.0f ? 0.0f : ClampDistance(maxDistance);
    btBoxShape box(ToBt(AbsScale(halfExtents)));
    box.setMargin(0.0f);
    btTransform from = ToBt(center, orientation.Normalized());
    btTransform to = ToBt(center + dir * length, orientation.Normalized());
    ConvexCastAll(box, from, to, length, filter, out);
}

namespace
{
// Closest hit for a ray against one shape. It keeps no collider and applies no filter, since the
// caller has already chosen the target.
struct SingleRay : btCollisionWorld::RayResultCallback
{
    btVector3 normal;
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        // The first hit is taken whatever its fraction; later ones must be strictly nearer.
        if (r.m_hitFraction >= m_closestHitFraction && m_collisionObject != nullptr)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return m_closestHitFraction;
    }
};
} // namespace

// Tests the collider's shape directly instead of going through the world, so neither layers nor
// the trigger flag matter.
bool PhysicsWorldImpl::RaycastCollider(ColliderProxy& c, Vector3 origin, Vector3 direction, float maxDistance,
                                       ProxyHit& hit)
{
    ++castCount_;
    Vector3 dir = direction.Normalized();
    float length = ClampDistance(maxDistance);
    if (dir.SqrMagnitude() == 0.0f || length <= 0.0f)
        return false;
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    // A temporary object carries the shape and pose, because a collider that is part of a body's
    // compound has no collision object of its own.
    btCollisionObject probe;
    probe.setCollisionShape(c.shape.get());
    probe.setWorldTransform(ShapeWorldTransform(c));
    SingleRay cb;
    btCollisionWorld::rayTestSingle(from, to, &probe, c.shape.get(), probe.getWorldTransform(), cb);
    if (!cb.hasHit())
        return false;
    hit.collider = &c;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = from.getOrigin().lerp(to.getOrigin(), cb.m_closestHitFraction);
    hit.normal = cb.normal;
    hit.triangleIndex = c.desc.type == ShapeType::Mesh ? cb.triangle : -1;
    FillTexture(hit);
    return true;
}

// Interpolates the mesh's texture coordinates at the hit point. When there is no triangle, mesh or
// UV data, or the triangle has no area, textureCoord is left as it was.
void PhysicsWorldImpl::FillTexture(ProxyHit& hit) const
{
    if (hit.triangleIndex < 0 || hit.collider == nullptr || !hit.collider->desc.mesh)
        return;
    const TriangleMesh& mesh = *hit.collider->desc.mesh;
    // Three indices per triangle: triangle 4 reads indices 12, 13 and 14, and the check below
    // makes sure the last one exists.
    size_t base = static_cast<size_t>(hit.triangleIndex) * 3;
    if (mesh.uv.empty() || base + 2 >= mesh.indices.size())
        return;
    // Barycentric weights of the hit point in the triangle's local (scaled) space.
    btTransform t = ShapeWorldTransform(*hit.collider);
    // The pose holds rotation and position but no scale, so the raw vertices are scaled here by
    // the same absolute values MakeShape gives the mesh tree.
    btVector3 scale = ToBt(AbsScale(hit.collider->desc.scale));
    btVector3 p = t.invXform(hit.point);
    size_t i0 = static_cast<size_t>(mesh.indices[base]);
    size_t i1 = static_cast<size_t>(mesh.indices[base + 1]);
    size_t i2 = static_cast<size_t>(mesh.indices[base + 2]);
    btVector3 a = ToBt(mesh.vertices[i0]) * scale;
    btVector3 b = ToBt(mesh.vertices[i1]) * scale;
    btVector3 c = ToBt(mesh.vertices[i2]) * scale;
    btVector3 v0 = b - a, v1 = c - a, v2 = p - a;
    float d00 = v0.dot(v0), d01 = v0.dot(v1), d11 = v1.dot(v1), d20 = v2.dot(v0), d21 = v2.dot(v1);
    float denom = d00 * d11 - d01 * d01;
    // The denominator is the square of twice the triangle's area, so a collapsed triangle would
    // mean dividing by nearly zero.
    if (std::fabs(denom) < 1e-12f)
        return;
    // With a=(0,0,0), b=(2,0,0), c=(0,1,0) and p=(0.5,0.5,0): d00=4, d01=0, d11=1, d20=1, d21=0.5,
    // denom=4. That gives v=0.25, w=0.5 and u=0.25, the shares of b, c and a.
    float v = (d11 * d20 - d01 * d21) / denom;
    float w = (d00 * d21 - d01 * d20) / denom;
    float u = 1.0f - v - w;
    hit.textureCoord = mesh.uv[i0] * u + mesh.uv[i1] * v + mesh.uv[i2] * w;
}

} // namespace Engine
