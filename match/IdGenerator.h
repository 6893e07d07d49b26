#pragma once
// Battle ids from the clock (epoch 2000-01-01 00:00:00 UTC, the engine's wall clock). Main thread only.
//
// A server's battle id carries whole seconds since the epoch in its upper 32 bits and the server id in
// its lower 32 bits. Seconds rather than milliseconds: milliseconds since 2000 no longer fit in 32 bits,
// so their shifted form would wrap every 49.7 days and repeat ids. Ids of one process only grow: a
// second id in the same second takes the next second's slot.
#include <cstdint>

namespace Wobbly
{

class IdGenerator
{
public:
    static constexpr int64_t kEpochUnixMs = 946684800000; // 2000-01-01 00:00:00 UTC
    static constexpr int kRandomWidth = 10;
    static constexpr int kSceneWidth = 10;
    static constexpr int kSceneShift = 10;
    static constexpr int kTimeShift = kRandomWidth + kSceneWidth;

    static uint64_t ServerGenBattleId(uint32_t serverId);
    // (milliseconds << 20) | (scene index, low 10 bits, << 10) | a random number 0 to 1023.
    static uint64_t GenBattleId(uint16_t sceneIndex);

    static int64_t Milliseconds();
    static int64_t Seconds();
    // 100-ns ticks since the epoch.
    static int64_t Ticks();

    // Forgets the last server battle id; for tests.
    static void Reset();
};

} // namespace Wobbly
