#pragma once

#include <cstdint>
#include <string>

namespace Corvid::Network
{

class IMatchmakingCallbacks
{
public:
    virtual ~IMatchmakingCallbacks() = default;
    virtual void OnCreatedRoom() = 0;
    virtual void OnCreateRoomFailed(std::int16_t code, const std::string& message) = 0;
    virtual void OnJoinedRoom() = 0;
    virtual void OnJoinRoomFailed(std::int16_t code, const std::string& message) = 0;
    virtual void OnLeftRoom() = 0;
    virtual void OnJoinRoomCancelled(std::int16_t code, const std::string& message) = 0;
    virtual void OnBackfill(std::int32_t remainingSlots) = 0;
    virtual void OnBackfillFailed(const std::string& error) = 0;
    virtual void OnCancelBackfill() = 0;
    virtual void OnCancelBackfillFailed(const std::string& error) = 0;
};

} // namespace Corvid::Network
