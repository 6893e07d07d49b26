#include "net/room/transport/RefusalTable.h"

#include <iterator>

namespace Corvid::Network
{

bool RefusalTable::Expired(const Entry& entry, std::int64_t nowMs) const
{
    const std::int64_t lifetime =
        entry.count >= _limits.blockAt ? _limits.blockExpiryMs : _limits.countExpiryMs;
    return nowMs - entry.lastMs >= lifetime;
}

void RefusalTable::MakeRoom(std::int64_t nowMs)
{
    for (auto it = _entries.begin(); it != _entries.end();)
    {
        it = Expired(it->second, nowMs) ? _entries.erase(it) : std::next(it);
    }
    if (_entries.size() < _limits.capacity || _entries.empty())
    {
        return;
    }
    auto victim = _entries.end();
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
    {
        if (victim == _entries.end())
        {
            victim = it;
            continue;
        }
        const bool itBlocked = it->second.count >= _limits.blockAt;
        const bool victimBlocked = victim->second.count >= _limits.blockAt;
        if (itBlocked != victimBlocked ? !itBlocked : it->second.lastMs < victim->second.lastMs)
        {
            victim = it;
        }
    }
    _entries.erase(victim);
}

int RefusalTable::CountRefusal(std::uint32_t address, std::int64_t nowMs)
{
    auto it = _entries.find(address);
    if (it != _entries.end() && Expired(it->second, nowMs))
    {
        _entries.erase(it);
        it = _entries.end();
    }
    if (it == _entries.end())
    {
        if (_entries.size() >= _limits.capacity)
        {
            MakeRoom(nowMs);
        }
        _entries.emplace(address, Entry{1, nowMs});
        return 0;
    }
    const int before = it->second.count;
    if (before <= _limits.blockAt)
    {
        it->second.count = before + 1;
    }
    it->second.lastMs = nowMs;
    return before;
}

int RefusalTable::Count(std::uint32_t address, std::int64_t nowMs)
{
    auto it = _entries.find(address);
    if (it == _entries.end())
    {
        return 0;
    }
    if (Expired(it->second, nowMs))
    {
        _entries.erase(it);
        return 0;
    }
    return it->second.count;
}

bool RefusalTable::IsBlocked(std::uint32_t address, std::int64_t nowMs)
{
    return Count(address, nowMs) >= _limits.blockAt;
}

} // namespace Corvid::Network
