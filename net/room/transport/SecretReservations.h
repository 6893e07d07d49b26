#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace Corvid::Network
{

// Expected incoming direct links: connect secret to connection id. Capped and expiring, so that
// reservations for links that never come do not pile up. Secret 0 is what the game server's own
// connect carries (and what a refusing peer answers), so it is never reserved.
class SecretReservations
{
public:
    struct Limits
    {
        std::size_t capacity = 256;
        std::int64_t expiryMs = 60 * 1000;
    };

    SecretReservations() = default;
    explicit SecretReservations(const Limits& limits) : _limits(limits) {}

    // False when the secret is 0 or the connection id is below 1.
    bool Reserve(std::uint32_t secret, int connectionId, std::int64_t nowMs);
    // The connection id reserved for the secret, if it is still valid.
    std::optional<int> Find(std::uint32_t secret, std::int64_t nowMs);
    bool Remove(std::uint32_t secret) { return _entries.erase(secret) > 0; }
    std::size_t Size() const { return _entries.size(); }

private:
    struct Entry
    {
        int connectionId = 0;
        std::int64_t reservedMs = 0;
    };

    Limits _limits;
    std::unordered_map<std::uint32_t, Entry> _entries;
};

} // namespace Corvid::Network
