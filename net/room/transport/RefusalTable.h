#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace Corvid::Network
{

// Refused connects per remote address. An address with `blockAt` refusals is treated as hostile.
// The table is capped: entries expire when an address stays quiet, and a full table evicts the
// entry touched longest ago (ordinary counts before blocked ones), so a flood of forged source
// addresses cannot grow it without bound.
class RefusalTable
{
public:
    struct Limits
    {
        int blockAt = 1000;
        std::size_t capacity = 4096;
        std::int64_t countExpiryMs = 60 * 1000;
        std::int64_t blockExpiryMs = 10 * 60 * 1000;
    };

    RefusalTable() = default;
    explicit RefusalTable(const Limits& limits) : _limits(limits) {}

    // Counts one refusal and returns the count before it (0 for a new address). The count stops
    // one above the block threshold.
    int CountRefusal(std::uint32_t address, std::int64_t nowMs);
    bool IsBlocked(std::uint32_t address, std::int64_t nowMs);
    int Count(std::uint32_t address, std::int64_t nowMs);

    std::size_t Size() const { return _entries.size(); }
    const Limits& GetLimits() const { return _limits; }

private:
    struct Entry
    {
        int count = 0;
        std::int64_t lastMs = 0;
    };

    bool Expired(const Entry& entry, std::int64_t nowMs) const;
    void MakeRoom(std::int64_t nowMs);

    Limits _limits;
    std::unordered_map<std::uint32_t, Entry> _entries;
};

} // namespace Corvid::Network
