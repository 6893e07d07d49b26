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
