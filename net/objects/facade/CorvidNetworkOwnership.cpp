// Ownership of views: requests, transfers and updates sent, and those received.
#include "net/objects/facade/CorvidNetwork.h"

#include "framework/log/LogUtils.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Room.h"
#include "net/room/protocol/OwnershipEvent.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

namespace
{
// Gives the milliseconds part of the steady clock, from 0 to 999, for the log lines below. A clock
// at 123456 ms gives 456, so two values can only be compared when they lie less than a second
// apart.
std::int64_t TickCountModulo1000()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
}
} // namespace

// --- ownership ---

void CorvidNetwork::SendOwnership(std::uint8_t operation, std::int32_t target,
                                  std::span<const std::int32_t> list)
{
    // The one sending path for requests, transfers and updates. Without a client nothing is sent
    // and the caller is not told. The meaning of target and list depends on the operation: the
    // current owner and one view id for a request, the new owner and one view id for a transfer,
    // the receiving actor and id-owner pairs for an update.
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    if (!client)
    {
        return;
    }
    OwnershipEvent body;
    body.targetActorNr = target;
    body.senderActorNr = LocalActorNumber();
    body.serverTimestamp = ServerTimestamp();
    body.operationType = static_cast<OwnershipOperationType>(operation);
    // The list is copied into the body, so callers may pass a span over a local array.
    body.viewsToOperate.assign(list.begin(), list.end());
    client->OpRaiseOwnershipEvent(body);
}

// Only sends the request; no ownership changes here. The receiving side decides in
// RequestViewOwnershipInternal, by the view's ownershipTransfer option.
void CorvidNetwork::RequestOwnership(std::int32_t viewId, std::int32_t fromOwner)
{
    LogUtils::Log("RequestOwnership(): " + std::to_string(viewId) + " from: " + std::to_string(fromOwner) +
                  " Time: " + std::to_string(TickCountModulo1000()));
    const std::int32_t ids[] = {viewId};
    SendOwnership(static_cast<std::uint8_t>(OwnershipOperationType::REQUEST), fromOwner, ids);
}

// Sends the transfer without touching the local view. Receivers check in
// TransferViewOwnershipInternal that the sender both owns and controls the view.
void CorvidNetwork::TransferOwnership(std::int32_t viewId, std::int32_t toPlayer)
{
    LogUtils::Log("TransferOwnership() view " + std::to_string(viewId) + " to: " + std::to_string(toPlayer) +
                  " Time: " + std::to_string(TickCountModulo1000()));
    const std::int32_t ids[] = {viewId};
    SendOwnership(static_cast<std::uint8_t>(OwnershipOperationType::TRANSFER), toPlayer, ids);
}

// The span holds flat pairs of view id and owner number, so {7, 2, 9, 3} gives view 7 to actor 2
// and view 9 to actor 3. Receivers accept it only from the master client.
void CorvidNetwork::OwnershipUpdate(std::span<const std::int32_t> viewOwnerPairs, std::int32_t targetActorNr)
{
    LogUtils::Log("OwnershipUpdate,targetActorNr:" + std::to_string(targetActorNr));
    SendOwnership(static_cast<std::uint8_t>(OwnershipOperationType::UPDATE), targetActorNr, viewOwnerPairs);
}

void CorvidNetwork::RequestViewOwnershipInternal(std::span<const std::int32_t> viewIds, std::int32_t,
                                                 std::int32_t senderActorNr)
{
    Room* room = CurrentRoom();
    for (const std::int32_t id : viewIds)
    {
        // Ids without a local view are skipped, and the rest of the list is still handled.
        CorvidNetworkView* view = GetNetworkView(id);
        if (!view)
        {
            continue;
        }
        Player* sender = room ? room->GetPlayer(senderActorNr) : nullptr;
        // The view's own option decides: Fixed refuses, CanTake hands the view over at once, and
        // NeedRequest only raises the callback and leaves the decision to whoever handles it.
        switch (view->ownershipTransfer)
        {
        case OwnershipOption::Fixed:
            Authority().Refuse(AuthorityRefusal::OwnershipRequestForFixedView,
                               "Ownership Request is attempting to Request a FixedOwnership viewObject,this "
                               "Request will be ignored," +
                                   FrameWork::Format("senderActorNr: {0} ,viewID:{1}", senderActorNr, id));
            break;
        case OwnershipOption::CanTake:
        {
            RaiseOwnershipRequest(view, sender);
            // Read before the setters below, because the transfer callback reports the controller
            // that lost the view.
            Player* previous = view->Controller();
            view->SetOwnerActorNr(senderActorNr);
            view->SetControllerActorNr(senderActorNr);
            RaiseOwnershipTransfered(view, previous);
            break;
        }
        case OwnershipOption::NeedRequest:
            RaiseOwnershipRequest(view, sender);
            break;
        }
    }
}

void CorvidNetwork::TransferViewOwnershipInternal(std::span<const std::int32_t> viewIds,
                                                  std::int32_t targetActorNr, std::int32_t senderActorNr)
{
    Room* room = CurrentRoom();
    // An unknown sender or target ends the whole transfer before any view is changed, whereas the
    // refusals inside the loop skip just the one view.
    Player* sender = room ? room->GetPlayer(senderActorNr) : nullptr;
    if (!sender)
    {
        LogUtils::Warning(
            "Cannot find Ownership transfer event sender in currentRoom PlayerList,senderActorNr:{0}",
            senderActorNr);
        return;
    }
    if (!room->GetPlayer(targetActorNr))
    {
        LogUtils::Warning(
            "Cannot find Ownership transfer target player in currentRoom PlayerList,senderActorNr:{0}",
            targetActorNr);
        return;
    }
    for (const std::int32_t id : viewIds)
    {
        CorvidNetworkView* view = GetNetworkView(id);
        if (!view)
        {
            continue;
        }
        // Both roles must lie with the sender. With owner 2 and controller 3, a transfer sent by 2
        // is refused, and so is one sent by 3.
        if (view->OwnerActorNr() != senderActorNr || view->ControllerActorNr() != senderActorNr)
        {
            Authority().Refuse(AuthorityRefusal::OwnershipTransferNotByOwner,
                               FrameWork::Format("Ownership transfer event sender do not have the ownership! "
                                                 "senderActorNr: {0} ,viewID:{1}",
                                                 senderActorNr, id) +
                                   FrameWork::Format("targetActorNr: {0}", targetActorNr));
            continue;
        }
        if (view->ownershipTransfer == OwnershipOption::Fixed)
        {
            Authority().Refuse(AuthorityRefusal::OwnershipTransferOfFixedView,
                               "Ownership transfer event is attempting to transfer a FixedOwnership viewObject,this "
                               "event will be ignore," +
                                   FrameWork::Format("senderActorNr: {0} ,viewID:{1}", senderActorNr, id));
            continue;
        }
        // Owner and controller move together, and the callback comes after both so that its
        // handlers see the new state. The sender is passed as the previous holder, which the check
        // above has established.
        view->SetOwnerActorNr(targetActorNr);
        view->SetControllerActorNr(targetActorNr);
        RaiseOwnershipTransfered(view, sender);
    }
}

void CorvidNetwork::UpdateViewOwnershipInternal(std::span<const std::int32_t> viewOwnerPairs,
                                                std::int32_t senderActorNr)
{
    Room* room = CurrentRoom();
    Player* sender = room ? room->GetPlayer(senderActorNr) : nullptr;
    if (!sender)
    {
        LogUtils::Warning(
            "Cannot find Ownership transfer event sender in currentRoom PlayerList,senderActorNr:{0}",
            senderActorNr);
        return;
    }
    // Updates carry ownership for many views at once, so they are taken from the current master
    // client alone; a refused update changes nothing.
    if (room->MasterClientId() != senderActorNr)
    {
        Authority().Refuse(AuthorityRefusal::OwnershipUpdateNotFromMaster,
                           FrameWork::Format("OwnershipUpdate Operation is not sended by "
                                             "masterClient,ignore this update. sendActorNr: {0} ,",
                                             senderActorNr) +
                               FrameWork::Format("masterClientActorNr:{0}", room->MasterClientId()));
        return;
    }
    CorvidNetworkState& state = State();
    // The set is kept in the shared state between calls and still holds the views of the last
    // update, so it must be emptied first.
    state.reusableViewSet.clear();
    // Walks the pairs and ignores an odd last element: with five entries i takes 0 and 2, and 4 +
    // 1 < 5 fails. Adding to i rather than subtracting from the unsigned size also keeps an empty
    // span from wrapping around.
    for (std::size_t i = 0; i + 1 < viewOwnerPairs.size(); i += 2)
    {
        CorvidNetworkView* view = GetNetworkView(viewOwnerPairs[i]);
        if (!view)
        {
            continue;
        }
        const std::int32_t ownerNr = viewOwnerPairs[i + 1];
        // Must be read before the owner is set; afterwards it would name the new owner and the
        // comparison below could not detect a change.
        Player* previous = view->Owner();
        Player* next = room->GetPlayer(ownerNr, true);
        view->SetOwnerActorNr(ownerNr);
        view->SetControllerActorNr(ownerNr);
        state.reusableViewSet.insert(view);
        // The view counts as updated even when the owner stays the same, but the callback is
        // raised only on a real change.
        if (previous != next)
        {
            RaiseOwnershipTransfered(view, previous);
        }
    }
    // Views the update did not name keep their owner number but get their controller worked out
    // again. The named ones are left out, since their controller was just set explicitly.
    for (CorvidNetworkView* view : CorvidViewCollection())
    {
        if (state.reusableViewSet.count(view) == 0)
        {
            view->RebuildControllerCache();
        }
    }
}

} // namespace Corvid::Network
