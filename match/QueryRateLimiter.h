#pragma once
// Replies per source address of the query port: token buckets in a fixed table indexed by a hash of
// the IPv4 address, so that the port cannot be used to flood a third party and spoofed sources cannot
// grow memory. Addresses that share a slot share its bucket (a fresh address never gets a fresh
// burst). Not thread-safe: the query thread owns it.
#include <array>
#include <cstdint>

namespace Wobbly
{

class QueryRateLimiter
{
public:
    static constexpr int kSlots = 1024;
    static constexpr int kBurst = 4;          // replies at once
    static constexpr int64_t kRefillMs = 500; // one more reply every half second

    // True when a reply to `address` may go out at `nowMs` (monotonic milliseconds).
    bool Allow(uint32_t address, int64_t nowMs);

private:
    struct Slot
    {
        bool used = false;
        int32_t tokens = 0;
        int64_t lastMs = 0;
    };
    std::array<Slot, kSlots> _slots{};
};

} // namespace Wobbly
