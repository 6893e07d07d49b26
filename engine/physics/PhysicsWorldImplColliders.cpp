// Colliders: their shapes (shared mesh trees included), poses, attachment and removal.
#include "engine/physics/PhysicsWorldImplInternal.h"

#include <algorithm>
#include <memory>

namespace Engine
{

using namespace PhysicsWorldDetail;

namespace
{

constexpr float kMaxBoxMargin = 0.04f;

// Builds a box, sphere or capsule with the scale baked into its size. Scale signs are dropped and
// sizes have a floor of 0.0005, so flat or zero input still makes a valid shape.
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
        // The margin is capped for big boxes and shrinks with thin ones so that it can't swallow
        // them: half extents (0.5, 0.5, 0.02) give 0.01, while a box of half extent 1 gets 0.04.
        box->setMargin(std::min(kMaxBoxMargin, smallest * 0.5f));
        return box;
    }
    case ShapeType::Sphere:
    {
        // A sphere can't be stretched, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
        // becomes 1.5.
        float r = desc.radius * std::max({scale.x, scale.y, scale.z});
        return std::make_unique<btSphereShape>(std::max(r, 0.0005f));
    }
    case ShapeType::Capsule:
    {
        int axis = std::clamp(desc.direction, 0, 2);
        float axisScale = scale[axis];
        // The larger scale of the two axes across the capsule; the modulo wraps, so axis 2 looks
        // at 0 and 1.
        float radiusScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        float r = std::max(desc.radius * radiusScale, 0.0005f);
        // desc.height includes both caps while Bullet wants the part between them: height 2 with
        // radius 0.5 leaves 1. A height below the diameter leaves 0, a plain sphere.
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

} // namespace

// Returns null for a missing or invalid mesh. Meshes share one tree per mesh and exact scale,
// found through weak pointers, so the cache itself keeps no tree alive.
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
        // Expired entries are swept out only when a new tree is about to be added, which keeps
        // lookups that succeed cheap.
        meshShapes_.erase(std::remove_if(meshShapes_.begin(), meshShapes_.end(),
                                         [](const std::weak_ptr<SharedMeshShape>& e) { return e.expired(); }),
                          meshShapes_.end());
        const TriangleMesh& m = *desc.mesh;
        btIndexedMesh part;
        part.m_numTriangles = m.TriangleCount();
        // Bullet reads the index and vertex arrays in place, so they must not move or change size
        // while a shape built on them is in use.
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
    // The returned pointer addresses the Bullet shape but owns the whole SharedMeshShape, so mesh,
    // triangle array and tree live until the last collider lets go. The raw pointer is fetched
    // beforehand because the move empties `shared`.
    return std::shared_ptr<btCollisionShape>(std::move(shared), shape);
}

size_t PhysicsWorldImpl::SharedMeshShapeCount() const
{
    size_t n = 0;
    for (const std::weak_ptr<SharedMeshShape>& e : meshShapes_)
        n += e.expired() ? 0 : 1;
    return n;
}

// Returns null, with nothing registered, if no shape can be made. The body is set before the pose
// because the offset depends on it, and the pose comes before attaching because AttachCollider
// places the shape from that offset.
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

// Recomputes the collider's offset from its object's pose, then moves whatever stands for it in
// Bullet. During creation nothing is attached yet, so only the offset is stored.
void PhysicsWorldImpl::SetColliderPose(ColliderProxy& c, Vector3 objectPosition, Quaternion objectRotation)
{
    Vector3 center = c.desc.center;
    // The signed scale is used here, so a mirrored object moves its centre to the other side even
    // though the shape's size ignores the sign.
    center.Scale(c.desc.scale);
    btTransform world = ToBt(objectPosition, objectRotation.Normalized()) *
                        btTransform(btQuaternion::getIdentity(), ToBt(center));
    // Relative to the body if there is one, otherwise the world pose itself. With an unrotated
    // body at (10,0,0) and a shape at (12,0,0), the offset is (2,0,0).
    if (c.body != nullptr)
        c.offset = c.body->body->getWorldTransform().inverse() * world;
    else
        c.offset = world;
    if (c.childIndex >= 0)
    {
        c.body->compound->updateChildTransform(c.childIndex, c.offset, true);
        // The compound has refreshed its own local bounds, but the broad phase holds the body's
        // world bounds and needs telling, provided the body is in the world.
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

// Solid convex shapes on a body become children of its compound. Everything else gets its own
// collision object: triggers and meshes on a body as followers, and colliders without a body as
// statics.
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
        // A follower is moved from outside rather than simulated, so it is kinematic and never
        // allowed to sleep.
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
        // Static triggers also meet kinematic bodies, which static solids below do not. Bullet
        // makes a pair only if both sides' masks accept the other's group.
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
    // The flag keeps awakeStatics_ right: waking a collider twice counts once. Compound children
    // and followers aren't statics and are ignored.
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
    // The count spares a walk over every collider when nothing static was woken.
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

// Undoes AttachCollider but leaves the proxy alive. The object must leave the world before it is
// freed, or Bullet would keep a dangling pointer.
void PhysicsWorldImpl::DetachCollider(ColliderProxy& c)
{
    if (c.object)
    {
        if (c.object->getBroadphaseHandle())
            world_->removeCollisionObject(c.object.get());
        c.object.reset();
        // An awake static gives back its place in the count, which would otherwise never return to
        // zero here.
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
        // Taken off the list before RebuildBody, so the rebuilt compound comes out without it.
        ch.erase(std::remove(ch.begin(), ch.end(), &c), ch.end());
        c.childIndex = -1;
        RebuildBody(*c.body);
    }
}

// Removes every reference to the collider before freeing it: pairs, queued events, Bullet objects
// and ignored pairs. It is still listed and allocated while the exit hooks run, so they can read
// it, though it is already detached.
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
            // A pair that never reported an enter gets no exit; it is just dropped, as are all of
            // them when raiseExits is false.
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
        // Blanked in place rather than erased, so the other queued events keep their positions.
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
                                           // A key packs two collider ids, one in each 32-bit
                                           // half. Both halves are checked: a key made of 3 and 8
                                           // goes when either collider is destroyed.
                                           return static_cast<uint32_t>(key >> 32) == c->id ||
                                                  static_cast<uint32_t>(key) == c->id;
                                       }),
                        ignoredPairs_.end());
    colliders_.erase(std::find(colliders_.begin(), colliders_.end(), c));
    delete c;
}

// Changes the layer and has pairs looked up afresh, since a new layer can allow or forbid
// different partners.
void PhysicsWorldImpl::SetColliderLayer(ColliderProxy& c, int layer)
{
    c.layer = layer;
    // A compound child pairs on its body's layer; only a collider object of its own pairs anew.
    if (c.object)
        FindPairsAgain(c.object.get());
    // For a compound child the pairs belong to the body's object, so that is the one cleaned.
    CleanPairs(c.object ? c.object.get() : (c.body ? c.body->body.get() : nullptr));
}

} // namespace Engine
