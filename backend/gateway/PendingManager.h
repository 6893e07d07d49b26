#pragma once
// A channel's outstanding requests: one per route at most, stamped with the wall clock.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace HalberdTransport
{

struct PendingPacket
{
    std::string Cmd;
    uint32_t SeqId = 0;
    // Engine wall clock, Unix milliseconds.
    int64_t SendTime = 0;
};

class PendingManager
{
public:
    // False, changing nothing, when the route already has an entry.
    bool PutPendingMsg(const std::string& route, uint32_t seqId);
    // True, removing the entry, when the route's entry has that number.
    bool TryMatchResponse(const std::string& route, uint32_t seqId);
    bool IsPending(const std::string& route) const;
    // Removes every entry sent `timeoutSeconds` or more ago, then calls back with each one's route.
    void TidyExpirePacket(int32_t timeoutSeconds, const std::function<void(const std::string&)>& onExpired);
    void ClearPendingPacket();
    size_t Count() const { return _cmdDict.size(); }

private:
    std::map<std::string, PendingPacket> _cmdDict;
};

} // namespace HalberdTransport
