#include "engine/physics/QueryBroadphase.h"

#include <algorithm>

namespace Engine
{
namespace
{

// A collider's trigger flag is set before it enters the world and never changes while it is in it.
bool IsSolid(const void* clientObject)
{
    const auto* object = static_cast<const btCollisionObject*>(clientObject);
    return object != nullptr && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0;
}

struct LeafRayTester : btDbvt::ICollide
{
    explicit LeafRayTester(btBroadphaseRayCallback& callback) : callback(callback) {}
    void Process(const btDbvtNode* leaf) override
    {
        callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
    btBroadphaseRayCallback& callback;
};

} // namespace

QueryBroadphase::~QueryBroadphase()
{
    solid_.clear();
}

btBroadphaseProxy* QueryBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher)
{
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr,
                                                             collisionFilterGroup, collisionFilterMask, dispatcher);
    if (proxy != nullptr && IsSolid(userPtr))
    {
        const auto id = static_cast<size_t>(proxy->m_uniqueId);
        if (id >= solidLeaves_.size())
            solidLeaves_.resize(std::max(id + 1, solidLeaves_.size() * 2), nullptr);
        solidLeaves_[id] = solid_.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    }
    return proxy;
}

btDbvtNode* QueryBroadphase::SolidLeaf(const btBroadphaseProxy* proxy) const
{
    const auto id = static_cast<size_t>(proxy->m_uniqueId);
    return id < solidLeaves_.size() ? solidLeaves_[id] : nullptr;
}

void QueryBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    if (btDbvtNode* leaf = SolidLeaf(proxy))
    {
        solid_.remove(leaf);
        solidLeaves_[static_cast<size_t>(proxy->m_uniqueId)] = nullptr;
    }
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void QueryBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher)
{
    if (IsSolid(proxy->m_clientObject))
    {
        if (btDbvtNode* leaf = SolidLeaf(proxy))
        {
            // The same enlargement along the motion as the broadphase's own tree, so a moving body is
            // re-inserted every few steps.
            btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
            if (Intersect(leaf->volume, volume))
            {
                const btVector3 delta = aabbMin - proxy->m_aabbMin;
                btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * getVelocityPrediction());
                for (int i = 0; i < 3; ++i)
                {
                    if (delta[i] < 0)
                        velocity[i] = -velocity[i];
                }
                solid_.update(leaf, volume, velocity, gDbvtMargin);
            }
            else
            {
                solid_.update(leaf, volume);
            }
        }
    }
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void QueryBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax)
{
    if (!solidOnly_)
    {
        btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
        return;
    }
    LeafRayTester tester(rayCallback);
    solid_.rayTestInternal(solid_.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                           rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, tester);
}

void QueryBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher)
{
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    // Static and moving objects share this tree: a few passes a step keep it balanced as they move.
    solid_.optimizeIncremental(1 + solid_.m_leaves / 100);
}

void QueryBroadphase::resetPool(btDispatcher* dispatcher)
{
    btDbvtBroadphase::resetPool(dispatcher);
    // The pool resets only when no proxy is left.
    if (m_sets[0].m_leaves + m_sets[1].m_leaves == 0)
    {
        solid_.clear();
        solidLeaves_.clear();
    }
}

} // namespace Engine
