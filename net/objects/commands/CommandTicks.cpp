/*
 * Moves (frame, sub-frame) pairs forward around a ring of F x S ticks and measures the gap between
 * two of them. The steppers change the caller's pair in place; the comparisons work on the linear
 * tick difference and allow for the wrap.
 */
#include "net/objects/commands/CommandTicks.h"

#include "engine/services/Log.h"
#include "net/objects/sync/TickEngineSettings.h"

#include <cstdlib>

namespace Corvid::Network
{

// The division comes first, so `acceptable` is a whole number of frames: 30 x 3 gives 30 / 4 = 7
// frames, 21 ticks, not 22.
CommandTicks::CommandTicks(int32_t frameCount, int32_t subFrames)
    : F(frameCount), S(subFrames), half(frameCount / 2), quarter(frameCount / 4),
      total(frameCount * subFrames), acceptable(frameCount / 4 * subFrames)
{
}

CommandTicks::CommandTicks(const TickEngineSettings& settings)
    : CommandTicks(settings.frameCount, settings.sendEveryXTick)
{
}

void CommandTicks::StepOneSubFrame(int32_t& frameId, int32_t& subFrameId) const
{
    ++subFrameId;
    if (subFrameId >= S)
    {
        subFrameId -= S;
        ++frameId;
    }
    if (frameId >= F)
        frameId -= F;
}

void CommandTicks::StepXSubFrames(int32_t x, int32_t& frameId, int32_t& subFrameId) const
{
    if (x >= total)
        Engine::Log::Error("Too much steps that exceeds the buffer size");
    subFrameId += x;
    frameId += subFrameId / S;
    subFrameId %= S;
    frameId %= F;
}

int32_t CommandTicks::LooseCompareFrames(int32_t frameIdA, int32_t subFrameIdA, int32_t frameIdB,
                                         int32_t subFrameIdB) const
{
    // Over half a ring apart, the larger id is the older one: 29 against 0 gives -1.
    if (frameIdA - frameIdB > half)
        return -1;
    if (frameIdB - frameIdA > half)
        return 1;
    return (frameIdA - frameIdB) * S + subFrameIdA - subFrameIdB;
}

int32_t CommandTicks::Minus(int32_t frameIdA, int32_t subFrameIdA, int32_t frameIdB,
                            int32_t subFrameIdB) const
{
    const int32_t d = (frameIdA - frameIdB) * S + subFrameIdA - subFrameIdB;
    if (std::abs(d) <= acceptable)
        return d;
    // A has wrapped and B has not: 0.0 minus 29.2 is -89, and adding 90 gives 1.
    if (d + total <= acceptable && d + total >= -acceptable)
        return d + total;
    if (total - d <= acceptable && d - total >= -acceptable)
        return d - total;
    return kInvalid;
}

} // namespace Corvid::Network
