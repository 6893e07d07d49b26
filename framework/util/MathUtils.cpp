#include "framework/util/MathUtils.h"

#include "engine/services/Random.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace FrameWork
{
namespace
{
// Uniform in [0, n) for n up to 2^32.
uint64_t Below(uint64_t n, Engine::RandomGenerator& random)
{
    if (n <= 1)
        return 0;
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % n);
    for (;;)
    {
        const uint64_t r = random.NextUInt();
        if (r < limit)
            return r % n;
    }
}

template <typename Next> std::vector<int> Sequence(int total, int min, int max, Next&& below)
{
    const int64_t range = static_cast<int64_t>(max) - min + 1;
    if (total < 0 || range < 0 || total > range)
    {
        throw std::invalid_argument("GetRandomSequence: cannot draw " + std::to_string(total) +
                                    " distinct numbers from [" + std::to_string(min) + ", " +
                                    std::to_string(max) + "]");
    }
    std::vector<int> result;
    result.reserve(total);
    if (range <= 4 * static_cast<int64_t>(total) + 16)
    {
        // Dense: a partial shuffle of the range.
        std::vector<int> pool(static_cast<size_t>(range));
        for (int64_t i = 0; i < range; ++i)
            pool[i] = static_cast<int>(min + i);
        for (int i = 0; i < total; ++i)
        {
            const uint64_t j = i + below(static_cast<uint64_t>(range - i));
            std::swap(pool[i], pool[j]);
            result.push_back(pool[i]);
        }
        return result;
    }
    // Sparse: redraw the few repeats.
    std::unordered_set<int> seen;
    seen.reserve(static_cast<size_t>(total));
    while (static_cast<int>(result.size()) < total)
    {
        const int v = static_cast<int>(min + static_cast<int64_t>(below(static_cast<uint64_t>(range))));
        if (seen.insert(v).second)
            result.push_back(v);
    }
    return result;
}
} // namespace

std::vector<int> MathUtils::GetRandomSequence(int total, int min, int max, Engine::RandomGenerator& random)
{
    return Sequence(total, min, max, [&](uint64_t n) { return Below(n, random); });
}

std::vector<int> MathUtils::GetRandomSequence(int total, int min, int max)
{
    return Sequence(total, min, max,
                    [](uint64_t n)
                    {
                        if (n <= 1)
                            return uint64_t{0};
                        const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % n);
                        for (;;)
                        {
                            const uint64_t r = Engine::Random::NextUInt();
                            if (r < limit)
                                return r % n;
                        }
                    });
}

} // namespace FrameWork
