#pragma once
// Counts an anomaly that can repeat every physics step and says when to log it: at the 1st, 2nd,
// 4th, 8th ... occurrence, so that a persistent one does not flood the log.
#include <bit>
#include <cstdint>

namespace Corvid::Network
{

class RateLimitedLog
{
public:
    // Counts one occurrence; true when this one should be logged.
    bool Count()
    {
        ++count;
        return std::has_single_bit(count);
    }
    uint32_t Occurrences() const { return count; }
    void Reset() { count = 0; }

private:
    uint32_t count = 0;
};

} // namespace Corvid::Network
