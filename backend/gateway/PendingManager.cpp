/*
 * Tracks outstanding requests by route: PutPendingMsg claims a route, and a matching response,
 * expiry or a clear frees it. Refusing a second claim leaves the first one's number and time
 * untouched.
 */
#include "backend/gateway/PendingManager.h"

#include "engine/time/Time.h"

#include <vector>

namespace HalberdTransport
{

bool PendingManager::PutPendingMsg(const std::string& route, uint32_t seqId)
{
    return _cmdDict.try_emplace(route, PendingPacket{route, seqId, Engine::Time::UnixTimeMs()}).second;
}

bool PendingManager::TryMatchResponse(const std::string& route, uint32_t seqId)
{
    const auto found = _cmdDict.find(route);
    // A late reply with an old number must not free a newer request on the same route.
    if (found == _cmdDict.end() || found->second.SeqId != seqId)
        return false;
    _cmdDict.erase(found);
    return true;
}

bool PendingManager::IsPending(const std::string& route) const
{
    return _cmdDict.contains(route);
}

void PendingManager::TidyExpirePacket(int32_t timeoutSeconds,
                                      const std::function<void(const std::string&)>& onExpired)
{
    const int64_t now = Engine::Time::UnixTimeMs();
    std::vector<std::string> expired;
    for (auto it = _cmdDict.begin(); it != _cmdDict.end();)
    {
        // Widened before multiplying, so a large timeout cannot overflow 32 bits. With 10 seconds,
        // an age of 10000 ms expires and 9999 ms stays.
        if (now - it->second.SendTime >= static_cast<int64_t>(timeoutSeconds) * 1000)
        {
            expired.push_back(it->first);
            it = _cmdDict.erase(it);
        }
        else
        {
            ++it;
        }
    }
    // The callbacks may send (and so add entries) again: they run after the walk.
    for (const std::string& route : expired)
        if (onExpired)
            onExpired(route);
}

void PendingManager::ClearPendingPacket()
{
    // Drops the entries without telling anyone: no expiry callback runs.
    _cmdDict.clear();
}

} // namespace HalberdTransport
