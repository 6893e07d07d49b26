#pragma once
// Mesh data on the CPU: vertices with their texture coordinates, normals, colours and bone weights,
// triangles in sub-meshes, bind poses and bounds. Renderers show meshes; nothing uploads them.
#include "engine/assets/AssetDecoder.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine
{

class AssetStore;

// Up to four bones move a vertex; weights of a vertex add up to 1.
struct BoneWeight
{
    float weight0 = 0.0f;
    float weight1 = 0.0f;
    float weight2 = 0.0f;
    float weight3 = 0.0f;
    int32_t boneIndex0 = 0;
    int32_t boneIndex1 = 0;
    int32_t boneIndex2 = 0;
    int32_t boneIndex3 = 0;

    friend bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

class Mesh;

// One piece of a combination: a sub-mesh of a mesh and the matrix that places it.
struct CombineInstance
{
    std::shared_ptr<const Mesh> mesh;
    int32_t subMeshIndex = 0;
    Matrix4x4 transform = Matrix4x4::Identity();
};

class Mesh
{
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    std::string name;
    // Per vertex; the other arrays are empty or as long as `vertices`.
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<BoneWeight> boneWeights;
    // One per bone: the inverse of the bone's pose relative to the mesh when it was bound.
    std::vector<Matrix4x4> bindposes;
    Bounds bounds;

    int32_t SubMeshCount() const { return static_cast<int32_t>(subMeshes_.size()); }
    // Drops sub-meshes past the count; new ones are empty.
    void SetSubMeshCount(int32_t count);
    // Refused (false, nothing changes) when the count is not a multiple of 3 or an index is not a vertex.
    // A sub-mesh past the count adds sub-meshes up to it.
    bool SetTriangles(std::vector<int32_t> triangles, int32_t subMesh);
    // Empty for a sub-mesh that does not exist.
    std::span<const int32_t> GetTriangles(int32_t subMesh) const;
    // Every sub-mesh's triangles, in order.
    std::vector<int32_t> Triangles() const;

    void RecalculateBounds();
    void Clear();

    // Replaces this mesh by the instances: each one's vertices that its sub-mesh uses, placed by its
    // matrix when `useMatrices`; one sub-mesh for all when `mergeSubMeshes`, else one per instance.
    // Bone indices move past the bind poses of the meshes before (a mesh repeated in a row counts once),
    // whose bind poses are appended in that order. Instances without a mesh or with a missing sub-mesh
    // add nothing.
    void CombineMeshes(std::span<const CombineInstance> instances, bool mergeSubMeshes = true,
                       bool useMatrices = true);

    // A mesh asset: JSON {"vertices": [x, y, z, ...], "normals": [...], "uv": [u, v, ...],
    // "subMeshes": [[i, j, k, ...], ...]} with flat arrays; normals and uv empty or one per vertex,
    // every triangle's indices vertices. Null (logged) for anything else; cached by the store.
    static std::shared_ptr<const Mesh> Load(AssetStore& store, std::string_view address);

private:
    std::vector<std::vector<int32_t>> subMeshes_;
};

template <> struct AssetDecoder<Mesh>
{
    static std::shared_ptr<const Mesh> Load(AssetStore& store, std::string_view address)
    {
        return Mesh::Load(store, address);
    }
};

} // namespace Engine
