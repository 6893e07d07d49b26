/*
 * Implements the container's queue of changes and the forwarding methods: every notification goes
 * through ForEach, which calls Update first and then each target. The answer methods differ only
 * in name and record type, so one macro makes them all.
 */
#include <algorithm>

#include "net/room/master/IMasterServerCallbacks.h"

namespace Corvid::Network
{

void MasterServerCallbackContainer::Update()
{
    // Runs the changes in the order they were queued. Removing and then adding the first of two
    // targets puts it behind the second, so registering anew moves a target to the end.
    for (const Change& change : _changes)
    {
        const auto found = std::find(_targets.begin(), _targets.end(), change.target);
        if (change.add && found == _targets.end())
        {
            _targets.push_back(change.target);
        }
        else if (!change.add && found != _targets.end())
        {
            _targets.erase(found);
        }
    }
    _changes.clear();
}

void MasterServerCallbackContainer::OnMasterServerConnected()
{
    ForEach([](IMasterServerCallbacks& t) { t.OnMasterServerConnected(); });
}

void MasterServerCallbackContainer::OnMasterServerDisconnected(std::uint8_t cause)
{
    ForEach([&](IMasterServerCallbacks& t) { t.OnMasterServerDisconnected(cause); });
}

// Each use defines one method that hands the record, number and error on unchanged, so all targets
// see the same objects. An interface method with another signature cannot use it.
#define CORVID_FORWARD_ANSWER(Name, Record)                                                                  \
    void MasterServerCallbackContainer::Name(const Models::Record* r, std::uint16_t n,                       \
                                             const MasterServerError* e)                                     \
    {                                                                                                        \
        ForEach([&](IMasterServerCallbacks& t) { t.Name(r, n, e); });                                        \
    }

CORVID_FORWARD_ANSWER(OnAuthenticateResp, TokenUserInfo)
CORVID_FORWARD_ANSWER(OnEstablishEncryptionResp, EstablishEncryptionResp)
CORVID_FORWARD_ANSWER(OnTicketJoinGameResp, RoomAllocationExtended)
CORVID_FORWARD_ANSWER(OnRoomJoinGameResp, RoomAllocationExtended)
CORVID_FORWARD_ANSWER(OnCreateGameResp, RoomAllocationExtended)
CORVID_FORWARD_ANSWER(OnGetTicketResp, Ticket)
CORVID_FORWARD_ANSWER(OnCreateTicketResp, Ticket)
CORVID_FORWARD_ANSWER(OnCreateTicketAndJoinGameResp, RoomAllocationExtended)
CORVID_FORWARD_ANSWER(OnStopMatchMakingResp, StopMatchMakingResponse)
CORVID_FORWARD_ANSWER(OnJoinedLobbyResp, JoinLobbyResponse)
CORVID_FORWARD_ANSWER(OnLeftLobbyResp, LeaveLobbyResponse)
CORVID_FORWARD_ANSWER(OnUpdateRoomListResp, RoomInfoListResponse)

#undef CORVID_FORWARD_ANSWER

} // namespace Corvid::Network
