#include "match/IdGenerator.h"

#include "engine/services/RandomGenerator.h"
#include "engine/time/Time.h"

namespace Wobbly
{
namespace
{
uint64_t lastServerBattleId = 0;

Engine::RandomGenerator& Source()
{
    // Seeded once with the low 32 bits of the UTC time in 100-ns ticks.
    static Engine::RandomGenerator source(static_cast<uint32_t>(Engine::Time::UtcTicks()));
    return source;
}
} // namespace

int64_t IdGenerator::Milliseconds()
{
    return Engine::Time::UnixTimeMs() - kEpochUnixMs;
}

int64_t IdGenerator::Seconds()
{
    return Milliseconds() / 1000;
}

int64_t IdGenerator::Ticks()
{
    return Milliseconds() * 10000;
}

uint64_t IdGenerator::ServerGenBattleId(uint32_t serverId)
{
    const int64_t seconds = Seconds();
    uint64_t id = (static_cast<uint64_t>(seconds < 0 ? 0 : seconds) << 32) | serverId;
    if (id <= lastServerBattleId)
        id = ((lastServerBattleId >> 32) + 1) << 32 | serverId;
    lastServerBattleId = id;
    return id;
}

uint64_t IdGenerator::GenBattleId(uint16_t sceneIndex)
{
    const int64_t ms = Milliseconds();
    const uint64_t scene = static_cast<uint64_t>(sceneIndex) & ((1u << kSceneWidth) - 1);
    const uint64_t random = Source().NextUInt() & ((1u << kRandomWidth) - 1);
    return (static_cast<uint64_t>(ms < 0 ? 0 : ms) << kTimeShift) | (scene << kSceneShift) | random;
}

void IdGenerator::Reset()
{
    lastServerBattleId = 0;
}

} // namespace Wobbly
