#pragma once

#include "net/room/callbacks/CallbackContainer.h"
#include "net/room/callbacks/IMatchmakingCallbacks.h"

namespace Corvid::Network
{

class MatchMakingCallbacksContainer final : public CallbackContainer<IMatchmakingCallbacks>,
                                            public IMatchmakingCallbacks
{
public:
    using CallbackContainer::CallbackContainer;

    void OnCreatedRoom() override;
    void OnCreateRoomFailed(std::int16_t code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(std::int16_t code, const std::string& message) override;
    void OnLeftRoom() override;
    void OnJoinRoomCancelled(std::int16_t code, const std::string& message) override;
    // The four backfill notifications reach the targets registered at that moment: queued
    // additions wait for the next other notification.
    void OnBackfill(std::int32_t remainingSlots) override;
    void OnBackfillFailed(const std::string& error) override;
    void OnCancelBackfill() override;
    void OnCancelBackfillFailed(const std::string& error) override;
};

} // namespace Corvid::Network
