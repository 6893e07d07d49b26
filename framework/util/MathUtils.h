#pragma once
#include "engine/services/RandomGenerator.h"

#include <cstdint>
#include <vector>

namespace FrameWork
{

class MathUtils
{
public:
    // `total` distinct integers of [min, max] in random order, uniform over all such sequences; with
    // total equal to the range's size, a permutation of it. Throws std::invalid_argument when total is
    // negative or larger than the range (there is no such sequence).
    static std::vector<int> GetRandomSequence(int total, int min, int max);
    static std::vector<int> GetRandomSequence(int total, int min, int max, Engine::RandomGenerator& random);
};

} // namespace FrameWork
