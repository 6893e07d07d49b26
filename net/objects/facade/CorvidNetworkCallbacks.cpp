// Callback targets: their registration with the room client, and the ownership handlers.
#include "net/objects/facade/CorvidNetwork.h"

#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/client/NetworkingClient.h"

namespace Corvid::Network
{

// --- callback targets ---

void CorvidNetwork::RegisterWithClient(const CallbackTargetChange& change)
{
    // Without a room client the change is dropped; nothing here keeps it for a client created
    // later.
    if (Corvid::Network::NetworkingClient* client = NetworkingClient())
    {
        client->Callbacks().Enqueue(change);
    }
}

void CorvidNetwork::AddOwnershipHandlers(INetworkOwnershipCallbacks* target)
{
    CorvidNetworkState& state = State();
    // The cast to void yields the address of the complete object, whichever base `target` points
    // to. RemoveOwnershipHandlers compares against this address, so it needs the same one.
    const void* owner = dynamic_cast<const void*>(target);
    for (const auto& handlers : state.ownershipHandlers)
    {
        if (handlers.owner == owner)
        {
            return;
        }
    }
    // The lambdas hold the bare pointer, so the target must be removed before it is destroyed.
    state.ownershipHandlers.push_back(
        {owner, [target](CorvidNetworkView* v, Player* p) { target->OnOwnershipRequest(v, p); },
         [target](CorvidNetworkView* v, Player* p) { target->OnOwnershipTransfered(v, p); },
         [target](CorvidNetworkView* v, Player* p) { target->OnOwnershipTransferFailed(v, p); }});
}

void CorvidNetwork::RemoveOwnershipHandlers(const void* target)
{
    std::erase_if(State().ownershipHandlers,
                  [target](const auto& handlers) { return handlers.owner == target; });
}

void CorvidNetwork::RaiseOwnershipRequest(CorvidNetworkView* view, Player* player)
{
    // Iterates over a copy, since a handler may add or remove targets while it runs. One removed
    // during the pass is still called in that pass.
    const auto handlers = State().ownershipHandlers;
    for (const auto& entry : handlers)
    {
        entry.request(view, player);
    }
}

void CorvidNetwork::RaiseOwnershipTransfered(CorvidNetworkView* view, Player* player)
{
    // A copy for the same reason as in RaiseOwnershipRequest.
    const auto handlers = State().ownershipHandlers;
    for (const auto& entry : handlers)
    {
        entry.transfered(view, player);
    }
}

} // namespace Corvid::Network
