#include "engine/rendering/Mesh.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace Engine
{

void Mesh::SetSubMeshCount(int32_t count)
{
    subMeshes_.resize(static_cast<size_t>(std::max(count, 0)));
}

bool Mesh::SetTriangles(std::vector<int32_t> triangles, int32_t subMesh)
{
    if (subMesh < 0 || triangles.size() % 3 != 0)
        return false;
    const auto count = static_cast<int32_t>(vertices.size());
    for (int32_t i : triangles)
        if (i < 0 || i >= count)
            return false;
    if (static_cast<size_t>(subMesh) >= subMeshes_.size())
        subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
    return true;
}

std::span<const int32_t> Mesh::GetTriangles(int32_t subMesh) const
{
    if (subMesh < 0 || static_cast<size_t>(subMesh) >= subMeshes_.size())
        return {};
    return subMeshes_[static_cast<size_t>(subMesh)];
}

std::vector<int32_t> Mesh::Triangles() const
{
    std::vector<int32_t> all;
    for (const auto& s : subMeshes_)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::RecalculateBounds()
{
    if (vertices.empty())
    {
        bounds = {};
        return;
    }
    Vector3 min = vertices[0];
    Vector3 max = vertices[0];
    for (const Vector3& v : vertices)
    {
        min = Vector3::Min(min, v);
        max = Vector3::Max(max, v);
    }
    bounds.SetMinMax(min, max);
}

void Mesh::Clear()
{
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    boneWeights.clear();
    subMeshes_.clear();
    bounds = {};
}

void Mesh::CombineMeshes(std::span<const CombineInstance> instances, bool mergeSubMeshes, bool useMatrices)
{
    Mesh result(name);
    std::vector<int32_t> merged;
    const Mesh* previousMesh = nullptr;
    int32_t boneOffset = 0;
    int32_t nextBoneOffset = 0;
    for (const CombineInstance& instance : instances)
    {
        const Mesh* mesh = instance.mesh.get();
        if (!mesh || instance.subMeshIndex < 0 || instance.subMeshIndex >= mesh->SubMeshCount())
            continue;
        if (mesh != previousMesh)
        {
            boneOffset = nextBoneOffset;
            nextBoneOffset += static_cast<int32_t>(mesh->bindposes.size());
            result.bindposes.insert(result.bindposes.end(), mesh->bindposes.begin(), mesh->bindposes.end());
            previousMesh = mesh;
        }
        // Only the vertices this sub-mesh uses, in the order it first uses them.
        std::unordered_map<int32_t, int32_t> remap;
        std::vector<int32_t> triangles;
        for (int32_t index : mesh->GetTriangles(instance.subMeshIndex))
        {
            auto [it, added] = remap.try_emplace(index, static_cast<int32_t>(result.vertices.size()));
            if (added)
            {
                const auto i = static_cast<size_t>(index);
                result.vertices.push_back(useMatrices ? instance.transform.MultiplyPoint3x4(mesh->vertices[i])
                                                      : mesh->vertices[i]);
                if (i < mesh->normals.size())
                    result.normals.push_back(
                        useMatrices ? Vector3::Normalize(instance.transform.MultiplyVector(mesh->normals[i]))
                                    : mesh->normals[i]);
                if (i < mesh->uv.size())
                    result.uv.push_back(mesh->uv[i]);
                if (i < mesh->colors.size())
                    result.colors.push_back(mesh->colors[i]);
                if (i < mesh->boneWeights.size())
                {
                    BoneWeight w = mesh->boneWeights[i];
                    w.boneIndex0 += boneOffset;
                    w.boneIndex1 += boneOffset;
                    w.boneIndex2 += boneOffset;
                    w.boneIndex3 += boneOffset;
                    result.boneWeights.push_back(w);
                }
            }
            triangles.push_back(it->second);
        }
        if (mergeSubMeshes)
            merged.insert(merged.end(), triangles.begin(), triangles.end());
        else
            result.subMeshes_.push_back(std::move(triangles));
    }
    if (mergeSubMeshes)
        result.subMeshes_.push_back(std::move(merged));
    // A channel some pieces lacked is dropped rather than left misaligned.
    const size_t n = result.vertices.size();
    if (result.normals.size() != n)
        result.normals.clear();
    if (result.uv.size() != n)
        result.uv.clear();
    if (result.colors.size() != n)
        result.colors.clear();
    if (result.boneWeights.size() != n)
        result.boneWeights.clear();
    result.RecalculateBounds();
    *this = std::move(result);
}

} // namespace Engine
