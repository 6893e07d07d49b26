#include "net/room/transport/SecretReservations.h"

#include <iterator>

namespace Corvid::Network
{

bool SecretReservations::Reserve(std::uint32_t secret, int connectionId, std::int64_t nowMs)
{
    if (secret == 0 || connectionId < 1)
    {
        return false;
    }
    auto existing = _entries.find(secret);
    if (existing != _entries.end())
    {
        existing->second = Entry{connectionId, nowMs};
        return true;
    }
    if (_entries.size() >= _limits.capacity)
    {
        for (auto it = _entries.begin(); it != _entries.end();)
        {
            it = nowMs - it->second.reservedMs >= _limits.expiryMs ? _entries.erase(it) : std::next(it);
        }
    }
    if (_entries.size() >= _limits.capacity && !_entries.empty())
    {
        auto oldest = _entries.begin();
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
        {
            if (it->second.reservedMs < oldest->second.reservedMs)
            {
                oldest = it;
            }
        }
        _entries.erase(oldest);
    }
    _entries.emplace(secret, Entry{connectionId, nowMs});
    return true;
}

std::optional<int> SecretReservations::Find(std::uint32_t secret, std::int64_t nowMs)
{
    auto it = _entries.find(secret);
    if (it == _entries.end())
    {
        return std::nullopt;
    }
    if (nowMs - it->second.reservedMs >= _limits.expiryMs)
    {
        _entries.erase(it);
        return std::nullopt;
    }
    return it->second.connectionId;
}

} // namespace Corvid::Network
