#pragma once
// Internal: the Bullet world with its filters, event collection and queries, over proxies.
// PhysicsWorld is the engine-facing face of this class; tests of the Bullet layer use it directly.
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/QueryBroadphase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Engine
{

enum class PairEventKind : uint8_t
{
    Enter,
    Stay,
    Exit,
};

struct PairPoint
{
    // Bullet's view of one manifold point: the normal points from b towards a.
    btVector3 pointOnA;
    btVector3 pointOnB;
    btVector3 normalOnB;
    float distance = 0.0f;
};

// One pair of colliders touching after a step; a has the lower collider id.
struct PairEvent
{
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    PairEventKind kind = PairEventKind::Enter;
    bool trigger = false;
    int pointCount = 0;
    std::array<PairPoint, 4> points{};
};

struct QueryFilter
{
    uint32_t layerMask = 0xFFFFFFFFu;
    bool hitTriggers = true;
    // Colliders the query leaves out, by owner.
    std::span<const Collider* const> ignore;
};

struct ProxyHit
{
    ColliderProxy* collider = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    float distance = 0.0f;
    int triangleIndex = -1;
    Vector2 textureCoord;
};

class PhysicsEventSink
{
public:
    virtual ~PhysicsEventSink() = default;
    virtual void OnPairEvent(const PairEvent& event) = 0;
};

class PhysicsWorldImpl
{
public:
    // Unlimited query lengths are cut here; levels are far smaller.
    static constexpr float kMaxQueryDistance = 10000.0f;

    PhysicsWorldImpl();
    ~PhysicsWorldImpl();
    PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
    PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;

    // Bodies and colliders. A body must have no colliders left when destroyed.
    BodyProxy* CreateBody(Rigidbody* owner, int layer, Vector3 position, Quaternion rotation);
    void DestroyBody(BodyProxy* body);
    // objectPosition/objectRotation: the world pose of the collider's object.
    ColliderProxy* CreateCollider(Collider* owner, const ShapeDesc& desc, int layer, bool trigger,
                                  const SurfaceMaterial& material, BodyProxy* body, Vector3 objectPosition,
                                  Quaternion objectRotation);
    // Raises the exits of the collider's touching pairs (through the sink) before it goes, unless
    // told to go silently (engine teardown, when the other sides may be gone already).
    void DestroyCollider(ColliderProxy* collider, bool raiseExits = true);
    void SetColliderPose(ColliderProxy& collider, Vector3 objectPosition, Quaternion objectRotation);
    void SetColliderLayer(ColliderProxy& collider, int layer);

    void SetBodyKinematic(BodyProxy& body, bool kinematic);
    void SetBodyMass(BodyProxy& body, float mass);
    void SetBodyUseGravity(BodyProxy& body, bool useGravity);
    void SetBodyConstraints(BodyProxy& body, int constraints);
    void SetBodyDrag(BodyProxy& body, float drag, float angularDrag);
    void SetBodyDetectionMode(BodyProxy& body, int mode);
    void SetBodyLayer(BodyProxy& body, int layer);
    // `stepFollows`: the step comes next and recomputes an awake body's bounds itself.
    void TeleportBody(BodyProxy& body, Vector3 position, Quaternion rotation, bool stepFollows = false);
    void MoveBody(BodyProxy& body, Vector3 position, Quaternion rotation);
    void UpdateFollowers(BodyProxy& body);
    // Puts the body into the Bullet world (a joint that holds it keeps it there; a kinematic body
    // without solid colliders stays out otherwise).
    void AddBodyToWorld(BodyProxy& body);

    // One step of dt seconds, then the touching pairs are compared with the last step's.
    void Step(float dt);
    // Hands the last step's events to the sink in pair order.
    void DispatchEvents();
    // The events of the last step, in dispatch order.
    const std::vector<PairEvent>& Events() const { return events_; }
    void SetEventSink(PhysicsEventSink* sink) { sink_ = sink; }
    uint64_t StepCount() const { return stepCount_; }
    // Queries made so far: casts (rays and swept shapes, a ray against one collider too) and overlaps.
    uint64_t CastCount() const { return castCount_; }
    uint64_t OverlapCount() const { return overlapCount_; }

    Vector3 Gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity);

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    uint32_t LayerCollisionMask(int layer) const;
    void IgnoreCollision(ColliderProxy& a, ColliderProxy& b, bool ignore);
    bool GetIgnoreCollision(const ColliderProxy& a, const ColliderProxy& b) const;

    // Queries. Single casts skip colliders the shape already overlaps at its start. All-hit
    // forms fill `out` (cleared first) in ascending distance, then ascending collider id.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                 ProxyHit& hit);
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                    std::vector<ProxyHit>& out);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                    const QueryFilter& filter, ProxyHit& hit);
    void SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                       const QueryFilter& filter, std::vector<ProxyHit>& out);
    bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, float maxDistance,
                     const QueryFilter& filter, ProxyHit& hit);
    bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, Quaternion orientation,
                 float maxDistance, const QueryFilter& filter, ProxyHit& hit);
    void BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction, Quaternion orientation,
                    float maxDistance, const QueryFilter& filter, std::vector<ProxyHit>& out);
    // Overlaps fill `out` (cleared first) in ascending collider id.
    void OverlapSphere(Vector3 center, float radius, const QueryFilter& filter,
                       std::vector<ColliderProxy*>& out);
    void OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, const QueryFilter& filter,
                    std::vector<ColliderProxy*>& out);

    // Closest point on one collider's surface (the point itself when inside), and a ray against it.
    Vector3 ClosestPoint(ColliderProxy& collider, Vector3 position);
    bool RaycastCollider(ColliderProxy& collider, Vector3 origin, Vector3 direction, float maxDistance,
                         ProxyHit& hit);
    // World bounds of one collider.
    void ColliderAabb(const ColliderProxy& collider, Vector3& min, Vector3& max) const;

    // The world pose of a collider's shape (object pose times its centre offset).
    btTransform ShapeWorldTransform(const ColliderProxy& collider) const;
    ColliderProxy* ResolveCollider(const btCollisionObject* object, int childIndex) const;
    bool Accepts(const ColliderProxy& collider, const QueryFilter& filter) const;
    bool AcceptsObject(const btCollisionObject* object, const QueryFilter& filter) const;
    bool NeedsCollision(const btCollisionObject* a, const btCollisionObject* b) const;
    // The layer table's verdict on two objects, the one test the broadphase makes before it keeps a pair.
    bool LayersCollide(const btCollisionObject* a, const btCollisionObject* b) const;
    // Whether the query shape at its pose overlaps one collider (the test Overlap makes per collider).
    bool OverlapsCollider(btCollisionObject& query, ColliderProxy& collider) const;

    // Mesh collision trees alive in this world (one per mesh and scale).
    size_t SharedMeshShapeCount() const;

    btDiscreteDynamicsWorld& World() { return *world_; }
    const std::vector<BodyProxy*>& Bodies() const { return bodies_; }

private:
    struct PairState
    {
        uint64_t key = 0;
        ColliderProxy* a = nullptr;
        ColliderProxy* b = nullptr;
        bool trigger = false;
        bool entered = false;
    };

    void AttachCollider(ColliderProxy& collider);
    void DetachCollider(ColliderProxy& collider);
    void RebuildBody(BodyProxy& body);
    void PlaceBody(BodyProxy& body);
    void RemoveBodyFromWorld(BodyProxy& body);
    void CleanPairs(btCollisionObject* object);
    void CleanAllPairs();
    // Searches the bounds trees again for an object's pairs, which the broadphase left out while the
    // layer table refused them.
    void FindPairsAgain(btCollisionObject* object);
    void WakeStatic(ColliderProxy& collider);
    void WakeAllStatics();
    void SleepStatics();
    void CollectPairs();
    void ConvexCastAll(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                       float length, const QueryFilter& filter, std::vector<ProxyHit>& out);
    bool ConvexCastClosest(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                           float length, const QueryFilter& filter, ProxyHit& hit);
    void Overlap(btCollisionObject& query, const QueryFilter& filter, std::vector<ColliderProxy*>& out);
    void FillTexture(ProxyHit& hit) const;
    std::shared_ptr<btCollisionShape> MakeShape(const ShapeDesc& desc);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<QueryBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> broadphaseFilter_;

    std::vector<BodyProxy*> bodies_;
    std::vector<ColliderProxy*> colliders_;
    uint32_t nextId_ = 1;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    float lastDt_ = -1.0f;
    uint64_t stepCount_ = 0;
    uint64_t castCount_ = 0;
    uint64_t overlapCount_ = 0;
    std::array<uint32_t, 32> layerMasks_{};
    std::vector<uint64_t> ignoredPairs_;
    std::vector<std::weak_ptr<SharedMeshShape>> meshShapes_;
    // Static colliders awake for the next step only.
    int awakeStatics_ = 0;

    // Scratch reused every step and query so that warm paths do not allocate.
    std::vector<PairState> pairs_;
    std::vector<PairState> nextPairs_;
    std::vector<PairEvent> current_;
    std::vector<PairEvent> sorted_;
    std::vector<std::pair<uint64_t, uint32_t>> order_;
    std::vector<PairEvent> events_;
    std::vector<ProxyHit> scratchHits_;
    std::vector<ColliderProxy*> scratchColliders_;
    std::vector<ColliderProxy*> scratchMeshes_;
    btAlignedObjectArray<const btDbvtNode*> nodeStack_;
    btAlignedObjectArray<const btCollisionObject*> candidates_;
    PhysicsEventSink* sink_ = nullptr;
    bool dispatching_ = false;
};

} // namespace Engine
