#include "engine/services/Random.h"

#include <chrono>
#include <mutex>

namespace Engine
{
namespace
{
struct Shared
{
    std::mutex mutex;
    // Seeded from the clock until a test or the start-up code fixes the seed.
    RandomGenerator generator{
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                              std::chrono::system_clock::now().time_since_epoch().count())};
};

Shared& GetShared()
{
    static Shared shared;
    return shared;
}

template <typename F> auto WithGenerator(F&& f)
{
    Shared& s = GetShared();
    std::lock_guard lock(s.mutex);
    return f(s.generator);
}
} // namespace

void Random::SetSeed(uint32_t seed)
{
    WithGenerator(
        [seed](RandomGenerator& g)
        {
            g.SetSeed(seed);
            return 0;
        });
}

int Random::Range(int a, int b)
{
    return WithGenerator([=](RandomGenerator& g) { return g.Range(a, b); });
}

float Random::Range(float a, float b)
{
    return WithGenerator([=](RandomGenerator& g) { return g.Range(a, b); });
}

float Random::Value()
{
    return WithGenerator([](RandomGenerator& g) { return g.Value(); });
}

Vector2 Random::InsideUnitCircle()
{
    return WithGenerator([](RandomGenerator& g) { return g.InsideUnitCircle(); });
}

Vector3 Random::InsideUnitSphere()
{
    return WithGenerator([](RandomGenerator& g) { return g.InsideUnitSphere(); });
}

Vector3 Random::OnUnitSphere()
{
    return WithGenerator([](RandomGenerator& g) { return g.OnUnitSphere(); });
}

uint32_t Random::NextUInt()
{
    return WithGenerator([](RandomGenerator& g) { return g.NextUInt(); });
}

} // namespace Engine
