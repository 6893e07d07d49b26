#pragma once
// A small seeded pseudo-random stream (PCG32: 64-bit state, 32-bit output). The algorithm is fixed so
// that a seed gives the same sequence on every compiler and standard library.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace Engine
{

class RandomGenerator
{
public:
    explicit RandomGenerator(uint32_t seed = 0) { SetSeed(seed); }

    void SetSeed(uint32_t seed);

    // The next raw 32-bit output.
    uint32_t NextUInt();

    // Integer in [a, b); a when b <= a.
    int Range(int a, int b);
    // Float in [a, b], both ends reachable; a > b is allowed and gives a value in [b, a].
    float Range(float a, float b);
    // Float in [0, 1], both ends reachable.
    float Value();

    // Uniform point in the unit disc (boundary included).
    Vector2 InsideUnitCircle();
    // Uniform point in the unit ball (boundary included).
    Vector3 InsideUnitSphere();
    // Uniform point on the unit sphere (magnitude 1).
    Vector3 OnUnitSphere();

private:
    uint64_t state_ = 0;
    uint64_t increment_ = 1;
};

} // namespace Engine
