#pragma once
// The battle server's calls to the backend battle API. The backend link is a later part of the
// system; until then the server runs with a first implementation that refuses every call.
#include <cstdint>
#include <functional>

namespace Wobbly
{

class ILobbyService
{
public:
    virtual ~ILobbyService() = default;

    // True on a dedicated battle server whose configuration does not set `isIndependent`.
    virtual bool IsAvailable() const = 0;
    // Battle init for a battle id and a bot count; the callback runs on the main thread with whether
    // the backend accepted the battle and the voice conference id it gave.
    virtual void InitBattle(uint64_t battleId, int32_t aiAmount,
                            std::function<void(bool success, int64_t conferenceId)> callback) = 0;
};

} // namespace Wobbly
