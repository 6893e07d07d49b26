#pragma once
// A contact between two solid colliders as one side sees it: `collider` is the other side,
// normals point from the other side towards this one, relativeVelocity is the other side's
// velocity minus this side's. Handed to contact hooks; the pointers are valid during the call.
#include "engine/math/Vector3.h"

#include <array>

namespace Engine
{

class Collider;
class Rigidbody;

struct ContactPoint
{
    Vector3 point;
    Vector3 normal;
    // Negative when the two shapes overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Contact
{
    static constexpr int kMaxPoints = 4;

    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Collider* thisCollider = nullptr;
    Vector3 relativeVelocity;
    int contactCount = 0;
    std::array<ContactPoint, kMaxPoints> contacts{};

    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

} // namespace Engine
