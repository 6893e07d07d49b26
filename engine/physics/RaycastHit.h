#pragma once
// One hit of a ray, sweep or overlap. The collider and body pointers are valid until the next
// physics step or the next destruction, whichever comes first; do not keep them across frames.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine
{

class Collider;
class Rigidbody;

struct RaycastHit
{
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    // The body the collider is attached to, or none for a static collider.
    Rigidbody* rigidbody = nullptr;
    // Mesh colliders only: the hit triangle and the interpolated texture coordinate there.
    int triangleIndex = -1;
    Vector2 textureCoord;
};

} // namespace Engine
