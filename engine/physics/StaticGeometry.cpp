#include "engine/physics/StaticGeometry.h"

#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{

Vector3 AbsScale(Vector3 s)
{
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// The same sizes the collision shapes get (see PhysicsWorldImpl's shape making).
struct Pose
{
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

Pose ShapePose(const Collider& c, Vector3 center)
{
    const Transform* t = c.GetTransform();
    Vector3 lossy = t->LossyScale();
    Quaternion r = t->Rotation().Normalized();
    return {t->Position() + r * Vector3::Scale(center, lossy), r, AbsScale(lossy)};
}

void AppendBox(const Pose& pose, Vector3 size, std::vector<Vector3>& vertices, std::vector<int32_t>& indices)
{
    Vector3 h(std::max(size.x * pose.scale.x * 0.5f, 0.0005f),
              std::max(size.y * pose.scale.y * 0.5f, 0.0005f),
              std::max(size.z * pose.scale.z * 0.5f, 0.0005f));
    const auto base = static_cast<int32_t>(vertices.size());
    for (int i = 0; i < 8; ++i)
    {
        Vector3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        vertices.push_back(pose.position + pose.rotation * corner);
    }
    static constexpr int32_t kFaces[12][3] = {
        {2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 2, 3}, {0, 3, 1},
        {4, 5, 7}, {4, 7, 6}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5},
    };
    for (const auto& f : kFaces)
        for (int32_t k : f)
            indices.push_back(base + k);
}

// A capsule along local Y (a sphere when halfLength is 0): poles, then rings from top to bottom.
void AppendRound(const Pose& pose, Quaternion axis, float radius, float halfLength,
                 std::vector<Vector3>& vertices, std::vector<int32_t>& indices)
{
    constexpr int32_t S = StaticGeometry::kRoundSegments;
    constexpr int32_t R = StaticGeometry::kHemisphereRings;
    const Quaternion rotation = pose.rotation * axis;
    auto put = [&](Vector3 local) { vertices.push_back(pose.position + rotation * local); };
    const auto top = static_cast<int32_t>(vertices.size());
    put({0.0f, halfLength + radius, 0.0f});
    put({0.0f, -halfLength - radius, 0.0f});
    const int32_t firstRing = top + 2;
    int32_t rings = 0;
    auto ring = [&](float y, float rho)
    {
        for (int32_t j = 0; j < S; ++j)
        {
            const float a = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(S);
            put({rho * std::cos(a), y, rho * std::sin(a)});
        }
        ++rings;
    };
    for (int32_t k = 1; k <= R; ++k)
    {
        const float theta = 0.5f * Mathf::PI * static_cast<float>(k) / static_cast<float>(R);
        ring(halfLength + radius * std::cos(theta), radius * std::sin(theta));
    }
    for (int32_t k = halfLength > 0.0f ? R : R - 1; k >= 1; --k)
    {
        const float theta = 0.5f * Mathf::PI * static_cast<float>(k) / static_cast<float>(R);
        ring(-halfLength - radius * std::cos(theta), radius * std::sin(theta));
    }
    auto at = [&](int32_t r, int32_t j) { return firstRing + r * S + (j % S); };
    for (int32_t j = 0; j < S; ++j)
    {
        for (int32_t k : {top, at(0, j + 1), at(0, j)})
            indices.push_back(k);
        for (int32_t r = 0; r + 1 < rings; ++r)
        {
            for (int32_t k :
                 {at(r, j), at(r, j + 1), at(r + 1, j), at(r, j + 1), at(r + 1, j + 1), at(r + 1, j)})
                indices.push_back(k);
        }
        for (int32_t k : {at(rings - 1, j), at(rings - 1, j + 1), top + 1})
            indices.push_back(k);
    }
}

} // namespace

bool StaticGeometry::Append(const Collider& collider, std::vector<Vector3>& vertices,
                            std::vector<int32_t>& indices)
{
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider))
    {
        AppendBox(ShapePose(*box, box->Center()), box->Size(), vertices, indices);
        return true;
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
    {
        const Pose pose = ShapePose(*sphere, sphere->Center());
        const float r =
            std::max(sphere->Radius() * std::max({pose.scale.x, pose.scale.y, pose.scale.z}), 0.0005f);
        AppendRound(pose, Quaternion::Identity(), r, 0.0f, vertices, indices);
        return true;
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider))
    {
        const Pose pose = ShapePose(*capsule, capsule->Center());
        const int axis = std::clamp(capsule->Direction(), 0, 2);
        const float radiusScale = std::max(pose.scale[(axis + 1) % 3], pose.scale[(axis + 2) % 3]);
        const float r = std::max(capsule->Radius() * radiusScale, 0.0005f);
        const float cylinder = std::max(capsule->Height() * pose.scale[axis] - 2.0f * r, 0.0f);
        // Local Y onto the capsule's axis.
        const Quaternion toAxis = axis == 0   ? Quaternion::FromToRotation(Vector3::Up(), Vector3::Right())
                                  : axis == 2 ? Quaternion::FromToRotation(Vector3::Up(), Vector3::Forward())
                                              : Quaternion::Identity();
        AppendRound(pose, toAxis, r, cylinder * 0.5f, vertices, indices);
        return true;
    }
    if (const auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider))
    {
        const std::shared_ptr<const TriangleMesh>& mesh = meshCollider->SharedMesh();
        if (!mesh || !mesh->IsValid())
            return false;
        const Pose pose = ShapePose(*meshCollider, Vector3::Zero());
        const auto base = static_cast<int32_t>(vertices.size());
        vertices.reserve(vertices.size() + mesh->vertices.size());
        for (Vector3 v : mesh->vertices)
            vertices.push_back(pose.position + pose.rotation * Vector3::Scale(v, pose.scale));
        indices.reserve(indices.size() + mesh->indices.size());
        for (int32_t i : mesh->indices)
            indices.push_back(base + i);
        return true;
    }
    return false;
}

int32_t StaticGeometry::Collect(const Scene* scene, int32_t layerMask, std::vector<Vector3>& vertices,
                                std::vector<int32_t>& indices)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    if (world == nullptr)
        return 0;
    int32_t taken = 0;
    for (const Collider* c : world->Colliders())
    {
        const SceneObject* object = c->GetSceneObject();
        if (c->AttachedRigidbody() != nullptr || c->IsTrigger() || object == nullptr ||
            (scene != nullptr && object->GetScene() != scene) ||
            (static_cast<uint32_t>(layerMask) & (1u << (object->GetLayer() & 31))) == 0)
            continue;
        if (Append(*c, vertices, indices))
            ++taken;
    }
    return taken;
}

} // namespace Engine
