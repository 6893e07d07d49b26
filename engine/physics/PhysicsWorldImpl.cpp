// The Bullet world set-up: its dispatcher, filters and trigger algorithm, construction and teardown.
#include "engine/physics/PhysicsWorldImplInternal.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace Engine
{

using namespace PhysicsWorldDetail;

namespace
{

// Enlargement of a moving body's broadphase bounds along its motion, in half extents.
constexpr float kBoundsPrediction = 1.0f;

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

// Writes the contact point of two convex shapes that touch, for a trigger pair: the point on B, B's normal
// towards A and the gap (negative inside). Points farther apart than the breaking threshold are dropped by
// the result, as the general algorithm does. GJK answers whether the shapes touch; the general convex
// algorithm also runs EPA for the penetration depth, which it needs whenever a shape is inside a trigger
// volume, the common case. Sensor spheres against boxes, spheres and capsules (every character's) are
// answered in closed form.
class TriggerTouch
{
public:
    static void Test(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                     const btTransform& poseB, btManifoldResult* out)
    {
        const int typeA = a.getShapeType();
        const int typeB = b.getShapeType();
        if (typeA == SPHERE_SHAPE_PROXYTYPE || typeB == SPHERE_SHAPE_PROXYTYPE)
        {
            const bool sphereIsB = typeA != SPHERE_SHAPE_PROXYTYPE;
            const auto& sphere = static_cast<const btSphereShape&>(sphereIsB ? b : a);
            const btTransform& spherePose = sphereIsB ? poseB : poseA;
            const btConvexShape& other = sphereIsB ? a : b;
            const btTransform& otherPose = sphereIsB ? poseA : poseB;
            switch (other.getShapeType())
            {
            case BOX_SHAPE_PROXYTYPE:
                SphereAgainstBox(sphere, spherePose, static_cast<const btBoxShape&>(other), otherPose, sphereIsB,
                                 out);
                return;
            case SPHERE_SHAPE_PROXYTYPE:
                SphereAgainstSegment(sphere, spherePose.getOrigin(), otherPose.getOrigin(), otherPose.getOrigin(),
                                     static_cast<const btSphereShape&>(other).getRadius(), sphereIsB, out);
                return;
            case CAPSULE_SHAPE_PROXYTYPE:
            {
                const auto& capsule = static_cast<const btCapsuleShape&>(other);
                const btVector3 axis = otherPose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
                SphereAgainstSegment(sphere, spherePose.getOrigin(), otherPose.getOrigin() - axis,
                                     otherPose.getOrigin() + axis, capsule.getRadius(), sphereIsB, out);
                return;
            }
            default:
                break;
            }
        }
        const btScalar margins = a.getMarginNonVirtual() + b.getMarginNonVirtual();
        btGjkEpaSolver2::sResults result;
        btVector3 normalOnB(0, 1, 0);
        btVector3 pointOnB = poseB.getOrigin();
        btScalar gap = -margins;
        // Without margins the shapes are their cores (a sphere its centre, a capsule its segment).
        if (btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, poseA.getOrigin() - poseB.getOrigin(), result))
        {
            gap = result.distance - margins;
            normalOnB = result.normal;
            pointOnB = result.witnesses[1] + normalOnB * b.getMarginNonVirtual();
        }
        else if (result.status != btGjkEpaSolver2::sResults::Penetrating)
        {
            return;
        }
        out->addContactPoint(normalOnB, pointOnB, gap);
    }

private:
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

    // A sphere against the points within `radius` of the segment from `p0` to `p1` (a capsule, or a
    // sphere when the two ends meet).
    static void SphereAgainstSegment(const btSphereShape& sphere, const btVector3& centre, const btVector3& p0,
                                     const btVector3& p1, btScalar radius, bool sphereIsB, btManifoldResult* out)
    {
        const btVector3 segment = p1 - p0;
        const btScalar length2 = segment.length2();
        btScalar t = length2 > SIMD_EPSILON ? (centre - p0).dot(segment) / length2 : 0;
        t = btClamped(t, btScalar(0), btScalar(1));
        const btVector3 nearest = p0 + segment * t;
        const btVector3 offset = centre - nearest;
        const btScalar length = offset.length();
        const btVector3 outward = length > SIMD_EPSILON ? offset / length : btVector3(0, 1, 0);
        const btScalar gap = length - radius - sphere.getRadius();
        if (sphereIsB)
            out->addContactPoint(-outward, centre - outward * sphere.getRadius(), gap);
        else
            out->addContactPoint(outward, nearest + outward * radius, gap);
    }
};

// A trigger pair of two convex shapes: whether they touch, nothing more. The one contact point written
// keeps the manifold bookkeeping (enter, stay, exit) as it was; trigger events read no points.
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
        TriggerTouch::Test(*static_cast<const btConvexShape*>(a->getCollisionShape()), a->getWorldTransform(),
                           *static_cast<const btConvexShape*>(b->getCollisionShape()), b->getWorldTransform(), out);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override
    {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override
    {
        if (manifold_ != nullptr && ownManifold_)
            manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_;
    bool ownManifold_;
};

// A trigger shape against a body's compound of convex colliders (a sensor against a character), child by
// child into one manifold: Bullet's compound algorithm keeps an algorithm and a manifold per child and
// refreshes them every step, which cost more than the tests. A change of the compound's children cleans
// the body's pairs (RebuildBody), so the algorithm never meets children it was not made for.
class TriggerCompoundAlgorithm : public btActivatingCollisionAlgorithm
{
public:
    TriggerCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                             const btCollisionObjectWrapper* b)
        : btActivatingCollisionAlgorithm(info, a, b)
    {
    }
    ~TriggerCompoundAlgorithm() override
    {
        if (manifold_ != nullptr)
            m_dispatcher->releaseManifold(manifold_);
    }

    // Whether the pair suits this algorithm: a convex shape against a compound of convex children.
    static bool Suits(const btCollisionShape* shape, const btCollisionShape* compound)
    {
        if (!shape->isConvex() || !compound->isCompound())
            return false;
        const auto* c = static_cast<const btCompoundShape*>(compound);
        for (int i = 0; i < c->getNumChildShapes(); ++i)
            if (!c->getChildShape(i)->isConvex())
                return false;
        return true;
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo&, btManifoldResult* out) override
    {
        if (manifold_ == nullptr)
            manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        out->setPersistentManifold(manifold_);
        manifold_->clearManifold();
        const bool compoundIsA = a->getCollisionShape()->isCompound();
        const btCollisionObjectWrapper* compoundWrap = compoundIsA ? a : b;
        const btCollisionObjectWrapper* otherWrap = compoundIsA ? b : a;
        const auto& compound = *static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
        const auto& other = *static_cast<const btConvexShape*>(otherWrap->getCollisionShape());
        const btTransform& compoundPose = compoundWrap->getWorldTransform();
        const btTransform& otherPose = otherWrap->getWorldTransform();
        // Each child's own bounds first, as Bullet's compound algorithm tests them: a compound's bounds
        // hold its turned children loosely.
        btVector3 otherMin;
        btVector3 otherMax;
        other.getAabb(otherPose, otherMin, otherMax);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
        {
            const auto& child = *static_cast<const btConvexShape*>(compound.getChildShape(i));
            const btTransform childPose = compoundPose * compound.getChildTransform(i);
            btVector3 childMin;
            btVector3 childMax;
            child.getAabb(childPose, childMin, childMax);
            if (!TestAabbAgainstAabb2(childMin, childMax, otherMin, otherMax))
                continue;
            if (compoundIsA)
            {
                out->setShapeIdentifiersA(-1, i);
                TriggerTouch::Test(child, childPose, other, otherPose, out);
            }
            else
            {
                out->setShapeIdentifiersB(-1, i);
                TriggerTouch::Test(other, otherPose, child, childPose, out);
            }
        }
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override
    {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override
    {
        if (manifold_ != nullptr)
            manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_ = nullptr;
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
        if (query != BT_CONTACT_POINT_ALGORITHMS ||
            ((a->getCollisionObject()->getCollisionFlags() | b->getCollisionObject()->getCollisionFlags()) &
             kTrigger) == 0)
            return btCollisionDispatcher::findAlgorithm(a, b, shared, query);
        const btCollisionShape* shapeA = a->getCollisionShape();
        const btCollisionShape* shapeB = b->getCollisionShape();
        btCollisionAlgorithmConstructionInfo info;
        info.m_dispatcher1 = this;
        info.m_manifold = shared;
        if (shapeA->isConvex() && shapeB->isConvex())
        {
            void* memory = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
            return new (memory) TriggerOverlapAlgorithm(shared, info, a, b);
        }
        // Only a pair of its own: a compound's child pairs share the compound's manifold.
        if (shared == nullptr &&
            (TriggerCompoundAlgorithm::Suits(shapeA, shapeB) || TriggerCompoundAlgorithm::Suits(shapeB, shapeA)))
        {
            void* memory = allocateCollisionAlgorithm(sizeof(TriggerCompoundAlgorithm));
            return new (memory) TriggerCompoundAlgorithm(info, a, b);
        }
        return btCollisionDispatcher::findAlgorithm(a, b, shared, query);
    }

private:
    const PhysicsWorldImpl& world_;
};

// Pairs the layer table refuses never enter the pair cache: a character's sensors overlap dozens of
// objects of layers they ignore, and each such pair was walked and refused every step. A layer change
// searches the object's pairs again (FindPairsAgain).
class BroadphaseFilter : public btOverlapFilterCallback
{
public:
    explicit BroadphaseFilter(const PhysicsWorldImpl& world) : world_(world) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        BodyProxy* b0 = BodyOfObject(o0);
        BodyProxy* b1 = BodyOfObject(o1);
        return (b0 == nullptr || b0 != b1) && world_.LayersCollide(o0, o1);
    }

private:
    const PhysicsWorldImpl& world_;
};

// Where a ray from outside a box enters it, in the box's own space: the slab test. False when the ray
// misses, starts inside, or enters at or beyond maxFraction.
bool RayEntersBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar maxFraction,
                  btScalar& fraction, btVector3& normal)
{
    const btVector3 delta = to - from;
    btScalar enter = 0;
    btScalar leave = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i)
    {
        if (from[i] >= -half[i] && from[i] <= half[i])
        {
            if (delta[i] == 0)
                continue;
        }
        else if (delta[i] == 0)
        {
            return false;
        }
        else
        {
            // Outside this slab: the ray enters through the face on its side.
            const btScalar face = from[i] < 0 ? -half[i] : half[i];
            const btScalar t = (face - from[i]) / delta[i];
            if (t < 0)
                return false;
            if (t > enter || axis < 0)
            {
                enter = t;
                axis = i;
            }
        }
        const btScalar far = ((delta[i] > 0 ? half[i] : -half[i]) - from[i]) / delta[i];
        leave = std::min(leave, far);
    }
    if (axis < 0 || enter > leave || enter >= maxFraction)
        return false;
    fraction = enter;
    normal.setZero();
    normal[axis] = from[axis] < 0 ? -1 : 1;
    return true;
}

// Bullet's single-ray walk of the broadphase, with boxes met from outside tested in closed form (the
// ground probes of every walker end on floor boxes); everything else goes to Bullet's own test.
struct RayWalk final : btBroadphaseRayCallback
{
    RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from(from), to(to), result(result)
    {
        fromTrans.setIdentity();
        fromTrans.setOrigin(from);
        toTrans.setIdentity();
        toTrans.setOrigin(to);
        btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i)
        {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        if (result.m_closestHitFraction == 0)
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle()))
            return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
        {
            const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            const btVector3 localFrom = pose.invXform(from);
            const bool outside = btFabs(localFrom.x()) > half.x() || btFabs(localFrom.y()) > half.y() ||
                                 btFabs(localFrom.z()) > half.z();
            if (outside)
            {
                btScalar fraction = 0;
                btVector3 normal;
                if (RayEntersBox(localFrom, pose.invXform(to), half, result.m_closestHitFraction, fraction, normal))
                {
                    btCollisionWorld::LocalRayResult hit(object, nullptr, pose.getBasis() * normal, fraction);
                    result.addSingleResult(hit, true);
                }
                return true;
            }
        }
        btCollisionWorld::rayTestSingle(fromTrans, toTrans, object, shape, pose, result);
        return true;
    }

    btVector3 from;
    btVector3 to;
    btTransform fromTrans;
    btTransform toTrans;
    btCollisionWorld::RayResultCallback& result;
};

// A follower's bounds are set wherever its body or its offset moves (UpdateFollowers,
// SetColliderPose); followers never sleep, so Bullet's own pass would recompute them every step.
class FollowerAwareWorld final : public btDiscreteDynamicsWorld
{
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void rayTest(const btVector3& from, const btVector3& to, RayResultCallback& result) const override
    {
        RayWalk walk(from, to, result);
        m_broadphasePairCache->rayTest(from, to, walk);
    }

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

} // namespace

PhysicsWorldImpl::PhysicsWorldImpl()
{
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<FilteredDispatcher>(configuration_.get(), *this);
    broadphase_ = std::make_unique<QueryBroadphase>();
    broadphaseFilter_ = std::make_unique<BroadphaseFilter>(*this);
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
    sorted_.reserve(256);
    order_.reserve(256);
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

} // namespace Engine
