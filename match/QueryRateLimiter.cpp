#include "match/QueryRateLimiter.h"

#include <algorithm>

namespace Wobbly
{

bool QueryRateLimiter::Allow(uint32_t address, int64_t nowMs)
{
    // Fibonacci hashing: the top 10 bits of the product spread neighbouring addresses over the table.
    static_assert(kSlots == 1024);
    Slot& slot = _slots[(address * 2654435769u) >> 22];
    if (!slot.used)
        slot = Slot{true, kBurst, nowMs};
    else if (nowMs > slot.lastMs)
    {
        const int64_t refill = (nowMs - slot.lastMs) / kRefillMs;
        if (refill > 0)
        {
            slot.tokens = static_cast<int32_t>(std::min<int64_t>(kBurst, slot.tokens + refill));
            slot.lastMs += refill * kRefillMs;
        }
    }
    if (slot.tokens <= 0)
        return false;
    --slot.tokens;
    return true;
}

} // namespace Wobbly
