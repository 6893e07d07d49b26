#pragma once
// Tick arithmetic of predicted commands. A tick is one physics step, addressed by (frame id
// 0 .. F - 1, sub-frame id 0 .. S - 1); frame id -1 means none. The ring holds F x S ticks.
#include <cstdint>
#include <limits>

namespace Corvid::Network
{

class TickEngineSettings;

struct CommandTicks
{
    // Minus of two ticks further apart than `acceptable` either way.
    static constexpr int32_t kInvalid = std::numeric_limits<int32_t>::min();

    CommandTicks() : CommandTicks(30, 3) {}
    CommandTicks(int32_t frameCount, int32_t subFrames);
    explicit CommandTicks(const TickEngineSettings& settings);

    int32_t F;
    int32_t S;
    int32_t half;
    int32_t quarter;
    int32_t total;
    int32_t acceptable;

    void StepOneSubFrame(int32_t& frameId, int32_t& subFrameId) const;
    // Logs an error for x of a whole ring or more and still wraps.
    void StepXSubFrames(int32_t x, int32_t& frameId, int32_t& subFrameId) const;
    // > 0 when A is later than B; frames more than half a ring apart give -1 or +1 across the wrap.
    int32_t LooseCompareFrames(int32_t frameIdA, int32_t subFrameIdA, int32_t frameIdB,
                               int32_t subFrameIdB) const;
    // A - B in ticks, the shorter way round the ring; kInvalid beyond `acceptable`.
    int32_t Minus(int32_t frameIdA, int32_t subFrameIdA, int32_t frameIdB, int32_t subFrameIdB) const;
};

} // namespace Corvid::Network
