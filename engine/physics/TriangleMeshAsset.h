#pragma once
// Triangle-mesh assets for mesh colliders (and navigation builds): a JSON file
//
//     { "vertices": [[x, y, z], ...], "indices": [a, b, c, ...], "uv": [[u, v], ...] }
//
// with three indices per triangle and "uv" optional (one per vertex). The outward (walkable) side of
// a triangle is the one (b - a) x (c - a) points to. Decoding streams the text into the mesh without
// a document tree, bounds every count, and never throws.
#include "engine/physics/TriangleMesh.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

class AssetStore;

class TriangleMeshAsset
{
public:
    static constexpr size_t kMaxVertices = 1u << 20;
    static constexpr size_t kMaxTriangles = 1u << 21;
    // Coordinates beyond this are refused: Bullet's quantised trees lose precision far out.
    static constexpr float kMaxCoordinate = 1.0e6f;

    // The mesh in `text`, or null with the reason in `error`.
    static std::shared_ptr<const TriangleMesh> Decode(std::string_view text, std::string& error);

    // The mesh at a content address, shared: while any holder keeps it, every load of the same file
    // returns the same mesh (so colliders of one mesh share one collision tree). Null, with an error
    // logged that names the file, when it is missing or malformed.
    static std::shared_ptr<const TriangleMesh> Load(std::string_view address);
    static std::shared_ptr<const TriangleMesh> Load(const AssetStore& store, std::string_view address);
    // Meshes currently shared.
    static size_t LiveCount();
};

} // namespace Engine
