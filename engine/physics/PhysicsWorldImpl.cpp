#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Engine
{

namespace
{

// Broadphase groups; the fine rules live in PhysicsWorldImpl::NeedsCollision.
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupFollower = 8;
constexpr int kGroupStaticTrigger = 16;
constexpr int kGroupAll = 31;

constexpr float kDefaultStep = 0.02f;
constexpr float kMaxBoxMargin = 0.04f;
// Enlargement of a moving body's broadphase bounds along its motion, in half extents.
constexpr float kBoundsPrediction = 1.0f;

uint64_t PairKey(uint32_t a, uint32_t b)
{
    if (a > b)
        std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

BodyProxy* BodyOfObject(const btCollisionObject* object)
{
    if (object == nullptr)
        return nullptr;
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Body))
        return static_cast<BodyProxy*>(object->getUserPointer());
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider))
        return static_cast<ColliderProxy*>(object->getUserPointer())->body;
    return nullptr;
}

ColliderProxy* ResolveObject(const btCollisionObject* object, int childIndex)
{
    if (object == nullptr)
        return nullptr;
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider))
        return static_cast<ColliderProxy*>(object->getUserPointer());
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Body))
    {
        auto* body = static_cast<BodyProxy*>(object->getUserPointer());
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < body->children.size())
            return body->children[static_cast<size_t>(childIndex)];
        if (body->children.size() == 1)
            return body->children[0];
    }
    return nullptr;
}

// Material combination per new contact point, so that each child of a compound keeps its own.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                      const btCollisionObjectWrapper* wrap1, int, int index1)
{
    ColliderProxy* a = ResolveObject(wrap0->getCollisionObject(), index0);
    ColliderProxy* b = ResolveObject(wrap1->getCollisionObject(), index1);
    if (a == nullptr || b == nullptr)
        return false;
    const SurfaceMaterial& ma = a->material;
    const SurfaceMaterial& mb = b->material;
    point.m_combinedFriction = PhysicMaterial::Combine(ma.dynamicFriction, ma.frictionCombine,
                                                       mb.dynamicFriction, mb.frictionCombine);
    point.m_combinedRestitution =
        PhysicMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
    return true;
}

// A trigger only needs to know whether two shapes touch. GJK alone answers that; the general convex
// algorithm also runs EPA for the penetration depth, which it needs whenever a shape is inside a trigger
// volume, the common case, and which dominated the server's collision detection. The one contact point
// written keeps the manifold bookkeeping (enter, stay, exit) as it was; trigger events read no points.
class TriggerOverlapAlgorithm : public btActivatingCollisionAlgorithm
{
public:
    TriggerOverlapAlgorithm(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& info,
                            const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btActivatingCollisionAlgorithm(info, a, b), manifold_(shared), ownManifold_(shared == nullptr)
    {
    }
    ~TriggerOverlapAlgorithm() override
    {
        if (ownManifold_ && manifold_ != nullptr)
            m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo&, btManifoldResult* out) override
    {
        if (manifold_ == nullptr)
            manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        out->setPersistentManifold(manifold_);
        if (ownManifold_)
            manifold_->clearManifold();
        const auto* shapeA = static_cast<const btConvexShape*>(a->getCollisionShape());
        const auto* shapeB = static_cast<const btConvexShape*>(b->getCollisionShape());
        const btTransform& poseA = a->getWorldTransform();
        const btTransform& poseB = b->getWorldTransform();
        if (shapeA->getShapeType() == SPHERE_SHAPE_PROXYTYPE && shapeB->getShapeType() == BOX_SHAPE_PROXYTYPE)
        {
            SphereAgainstBox(*static_cast<const btSphereShape*>(shapeA), poseA,
                             *static_cast<const btBoxShape*>(shapeB), poseB, false, out);
            return;
        }
        if (shapeA->getShapeType() == BOX_SHAPE_PROXYTYPE && shapeB->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        {
            SphereAgainstBox(*static_cast<const btSphereShape*>(shapeB), poseB,
                             *static_cast<const btBoxShape*>(shapeA), poseA, true, out);
            return;
        }
        const btScalar margins = shapeA->getMarginNonVirtual() + shapeB->getMarginNonVirtual();
        btGjkEpaSolver2::sResults result;
        btVector3 normalOnB(0, 1, 0);
        btVector3 pointOnB = poseB.getOrigin();
        btScalar gap = -margins;
        // Without margins the shapes are their cores (a sphere its centre, a capsule its segment).
        if (btGjkEpaSolver2::Distance(shapeA, poseA, shapeB, poseB, poseA.getOrigin() - poseB.getOrigin(), result))
        {
            gap = result.distance - margins;
            normalOnB = result.normal;
            pointOnB = result.witnesses[1] + normalOnB * shapeB->getMarginNonVirtual();
        }
        else if (result.status != btGjkEpaSolver2::sResults::Penetrating)
        {
            return;
        }
        // Points farther apart than the breaking threshold are dropped here, as the general algorithm does.
        out->addContactPoint(normalOnB, pointOnB, gap);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override
    {
        return 1;
    }

private:
    // The most common trigger pair (sensor spheres and box volumes) in closed form.
    static void SphereAgainstBox(const btSphereShape& sphere, const btTransform& spherePose, const btBoxShape& box,
                                 const btTransform& boxPose, bool sphereIsB, btManifoldResult* out)
    {
        const btVector3 half = box.getHalfExtentsWithMargin();
        const btVector3 centre = boxPose.invXform(spherePose.getOrigin());
        btVector3 nearest = centre;
        nearest.setMax(-half);
        nearest.setMin(half);
        const btVector3 offset = centre - nearest;
        const btScalar length = offset.length();
        const btScalar radius = sphere.getRadius();
        // A centre inside the box touches whatever the direction.
        const btVector3 outward = length > SIMD_EPSILON ? boxPose.getBasis() * (offset / length) : btVector3(0, 1, 0);
        const btScalar gap = length > SIMD_EPSILON ? length - radius : -radius;
        const btVector3 onBox = boxPose(nearest);
        if (sphereIsB)
            out->addContactPoint(-outward, spherePose.getOrigin() - outward * radius, gap);
        else
            out->addContactPoint(outward, onBox, gap);
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override
    {
        if (manifold_ != nullptr && ownManifold_)
            manifolds.push_back(manifold_);
    }

    btPersistentManifold* manifold_;
    bool ownManifold_;
};

class FilteredDispatcher : public btCollisionDispatcher
{
public:
    FilteredDispatcher(btCollisionConfiguration* configuration, const PhysicsWorldImpl& world)
        : btCollisionDispatcher(configuration), world_(world)
    {
    }

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override
    {
        return btCollisionDispatcher::needsCollision(a, b) && world_.NeedsCollision(a, b);
    }

    // Compounds and meshes keep their own algorithms, which come back here for each child shape.
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                        btPersistentManifold* shared, ebtDispatcherQueryType query) override
    {
        constexpr int kTrigger = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (query == BT_CONTACT_POINT_ALGORITHMS &&
            ((a->getCollisionObject()->getCollisionFlags() | b->getCollisionObject()->getCollisionFlags()) &
             kTrigger) != 0 &&
            a->getCollisionShape()->isConvex() && b->getCollisionShape()->isConvex())
        {
            btCollisionAlgorithmConstructionInfo info;
            info.m_dispatcher1 = this;
            info.m_manifold = shared;
            void* memory = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
            return new (memory) TriggerOverlapAlgorithm(shared, info, a, b);
        }
        return btCollisionDispatcher::findAlgorithm(a, b, shared, query);
    }

private:
    const PhysicsWorldImpl& world_;
};

class BroadphaseFilter : public btOverlapFilterCallback
{
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        BodyProxy* b0 = BodyOfObject(static_cast<const btCollisionObject*>(p0->m_clientObject));
        BodyProxy* b1 = BodyOfObject(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return b0 == nullptr || b0 != b1;
    }
};

// A follower's bounds are set wherever its body or its offset moves (UpdateFollowers,
// SetColliderPose); followers never sleep, so Bullet's own pass would recompute them every step.
class FollowerAwareWorld final : public btDiscreteDynamicsWorld
{
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override
    {
        for (int i = 0; i < m_collisionObjects.size(); ++i)
        {
            btCollisionObject* object = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !object->isActive())
                continue;
            if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider) &&
                static_cast<const ColliderProxy*>(object->getUserPointer())->body != nullptr)
                continue;
            updateSingleAabb(object);
        }
    }
};

// The broadphase keeps pairs while their enlarged bounds overlap; narrow-phase work starts only when
// the exact bounds (which include the contact threshold) overlap. A pair whose exact bounds have parted
// drops its contacts, as the removal of the pair did before.
void NearCallbackOnExactBounds(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                               const btDispatcherInfo& info)
{
    const btBroadphaseProxy* p0 = pair.m_pProxy0;
    const btBroadphaseProxy* p1 = pair.m_pProxy1;
    if (TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax))
    {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (pair.m_algorithm == nullptr)
        return;
    static thread_local btManifoldArray manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i)
        if (manifolds[i]->getNumContacts() > 0)
            manifolds[i]->clearManifold();
}

float DampingFor(float drag, float dt)
{
    if (drag <= 0.0f || dt <= 0.0f)
        return 0.0f;
    // Bullet scales velocity by (1 - d)^dt per step; this makes that 1 / (1 + drag * dt).
    float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

Vector3 AbsScale(Vector3 s)
{
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

std::unique_ptr<btCollisionShape> MakeConvexShape(const ShapeDesc& desc)
{
    Vector3 scale = AbsScale(desc.scale);
    switch (desc.type)
    {
    case ShapeType::Box:
    {
        btVector3 half(std::max(desc.size.x * scale.x * 0.5f, 0.0005f),
                       std::max(desc.size.y * scale.y * 0.5f, 0.0005f),
                       std::max(desc.size.z * scale.z * 0.5f, 0.0005f));
        auto box = std::make_unique<btBoxShape>(half);
        float smallest = std::min({half.x(), half.y(), half.z()});
        box->setMargin(std::min(kMaxBoxMargin, smallest * 0.5f));
        return box;
    }
    case ShapeType::Sphere:
    {
        float r = desc.radius * std::max({scale.x, scale.y, scale.z});
        return std::make_unique<btSphereShape>(std::max(r, 0.0005f));
    }
    case ShapeType::Capsule:
    {
        int axis = std::clamp(desc.direction, 0, 2);
        float axisScale = scale[axis];
        float radiusScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        float r = std::max(desc.radius * radiusScale, 0.0005f);
        float cylinder = std::max(desc.height * axisScale - 2.0f * r, 0.0f);
        if (axis == 0)
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        if (axis == 2)
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ShapeType::Mesh:
        // Shared trees: see PhysicsWorldImpl::MakeShape.
        return nullptr;
    }
    return nullptr;
}

bool IsConvex(const ColliderProxy& c)
{
    return c.desc.type != ShapeType::Mesh;
}

struct AabbCollector : btDbvt::ICollide
{
    btAlignedObjectArray<const btCollisionObject*>* objects = nullptr;
    void Process(const btDbvtNode* leaf) override
    {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        objects->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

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

// Closest point of triangle abc to p.
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c)
{
    btVector3 ab = b - a;
    btVector3 ac = c - a;
    btVector3 ap = p - a;
    float d1 = ab.dot(ap);
    float d2 = ac.dot(ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    btVector3 bp = p - b;
    float d3 = ab.dot(bp);
    float d4 = ac.dot(bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    btVector3 cp = p - c;
    float d5 = ab.dot(cp);
    float d6 = ac.dot(cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float sum = va + vb + vc;
    if (!(sum > 0.0f))
        return a;
    return a + ab * (vb / sum) + ac * (vc / sum);
}

// Where along the unit direction d a sphere moving from c0 first touches the triangle, if before
// `best`; the sphere must not touch it at c0. Face, then the edges' cylinders, then the corners.
bool SweepSphereTriangle(const btVector3& c0, const btVector3& d, float r, const btVector3* v, float& best)
{
    bool found = false;
    btVector3 n = (v[1] - v[0]).cross(v[2] - v[0]);
    float area = n.length();
    if (area > 1e-12f)
    {
        n /= area;
        float s0 = n.dot(c0 - v[0]);
        float nd = n.dot(d);
        btVector3 side = s0 < 0.0f ? -n : n;
        if (s0 < 0.0f)
        {
            s0 = -s0;
            nd = -nd;
        }
        if (nd < 0.0f)
        {
            float t = (s0 - r) / -nd;
            if (t >= 0.0f && t < best)
            {
                btVector3 p = c0 + d * t - side * r;
                if ((v[1] - v[0]).cross(p - v[0]).dot(n) >= 0.0f &&
                    (v[2] - v[1]).cross(p - v[1]).dot(n) >= 0.0f &&
                    (v[0] - v[2]).cross(p - v[2]).dot(n) >= 0.0f)
                {
                    best = t;
                    found = true;
                }
            }
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        const btVector3& p = v[i];
        btVector3 e = v[(i + 1) % 3] - p;
        float ee = e.dot(e);
        if (ee < 1e-12f)
            continue;
        btVector3 m = c0 - p;
        float me = m.dot(e);
        float de = d.dot(e);
        float a = ee - de * de;
        if (a < 1e-9f * ee)
            continue;
        float b = ee * m.dot(d) - me * de;
        float c = ee * (m.dot(m) - r * r) - me * me;
        float disc = b * b - a * c;
        if (c < 0.0f || disc < 0.0f)
            continue;
        float t = (-b - std::sqrt(disc)) / a;
        if (t < 0.0f || t >= best)
            continue;
        float u = me + t * de;
        if (u < 0.0f || u > ee)
            continue;
        best = t;
        found = true;
    }
    for (int i = 0; i < 3; ++i)
    {
        btVector3 m = c0 - v[i];
        float b = m.dot(d);
        float c = m.dot(m) - r * r;
        float disc = b * b - c;
        if (c < 0.0f || disc < 0.0f)
            continue;
        float t = -b - std::sqrt(disc);
        if (t < 0.0f || t >= best)
            continue;
        best = t;
        found = true;
    }
    return found;
}

// A sphere against the triangles of a mesh, in the mesh's (scaled) local space.
struct SphereMeshOverlap : btTriangleCallback
{
    btVector3 center;
    float radius2 = 0.0f;
    bool overlaps = false;
    void processTriangle(btVector3* t, int, int) override
    {
        if (!overlaps && (ClosestOnTriangle(center, t[0], t[1], t[2]) - center).length2() <= radius2)
            overlaps = true;
    }
};

struct SphereMeshSweep : btTriangleCallback
{
    btVector3 from;
    btVector3 direction;
    float radius = 0.0f;
    float best = 0.0f;
    int triangle = -1;
    btVector3 hit[3];
    void processTriangle(btVector3* t, int, int index) override
    {
        if (SweepSphereTriangle(from, direction, radius, t, best))
        {
            triangle = index;
            hit[0] = t[0];
            hit[1] = t[1];
            hit[2] = t[2];
        }
    }
};

bool SphereOverlapsMesh(const ColliderProxy& mesh, const btTransform& meshPose, const btVector3& center,
                        float radius)
{
    SphereMeshOverlap cb;
    cb.center = meshPose.invXform(center);
    cb.radius2 = radius * radius;
    btVector3 extent(radius, radius, radius);
    static_cast<const btConcaveShape&>(*mesh.shape)
        .processAllTriangles(&cb, cb.center - extent, cb.center + extent);
    return cb.overlaps;
}

// A sphere swept against a mesh it does not start in: exact, where Bullet's triangle-by-triangle
// conservative advancement costs tens of microseconds per cast.
bool SweepSphereMesh(ColliderProxy& mesh, const btTransform& meshPose, const btVector3& from,
                     const btVector3& direction, float length, float radius, ProxyHit& hit)
{
    SphereMeshSweep cb;
    cb.from = meshPose.invXform(from);
    cb.direction = meshPose.getBasis().transpose() * direction;
    cb.radius = radius;
    cb.best = length;
    btVector3 extent(radius, radius, radius);
    static_cast<btBvhTriangleMeshShape&>(*mesh.shape)
        .performConvexcast(&cb, cb.from, cb.from + cb.direction * length, -extent, extent);
    if (cb.triangle < 0)
        return false;
    btVector3 centre = cb.from + cb.direction * cb.best;
    btVector3 point = ClosestOnTriangle(centre, cb.hit[0], cb.hit[1], cb.hit[2]);
    btVector3 normal = centre - point;
    normal = normal.fuzzyZero() ? -cb.direction : normal.normalized();
    hit.collider = &mesh;
    hit.point = meshPose * point;
    hit.normal = meshPose.getBasis() * normal;
    hit.distance = cb.best;
    hit.triangleIndex = cb.triangle;
    return true;
}

struct RayCollector : btCollisionWorld::RayResultCallback
{
    const PhysicsWorldImpl& world;
    const QueryFilter& filter;
    btVector3 from;
    btVector3 to;
    float length;
    std::vector<ProxyHit>* all = nullptr;
    ProxyHit best;

    RayCollector(const PhysicsWorldImpl& w, const QueryFilter& f, btVector3 a, btVector3 b, float len)
        : world(w), filter(f), from(a), to(b), length(len)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return world.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* c = world.ResolveCollider(r.m_collisionObject, index);
        if (c == nullptr || !world.Accepts(*c, filter))
            return m_closestHitFraction;
        ProxyHit hit;
        hit.collider = c;
        hit.normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.point = from.lerp(to, r.m_hitFraction);
        hit.distance = r.m_hitFraction * length;
        hit.triangleIndex = c->desc.type == ShapeType::Mesh ? index : -1;
        if (all != nullptr)
        {
            KeepNearest(*all, hit);
            return m_closestHitFraction;
        }
        if (m_collisionObject == nullptr || r.m_hitFraction < m_closestHitFraction)
        {
            best = hit;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;
    }
};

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
        if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider))
        {
            auto* c = static_cast<ColliderProxy*>(object->getUserPointer());
            if (meshes != nullptr && c->desc.type == ShapeType::Mesh)
            {
                meshes->push_back(c);
                return false;
            }
            return true;
        }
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
            if (!inside)
                return true;
        }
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
        hit.point = r.m_hitPointLocal;
        hit.distance = r.m_hitFraction * length;
        hit.triangleIndex = c->desc.type == ShapeType::Mesh ? index : -1;
        KeepNearest(*out, hit);
        return m_closestHitFraction;
    }
};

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
        if (cp.getDistance() > 0.0f)
            return 0.0f;
        const btCollisionObjectWrapper* other = wrap0->getCollisionObject() == query ? wrap1 : wrap0;
        int index = wrap0->getCollisionObject() == query ? index1 : index0;
        ColliderProxy* c = world.ResolveCollider(other->getCollisionObject(), index);
        if (c != nullptr && world.Accepts(*c, filter) && found == nullptr)
            found = c;
        return 0.0f;
    }
};

} // namespace

PhysicsWorldImpl::PhysicsWorldImpl()
{
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<FilteredDispatcher>(configuration_.get(), *this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    broadphaseFilter_ = std::make_unique<BroadphaseFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(broadphaseFilter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // Moving bounds are enlarged along their motion, so a moving body is re-inserted in the bounds
    // tree every few steps rather than every step.
    broadphase_->setVelocityPrediction(kBoundsPrediction);
    dispatcher_->setNearCallback(NearCallbackOnExactBounds);
    world_ = std::make_unique<FollowerAwareWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                  configuration_.get());
    world_->setGravity(ToBt(gravity_));
    // Static objects keep their bounds until something moves them explicitly.
    world_->setForceUpdateAllAabbs(false);
    world_->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    gContactAddedCallback = CombineMaterials;
    layerMasks_.fill(0xFFFFFFFFu);
    pairs_.reserve(256);
    nextPairs_.reserve(256);
    current_.reserve(256);
    events_.reserve(256);
    scratchHits_.reserve(64);
    scratchColliders_.reserve(64);
    scratchMeshes_.reserve(16);
}

PhysicsWorldImpl::~PhysicsWorldImpl()
{
    sink_ = nullptr;
    for (int i = world_->getNumConstraints() - 1; i >= 0; --i)
        world_->removeConstraint(world_->getConstraint(i));
    for (ColliderProxy* c : colliders_)
    {
        if (c->object && c->object->getBroadphaseHandle())
            world_->removeCollisionObject(c->object.get());
        delete c;
    }
    for (BodyProxy* b : bodies_)
    {
        if (b->inWorld)
            world_->removeRigidBody(b->body.get());
        delete b;
    }
}

BodyProxy* PhysicsWorldImpl::CreateBody(Rigidbody* owner, int layer, Vector3 position, Quaternion rotation)
{
    auto* b = new BodyProxy();
    b->owner = owner;
    b->id = nextId_++;
    b->layer = layer;
    b->compound = std::make_unique<btCompoundShape>(false, 4);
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
    AddBodyToWorld(*b);
    return b;
}

void PhysicsWorldImpl::DestroyBody(BodyProxy* body)
{
    if (body == nullptr)
        return;
    assert(body->children.empty() && body->followers.empty());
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
    int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
    int mask = b.kinematic ? (kGroupDynamic | kGroupFollower | kGroupStaticTrigger) : kGroupAll;
    world_->addRigidBody(b.body.get(), group, mask);
    b.inWorld = true;
    SetBodyUseGravity(b, b.useGravity);
}

void PhysicsWorldImpl::RemoveBodyFromWorld(BodyProxy& b)
{
    if (!b.inWorld)
        return;
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

std::shared_ptr<btCollisionShape> PhysicsWorldImpl::MakeShape(const ShapeDesc& desc)
{
    if (desc.type != ShapeType::Mesh)
        return MakeConvexShape(desc);
    if (!desc.mesh || !desc.mesh->IsValid())
        return nullptr;
    const btVector3 scale = ToBt(AbsScale(desc.scale));
    std::shared_ptr<SharedMeshShape> shared;
    for (const std::weak_ptr<SharedMeshShape>& entry : meshShapes_)
    {
        std::shared_ptr<SharedMeshShape> e = entry.lock();
        if (e && e->mesh == desc.mesh && e->scale == scale)
        {
            shared = std::move(e);
            break;
        }
    }
    if (!shared)
    {
        meshShapes_.erase(std::remove_if(meshShapes_.begin(), meshShapes_.end(),
                                         [](const std::weak_ptr<SharedMeshShape>& e) { return e.expired(); }),
                          meshShapes_.end());
        const TriangleMesh& m = *desc.mesh;
        btIndexedMesh part;
        part.m_numTriangles = m.TriangleCount();
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int32_t);
        part.m_numVertices = static_cast<int>(m.vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
        part.m_vertexStride = sizeof(Vector3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        shared = std::make_shared<SharedMeshShape>();
        shared->mesh = desc.mesh;
        shared->scale = scale;
        shared->triangles = std::make_unique<btTriangleIndexVertexArray>();
        shared->triangles->addIndexedMesh(part, PHY_INTEGER);
        // The tree is built in the scaled space, so scale before building it (once).
        shared->triangles->setScaling(scale);
        shared->shape = std::make_unique<btBvhTriangleMeshShape>(shared->triangles.get(), true, true);
        meshShapes_.push_back(shared);
    }
    btCollisionShape* shape = shared->shape.get();
    return std::shared_ptr<btCollisionShape>(std::move(shared), shape);
}

size_t PhysicsWorldImpl::SharedMeshShapeCount() const
{
    size_t n = 0;
    for (const std::weak_ptr<SharedMeshShape>& e : meshShapes_)
        n += e.expired() ? 0 : 1;
    return n;
}

ColliderProxy* PhysicsWorldImpl::CreateCollider(Collider* owner, const ShapeDesc& desc, int layer,
                                                bool trigger, const SurfaceMaterial& material,
                                                BodyProxy* body, Vector3 objectPosition,
                                                Quaternion objectRotation)
{
    auto* c = new ColliderProxy();
    c->owner = owner;
    c->id = nextId_++;
    c->layer = layer;
    c->trigger = trigger;
    c->material = material;
    c->desc = desc;
    c->shape = MakeShape(desc);
    if (!c->shape)
    {
        delete c;
        return nullptr;
    }
    c->body = body;
    colliders_.push_back(c);
    SetColliderPose(*c, objectPosition, objectRotation);
    AttachCollider(*c);
    return c;
}

void PhysicsWorldImpl::SetColliderPose(ColliderProxy& c, Vector3 objectPosition, Quaternion objectRotation)
{
    Vector3 center = c.desc.center;
    center.Scale(c.desc.scale);
    btTransform world = ToBt(objectPosition, objectRotation.Normalized()) *
                        btTransform(btQuaternion::getIdentity(), ToBt(center));
    if (c.body != nullptr)
        c.offset = c.body->body->getWorldTransform().inverse() * world;
    else
        c.offset = world;
    if (c.childIndex >= 0)
    {
        c.body->compound->updateChildTransform(c.childIndex, c.offset, true);
        if (c.body->inWorld)
            world_->updateSingleAabb(c.body->body.get());
    }
    else if (c.object)
    {
        c.object->setWorldTransform(ShapeWorldTransform(c));
        if (c.object->getBroadphaseHandle())
            world_->updateSingleAabb(c.object.get());
        WakeStatic(c);
    }
}

void PhysicsWorldImpl::AttachCollider(ColliderProxy& c)
{
    if (c.body != nullptr && !c.trigger && IsConvex(c))
    {
        c.body->children.push_back(&c);
        RebuildBody(*c.body);
        return;
    }
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&c);
    c.object->setUserIndex(static_cast<int>(ObjectKind::Collider));
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    int group = 0;
    int mask = 0;
    if (c.body != nullptr)
    {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        c.object->setActivationState(DISABLE_DEACTIVATION);
        group = kGroupFollower;
        mask = kGroupAll;
        c.body->followers.push_back(&c);
    }
    else if (c.trigger)
    {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        group = kGroupStaticTrigger;
        mask = kGroupDynamic | kGroupKinematic | kGroupFollower;
    }
    else
    {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        group = kGroupStatic;
        mask = kGroupDynamic | kGroupFollower;
    }
    c.object->setCollisionFlags(flags);
    c.object->setWorldTransform(ShapeWorldTransform(c));
    world_->addCollisionObject(c.object.get(), group, mask);
    if (c.body == nullptr)
    {
        // Static colliders sleep like Bullet's static bodies: Bullet then skips their pairs with
        // resting bodies and their bounds. A change wakes them for one step (WakeStatic).
        c.object->setActivationState(ISLAND_SLEEPING);
        WakeStatic(c);
    }
}

void PhysicsWorldImpl::WakeStatic(ColliderProxy& c)
{
    if (!c.object || c.body != nullptr || c.awake)
        return;
    c.object->setActivationState(ACTIVE_TAG);
    c.awake = true;
    ++awakeStatics_;
}

void PhysicsWorldImpl::WakeAllStatics()
{
    for (ColliderProxy* c : colliders_)
        WakeStatic(*c);
}

void PhysicsWorldImpl::SleepStatics()
{
    if (awakeStatics_ == 0)
        return;
    for (ColliderProxy* c : colliders_)
    {
        if (c->awake)
        {
            c->awake = false;
            if (c->object)
                c->object->setActivationState(ISLAND_SLEEPING);
        }
    }
    awakeStatics_ = 0;
}

void PhysicsWorldImpl::DetachCollider(ColliderProxy& c)
{
    if (c.object)
    {
        if (c.object->getBroadphaseHandle())
            world_->removeCollisionObject(c.object.get());
        c.object.reset();
        if (c.awake)
        {
            c.awake = false;
            --awakeStatics_;
        }
        if (c.body != nullptr)
        {
            auto& f = c.body->followers;
            f.erase(std::remove(f.begin(), f.end(), &c), f.end());
        }
    }
    else if (c.childIndex >= 0 && c.body != nullptr)
    {
        auto& ch = c.body->children;
        ch.erase(std::remove(ch.begin(), ch.end(), &c), ch.end());
        c.childIndex = -1;
        RebuildBody(*c.body);
    }
}

void PhysicsWorldImpl::DestroyCollider(ColliderProxy* c, bool raiseExits)
{
    if (c == nullptr)
        return;
    // Exits first, while both sides still exist; a hook may destroy more, so work on a copy.
    std::vector<PairEvent> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();)
    {
        if (it->a == c || it->b == c)
        {
            if (it->entered && raiseExits)
            {
                PairEvent e;
                e.a = it->a;
                e.b = it->b;
                e.kind = PairEventKind::Exit;
                e.trigger = it->trigger;
                exits.push_back(e);
            }
            it = pairs_.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (PairEvent& e : events_)
    {
        if (e.a == c || e.b == c)
            e.a = e.b = nullptr;
    }
    DetachCollider(*c);
    for (const PairEvent& e : exits)
    {
        // The other side may have gone during an earlier exit of this loop.
        if (sink_ != nullptr && e.a != nullptr &&
            std::find(colliders_.begin(), colliders_.end(), e.a == c ? e.b : e.a) != colliders_.end())
            sink_->OnPairEvent(e);
    }
    ignoredPairs_.erase(std::remove_if(ignoredPairs_.begin(), ignoredPairs_.end(),
                                       [c](uint64_t key) {
                                           return static_cast<uint32_t>(key >> 32) == c->id ||
                                                  static_cast<uint32_t>(key) == c->id;
                                       }),
                        ignoredPairs_.end());
    colliders_.erase(std::find(colliders_.begin(), colliders_.end(), c));
    delete c;
}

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
        float mass = std::max(b.mass, 1e-7f);
        if (b.children.size() == 1 && b.children[0]->offset.getBasis() == btMatrix3x3::getIdentity() &&
            b.children[0]->offset.getOrigin().fuzzyZero())
            b.children[0]->shape->calculateLocalInertia(mass, inertia);
        else if (!b.children.empty())
            compound.calculateLocalInertia(mass, inertia);
        else
            inertia *= mass;
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(mass, inertia);
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
    }
    SetBodyConstraints(b, b.constraints);
    body.updateInertiaTensor();
    SetBodyDetectionMode(b, b.detectionMode);
    if (b.inWorld)
    {
        CleanPairs(&body);
        world_->updateSingleAabb(&body);
    }
}

void PhysicsWorldImpl::SetColliderLayer(ColliderProxy& c, int layer)
{
    c.layer = layer;
    CleanPairs(c.object ? c.object.get() : (c.body ? c.body->body.get() : nullptr));
}

void PhysicsWorldImpl::SetBodyLayer(BodyProxy& b, int layer)
{
    b.layer = layer;
    CleanPairs(b.body.get());
}

void PhysicsWorldImpl::SetBodyKinematic(BodyProxy& b, bool kinematic)
{
    if (b.kinematic == kinematic)
        return;
    bool wasIn = b.inWorld;
    RemoveBodyFromWorld(b);
    b.kinematic = kinematic;
    if (kinematic)
    {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    RebuildBody(b);
    if (wasIn)
        AddBodyToWorld(b);
}

void PhysicsWorldImpl::SetBodyMass(BodyProxy& b, float mass)
{
    b.mass = mass;
    RebuildBody(b);
}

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

void PhysicsWorldImpl::SetBodyConstraints(BodyProxy& b, int constraints)
{
    b.constraints = constraints;
    auto free = [constraints](int bit) { return (constraints & bit) != 0 ? 0.0f : 1.0f; };
    btVector3 linear(free(2), free(4), free(8));
    btVector3 angular(free(16), free(32), free(64));
    b.body->setLinearFactor(linear);
    b.body->setAngularFactor(angular);
    b.body->setLinearVelocity(b.body->getLinearVelocity() * linear);
    b.body->setAngularVelocity(b.body->getAngularVelocity() * angular);
}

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
    b.body->setCcdMotionThreshold(smallest * 0.5f);
    b.body->setCcdSweptSphereRadius(smallest * 0.2f);
}

void PhysicsWorldImpl::TeleportBody(BodyProxy& b, Vector3 position, Quaternion rotation)
{
    btTransform t = ToBt(position, rotation.Normalized());
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.hasMoveTarget = false;
    if (!b.kinematic)
        b.body->activate(true);
    if (b.inWorld)
        world_->updateSingleAabb(b.body.get());
    UpdateFollowers(b);
}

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
        if (f->object->getBroadphaseHandle())
            world_->updateSingleAabb(f->object.get());
    }
}

void PhysicsWorldImpl::SetGravity(Vector3 gravity)
{
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    for (BodyProxy* b : bodies_)
    {
        SetBodyUseGravity(*b, b->useGravity);
        if (b->useGravity && !b->kinematic)
            b->body->activate(true);
    }
}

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
    for (BodyProxy* b : bodies_)
    {
        if (!b->followers.empty() && b->body->isActive())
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
    std::sort(current_.begin(), current_.end(),
              [](const PairEvent& x, const PairEvent& y)
              {
                  if (x.a->id != y.a->id)
                      return x.a->id < y.a->id;
                  return x.b->id < y.b->id;
              });
    // Several manifolds may describe one collider pair (a mesh, compound children): merge them.
    size_t write = 0;
    for (size_t i = 0; i < current_.size(); ++i)
    {
        if (write > 0 && current_[write - 1].a == current_[i].a && current_[write - 1].b == current_[i].b)
        {
            PairEvent& into = current_[write - 1];
            for (int p = 0;
                 p < current_[i].pointCount && into.pointCount < static_cast<int>(into.points.size()); ++p)
                into.points[static_cast<size_t>(into.pointCount++)] =
                    current_[i].points[static_cast<size_t>(p)];
            continue;
        }
        if (write != i)
            current_[write] = current_[i];
        ++write;
    }
    current_.resize(write);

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
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(),
                                                                dispatcher_.get());
    // A cleaned pair is found again at the next step only if one side is awake; followers always
    // are, a body may be resting.
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider))
        WakeStatic(*static_cast<ColliderProxy*>(object->getUserPointer()));
    else
        WakeAllStatics();
}

void PhysicsWorldImpl::CleanAllPairs()
{
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        cache->cleanOverlappingPair(pairs[i], dispatcher_.get());
    WakeAllStatics();
}

void PhysicsWorldImpl::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return;
    auto set = [&](int x, int y)
    {
        if (ignore)
            layerMasks_[static_cast<size_t>(x)] &= ~(1u << y);
        else
            layerMasks_[static_cast<size_t>(x)] |= (1u << y);
    };
    set(a, b);
    set(b, a);
    CleanAllPairs();
}

bool PhysicsWorldImpl::GetIgnoreLayerCollision(int a, int b) const
{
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
    uint64_t key = PairKey(a.id, b.id);
    auto it = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), key);
    bool present = it != ignoredPairs_.end() && *it == key;
    if (ignore && !present)
        ignoredPairs_.insert(it, key);
    else if (!ignore && present)
        ignoredPairs_.erase(it);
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
    if (sa.body != nullptr && sa.body == sb.body)
        return false;
    if ((layerMasks_[static_cast<size_t>(sa.layer & 31)] & (1u << (sb.layer & 31))) == 0)
        return false;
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
        if (a0 == a1 || b0 == b1)
            return true;
        for (auto x = a0; x != a1; ++x)
        {
            for (auto y = b0; y != b1; ++y)
            {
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
            if (Accepts(*c, filter))
                return true;
        }
    }
    return false;
}

btTransform PhysicsWorldImpl::ShapeWorldTransform(const ColliderProxy& c) const
{
    if (c.body != nullptr)
        return c.body->body->getWorldTransform() * c.offset;
    return c.offset;
}

static float ClampDistance(float maxDistance)
{
    if (!(maxDistance < PhysicsWorldImpl::kMaxQueryDistance))
        return PhysicsWorldImpl::kMaxQueryDistance;
    return std::max(maxDistance, 0.0f);
}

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
    world_->rayTest(from, to, cb);
    if (!cb.hasHit())
        return false;
    hit = cb.best;
    FillTexture(hit);
    return true;
}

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
    cb.all = &out;
    world_->rayTest(from, to, cb);
    SortHits(out);
    for (ProxyHit& h : out)
        FillTexture(h);
}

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
    btVector3 back = dir.fuzzyZero() ? btVector3(0, 0, 0) : -dir.normalized();
    for (ColliderProxy* c : scratchColliders_)
    {
        ProxyHit h;
        h.collider = c;
        h.normal = back;
        out.push_back(h);
    }
    size_t overlapping = out.size();
    if (length > 0.0f)
    {
        bool sphere = shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
        scratchMeshes_.clear();
        SweepCollector cb(*this, filter, length, &out);
        cb.meshes = sphere ? &scratchMeshes_ : nullptr;
        cb.overlapping = &scratchColliders_;
        world_->convexSweepTest(&shape, from, to, cb, 0.0f);
        for (ColliderProxy* mesh : scratchMeshes_)
        {
            ProxyHit h;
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
    cb.start = &query;
    world_->convexSweepTest(&shape, from, to, cb, 0.0f);
    if (sphere)
    {
        float radius = static_cast<const btSphereShape&>(shape).getRadius();
        btVector3 dir = (to.getOrigin() - from.getOrigin()) / length;
        for (ColliderProxy* mesh : scratchMeshes_)
        {
            const btTransform& pose = mesh->object->getWorldTransform();
            ProxyHit h;
            if (!SphereOverlapsMesh(*mesh, pose, from.getOrigin(), radius) &&
                SweepSphereMesh(*mesh, pose, from.getOrigin(), dir, length, radius, h))
                scratchHits_.push_back(h);
        }
    }
    SortHits(scratchHits_);
    for (const ProxyHit& h : scratchHits_)
    {
        bool checked = sphere && h.collider->desc.type == ShapeType::Mesh;
        if (!checked && OverlapsCollider(query, *h.collider))
            continue;
        hit = h;
        FillTexture(hit);
        return true;
    }
    return false;
}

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
    float length = dir.SqrMagnitude() == 0.0f ? 0.0f : ClampDistance(maxDistance);
    btSphereShape sphere(std::max(radius, 0.0005f));
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    ConvexCastAll(sphere, from, to, length, filter, out);
}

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
    btBoxShape box(ToBt(AbsScale(halfExtents)));
    box.setMargin(0.0f);
    btTransform from = ToBt(center, orientation.Normalized());
    btTransform to = ToBt(center + dir * length, orientation.Normalized());
    return ConvexCastClosest(box, from, to, length, filter, hit);
}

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

bool PhysicsWorldImpl::OverlapsCollider(btCollisionObject& query, ColliderProxy& c) const
{
    const QueryFilter any;
    if (c.object)
    {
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
    candidates.resize(0);
    AabbCollector collector;
    collector.objects = &candidates;
    for (btDbvt& tree : broadphase_->m_sets)
    {
        if (tree.m_root != nullptr)
            tree.collideTVNoStackAlloc(tree.m_root, volume, nodeStack_, collector);
    }
    for (int i = 0; i < candidates.size(); ++i)
    {
        const btCollisionObject* object = candidates[i];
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
    std::sort(out.begin(), out.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void PhysicsWorldImpl::OverlapSphere(Vector3 center, float radius, const QueryFilter& filter,
                                     std::vector<ColliderProxy*>& out)
{
    ++overlapCount_;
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
    btBoxShape box(ToBt(AbsScale(halfExtents)));
    box.setMargin(0.0f);
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(ToBt(center, orientation.Normalized()));
    Overlap(query, filter, out);
}

Vector3 PhysicsWorldImpl::ClosestPoint(ColliderProxy& c, Vector3 position)
{
    btTransform t = ShapeWorldTransform(c);
    btVector3 local = t.invXform(ToBt(position));
    btVector3 result = local;
    switch (c.desc.type)
    {
    case ShapeType::Box:
    {
        const auto& box = static_cast<const btBoxShape&>(*c.shape);
        btVector3 half = box.getHalfExtentsWithMargin();
        result.setValue(std::clamp(local.x(), -half.x(), half.x()),
                        std::clamp(local.y(), -half.y(), half.y()),
                        std::clamp(local.z(), -half.z(), half.z()));
        break;
    }
    case ShapeType::Sphere:
    {
        float r = static_cast<const btSphereShape&>(*c.shape).getRadius();
        if (local.length2() > r * r)
            result = local.normalized() * r;
        break;
    }
    case ShapeType::Capsule:
    {
        const auto& capsule = static_cast<const btCapsuleShape&>(*c.shape);
        int axis = capsule.getUpAxis();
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

namespace
{
struct SingleRay : btCollisionWorld::RayResultCallback
{
    btVector3 normal;
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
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

void PhysicsWorldImpl::ColliderAabb(const ColliderProxy& c, Vector3& min, Vector3& max) const
{
    btVector3 mn, mx;
    c.shape->getAabb(ShapeWorldTransform(c), mn, mx);
    min = FromBt(mn);
    max = FromBt(mx);
}

void PhysicsWorldImpl::FillTexture(ProxyHit& hit) const
{
    if (hit.triangleIndex < 0 || hit.collider == nullptr || !hit.collider->desc.mesh)
        return;
    const TriangleMesh& mesh = *hit.collider->desc.mesh;
    size_t base = static_cast<size_t>(hit.triangleIndex) * 3;
    if (mesh.uv.empty() || base + 2 >= mesh.indices.size())
        return;
    // Barycentric weights of the hit point in the triangle's local (scaled) space.
    btTransform t = ShapeWorldTransform(*hit.collider);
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
    if (std::fabs(denom) < 1e-12f)
        return;
    float v = (d11 * d20 - d01 * d21) / denom;
    float w = (d00 * d21 - d01 * d20) / denom;
    float u = 1.0f - v - w;
    hit.textureCoord = mesh.uv[i0] * u + mesh.uv[i1] * v + mesh.uv[i2] * w;
}

} // namespace Engine
