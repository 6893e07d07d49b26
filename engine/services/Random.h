#pragma once
// The process-wide random generator that game code draws from. Tests call SetSeed for reproducible
// runs; code that needs its own stream (a punch manager, a shuffle) owns a RandomGenerator instead.
// Calls are serialised, so any thread may draw, but only main-thread draws are reproducible.
#include "engine/services/RandomGenerator.h"

#include <cstdint>

namespace Engine
{

class Random
{
public:
    static void SetSeed(uint32_t seed);

    // Integer in [a, b); a when b <= a.
    static int Range(int a, int b);
    // Float in [a, b], both ends included.
    static float Range(float a, float b);
    // Float in [0, 1], both ends included.
    static float Value();
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static uint32_t NextUInt();
};

} // namespace Engine
