#include "net/room/callbacks/MatchMakingCallbacksContainer.h"

namespace Corvid::Network
{

void MatchMakingCallbacksContainer::OnCreatedRoom()
{
    Notify([](IMatchmakingCallbacks& t) { t.OnCreatedRoom(); });
}

void MatchMakingCallbacksContainer::OnCreateRoomFailed(std::int16_t code, const std::string& message)
{
    Notify([&](IMatchmakingCallbacks& t) { t.OnCreateRoomFailed(code, message); });
}

void MatchMakingCallbacksContainer::OnJoinedRoom()
{
    Notify([](IMatchmakingCallbacks& t) { t.OnJoinedRoom(); });
}

void MatchMakingCallbacksContainer::OnJoinRoomFailed(std::int16_t code, const std::string& message)
{
    Notify([&](IMatchmakingCallbacks& t) { t.OnJoinRoomFailed(code, message); });
}

void MatchMakingCallbacksContainer::OnLeftRoom()
{
    Notify([](IMatchmakingCallbacks& t) { t.OnLeftRoom(); });
}

void MatchMakingCallbacksContainer::OnJoinRoomCancelled(std::int16_t code, const std::string& message)
{
    Notify([&](IMatchmakingCallbacks& t) { t.OnJoinRoomCancelled(code, message); });
}

void MatchMakingCallbacksContainer::OnBackfill(std::int32_t remainingSlots)
{
    NotifyRegistered([remainingSlots](IMatchmakingCallbacks& t) { t.OnBackfill(remainingSlots); });
}

void MatchMakingCallbacksContainer::OnBackfillFailed(const std::string& error)
{
    NotifyRegistered([&error](IMatchmakingCallbacks& t) { t.OnBackfillFailed(error); });
}

void MatchMakingCallbacksContainer::OnCancelBackfill()
{
    NotifyRegistered([](IMatchmakingCallbacks& t) { t.OnCancelBackfill(); });
}

void MatchMakingCallbacksContainer::OnCancelBackfillFailed(const std::string& error)
{
    NotifyRegistered([&error](IMatchmakingCallbacks& t) { t.OnCancelBackfillFailed(error); });
}

} // namespace Corvid::Network
