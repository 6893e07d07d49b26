#pragma once
// Internal: Bullet's bounds-tree broadphase with a second tree that holds only the objects that take
// part in contacts (no trigger volumes), for queries that ignore triggers. Every character carries
// trigger spheres several metres across, so a ground ray in a crowd crossed dozens of their bounds
// and refused them one by one.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace Engine
{

class QueryBroadphase : public btDbvtBroadphase
{
public:
    ~QueryBroadphase() override;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

    // While set, rays and sweeps walk only the contact tree.
    void SetSolidOnly(bool solidOnly) { solidOnly_ = solidOnly; }
    bool SolidOnly() const { return solidOnly_; }
    // The tree of the objects that are not triggers, for overlap queries that ignore triggers.
    const btDbvt& SolidTree() const { return solid_; }

private:
    btDbvtNode* SolidLeaf(const btBroadphaseProxy* proxy) const;

    btDbvt solid_;
    // A solid proxy's leaf in `solid_`, by the proxy's unique id (ids are handed out in order and
    // start again only when the broadphase is empty).
    std::vector<btDbvtNode*> solidLeaves_;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
    bool solidOnly_ = false;
};

// Sets the broadphase's solid-only walk for one query.
class SolidOnlyScope
{
public:
    SolidOnlyScope(QueryBroadphase& broadphase, bool solidOnly)
        : broadphase_(broadphase), before_(broadphase.SolidOnly())
    {
        broadphase_.SetSolidOnly(solidOnly);
    }
    ~SolidOnlyScope() { broadphase_.SetSolidOnly(before_); }
    SolidOnlyScope(const SolidOnlyScope&) = delete;
    SolidOnlyScope& operator=(const SolidOnlyScope&) = delete;

private:
    QueryBroadphase& broadphase_;
    bool before_;
};

} // namespace Engine
