/*
 * Keeps triangle lists that are checked against the vertex array, merges pieces of several meshes
 * into one, and decodes mesh assets from JSON. Decoding adds its indices through SetTriangles, so
 * the vertices have to be in place first; CombineMeshes numbers its vertices itself and writes the
 * sub-meshes directly. Both end with RecalculateBounds, because `bounds` does not follow changes
 * to the public vertex array.
 */
#include "engine/rendering/Mesh.h"

#include "engine/assets/AssetStore.h"
#include "engine/services/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace Engine
{

void Mesh::SetSubMeshCount(int32_t count)
{
    // A negative count acts as 0; cast to size_t unclamped, it would ask for an enormous list.
    subMeshes_.resize(static_cast<size_t>(std::max(count, 0)));
}

bool Mesh::SetTriangles(std::vector<int32_t> triangles, int32_t subMesh)
{
    if (subMesh < 0 || triangles.size() % 3 != 0)
        return false;
    // All indices are checked before the sub-mesh list is touched, so a refusal leaves the mesh as
    // it was. The check covers the vertices present now; after shrinking `vertices` the triangles
    // have to be set again.
    const auto count = static_cast<int32_t>(vertices.size());
    for (int32_t i : triangles)
        if (i < 0 || i >= count)
            return false;
    // With one sub-mesh present, setting number 3 makes four, and numbers 1 and 2 stay empty.
    if (static_cast<size_t>(subMesh) >= subMeshes_.size())
        subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
    return true;
}

// The span views the stored list without copying it, so it must not be kept once that sub-mesh is
// replaced or removed.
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
    // Starting from the first vertex keeps the origin out of the box: vertices with x from 5 to 8
    // give a minimum of 5, not 0.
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
    // Built apart from this mesh, so an instance may name this mesh itself as a source; the move
    // at the end replaces it in one step. The name carries over.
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
        // For meshes A, A, B with 10 bind poses in A and 5 in B, the offsets are 0, 0 and 10. The
        // order A, B, A appends A's poses twice, and the second A gets offset 15. Skipped
        // instances do not break a row.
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
            // The new number is the result's size before the vertex is pushed, so it is the place
            // the vertex is about to take. With 20 vertices already there, indices 7, 9, 7 become
            // 20, 21, 20. The map lives for one instance, so a vertex shared by two sub-meshes is
            // stored once for each.
            auto [it, added] = remap.try_emplace(index, static_cast<int32_t>(result.vertices.size()));
            if (added)
            {
                const auto i = static_cast<size_t>(index);
                result.vertices.push_back(useMatrices ? instance.transform.MultiplyPoint3x4(mesh->vertices[i])
                                                      : mesh->vertices[i]);
                // A normal is a direction, so it is turned without the translation, and scaled
                // back to length 1 because the matrix may scale.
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
    // Merging leaves exactly one sub-mesh, an empty one when no instance added triangles.
    if (mergeSubMeshes)
        result.subMeshes_.push_back(std::move(merged));
    // A channel some pieces lacked is dropped rather than left misaligned.
    const size_t n = result.vertices.size();
    // If a piece of 4 vertices has normals and one of 3 has none, there are 4 normals for 7
    // vertices. Had the piece without them come first, normal 0 would belong to vertex 4, so the
    // whole channel goes.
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

namespace
{

// A flat array of finite numbers whose length is a multiple of `width`; false for anything else.
bool ReadFloats(const nlohmann::json& doc, const char* key, std::size_t width, std::vector<float>& out)
{
    const auto it = doc.find(key);
    // An absent key passes and leaves `out` empty, which is how a file omits normals or uv.
    if (it == doc.end())
        return true;
    if (!it->is_array() || it->size() % width != 0)
        return false;
    out.reserve(it->size());
    for (const auto& value : *it)
    {
        if (!value.is_number())
            return false;
        // Tested after narrowing to float, so a number that is finite as a double but too large
        // for a float, such as 1e300, is refused too.
        const float f = value.get<float>();
        if (!std::isfinite(f))
            return false;
        out.push_back(f);
    }
    return true;
}

std::shared_ptr<const Mesh> DecodeMesh(const std::vector<uint8_t>& bytes, const std::string& key)
{
    const auto fail = [&key](const char* what) -> std::shared_ptr<const Mesh>
    {
        Log::Error(key + ": " + what);
        return nullptr;
    };
    // The last argument turns parse exceptions off; bad text comes back as a discarded value,
    // tested next.
    const auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return fail("not a JSON object");
    std::vector<float> vertices, normals, uv;
    if (!ReadFloats(doc, "vertices", 3, vertices) || !ReadFloats(doc, "normals", 3, normals) ||
        !ReadFloats(doc, "uv", 2, uv))
        return fail("vertices, normals and uv are flat arrays of finite numbers (3, 3 and 2 per vertex)");
    // A file without vertices gives a count of 0, and then any triangle index is refused below.
    const std::size_t count = vertices.size() / 3;
    if ((!normals.empty() && normals.size() / 3 != count) || (!uv.empty() && uv.size() / 2 != count))
        return fail("normals and uv are empty or one per vertex");
    auto mesh = std::make_shared<Mesh>(key);
    for (std::size_t i = 0; i < count; ++i)
        mesh->vertices.push_back({vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]});
    for (std::size_t i = 0; i < normals.size() / 3; ++i)
        mesh->normals.push_back({normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]});
    for (std::size_t i = 0; i < uv.size() / 2; ++i)
        mesh->uv.push_back({uv[2 * i], uv[2 * i + 1]});
    const auto subMeshes = doc.find("subMeshes");
    if (subMeshes != doc.end())
    {
        if (!subMeshes->is_array())
            return fail("subMeshes is a list of index lists");
        int32_t index = 0;
        for (const auto& list : *subMeshes)
        {
            if (!list.is_array())
                return fail("subMeshes is a list of index lists");
            std::vector<int32_t> triangles;
            for (const auto& value : list)
            {
                if (!value.is_number_integer())
                    return fail("triangle indices are integers");
                // Compared at 64 bits before narrowing: 4294967296 cut to 32 bits would become 0
                // and pass for a vertex.
                const int64_t at = value.get<int64_t>();
                if (at < 0 || at >= static_cast<int64_t>(count))
                    return fail("a triangle index is not a vertex");
                triangles.push_back(static_cast<int32_t>(at));
            }
            // The indices were checked above, so only the multiple of 3 can still fail here. An
            // empty list is accepted and keeps its number, so sub-meshes are numbered as in the
            // file.
            if (!mesh->SetTriangles(std::move(triangles), index++))
                return fail("a sub-mesh's index count is not a multiple of 3");
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace

std::shared_ptr<const Mesh> Mesh::Load(AssetStore& store, std::string_view address)
{
    return store.LoadDecoded<Mesh>(address, &DecodeMesh);
}

} // namespace Engine
