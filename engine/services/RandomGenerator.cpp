#include "engine/services/RandomGenerator.h"

#include <cmath>

namespace Engine
{

void RandomGenerator::SetSeed(uint32_t seed)
{
    // Standard PCG32 seeding with a fixed stream selector.
    increment_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    state_ = 0;
    NextUInt();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextUInt();
}

uint32_t RandomGenerator::NextUInt()
{
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int RandomGenerator::Range(int a, int b)
{
    if (b <= a)
        return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    // Rejection sampling keeps every value equally likely; span is at most 2^32 - 1 here.
    const uint32_t bound = static_cast<uint32_t>(span);
    const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
    uint32_t r = NextUInt();
    while (r < threshold)
        r = NextUInt();
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(r % bound));
}

float RandomGenerator::Value()
{
    // 24 bits fill a float mantissa exactly, so 0 and 1 are both reachable and the grid is even.
    return static_cast<float>(NextUInt() >> 8u) * (1.0f / 16777215.0f);
}

float RandomGenerator::Range(float a, float b)
{
    const float t = Value();
    if (t >= 1.0f)
        return b;
    // Rounding of (b - a) must not carry the result past either end.
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    const float r = a + (b - a) * t;
    return r < lo ? lo : (r > hi ? hi : r);
}

Vector2 RandomGenerator::InsideUnitCircle()
{
    for (;;)
    {
        const float x = Value() * 2.0f - 1.0f;
        const float y = Value() * 2.0f - 1.0f;
        if (x * x + y * y <= 1.0f)
            return {x, y};
    }
}

Vector3 RandomGenerator::InsideUnitSphere()
{
    for (;;)
    {
        const float x = Value() * 2.0f - 1.0f;
        const float y = Value() * 2.0f - 1.0f;
        const float z = Value() * 2.0f - 1.0f;
        if (x * x + y * y + z * z <= 1.0f)
            return {x, y, z};
    }
}

Vector3 RandomGenerator::OnUnitSphere()
{
    for (;;)
    {
        const Vector3 p = InsideUnitSphere();
        const float sq = p.x * p.x + p.y * p.y + p.z * p.z;
        // Points very near the centre have no reliable direction.
        if (sq > 1e-6f)
        {
            const float inv = 1.0f / std::sqrt(sq);
            return {p.x * inv, p.y * inv, p.z * inv};
        }
    }
}

} // namespace Engine
