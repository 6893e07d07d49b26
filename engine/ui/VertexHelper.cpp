/*
 * Adds a rectangle as four corner vertices and two triangles that share the diagonal from bottom
 * left to top right.
 */
#include "engine/ui/VertexHelper.h"

namespace Engine
{

void VertexHelper::AddQuad(Vector2 min, Vector2 max, Color32 color, Vector2 uvMin, Vector2 uvMax)
{
    // Taken before the vertices go in: with four already present, the new quad uses 4 to 7.
    const int start = CurrentVertCount();
    AddVert({min.x, min.y, 0.0f}, color, {uvMin.x, uvMin.y});
    AddVert({min.x, max.y, 0.0f}, color, {uvMin.x, uvMax.y});
    AddVert({max.x, max.y, 0.0f}, color, {uvMax.x, uvMax.y});
    AddVert({max.x, min.y, 0.0f}, color, {uvMax.x, uvMin.y});
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

} // namespace Engine
