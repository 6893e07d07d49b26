#pragma once
// The vertex buffer a graphic fills when its geometry is rebuilt: positions in the graphic's local
// space, colours and texture coordinates, and triangles as index triples.
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <cstdint>
#include <vector>

namespace Engine
{

struct UIVertex
{
    Vector3 position;
    Color32 color{255, 255, 255, 255};
    Vector2 uv0;
};

class VertexHelper
{
public:
    void Clear()
    {
        vertices.clear();
        indices.clear();
    }
    int CurrentVertCount() const { return static_cast<int>(vertices.size()); }
    int CurrentIndexCount() const { return static_cast<int>(indices.size()); }
    void AddVert(Vector3 position, Color32 color, Vector2 uv0) { vertices.push_back({position, color, uv0}); }
    void AddVert(const UIVertex& v) { vertices.push_back(v); }
    void AddTriangle(int a, int b, int c)
    {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // A quad of four vertices (bottom left, top left, top right, bottom right) as two triangles.
    void AddQuad(Vector2 min, Vector2 max, Color32 color, Vector2 uvMin, Vector2 uvMax);
    // Out-of-range indices are ignored (reads give a default vertex).
    UIVertex GetVertex(int i) const
    {
        return i >= 0 && i < CurrentVertCount() ? vertices[static_cast<size_t>(i)] : UIVertex{};
    }
    void SetVertex(int i, const UIVertex& v)
    {
        if (i >= 0 && i < CurrentVertCount())
            vertices[static_cast<size_t>(i)] = v;
    }

    std::vector<UIVertex> vertices;
    std::vector<int32_t> indices;
};

} // namespace Engine
