/*
 * Builds and tears down the facade's state, with most of the care going into the order of release.
 * The destructor drops the tick network first and then detaches the punch manager, both while the
 * room client still exists. Detaching removes the link hooks, then the client's references to the
 * manager, and only then this state's own pointer to it.
 */
#include "net/objects/facade/CorvidNetworkState.h"

#include "net/objects/facade/CorvidPunchEnvironment.h"
#include "net/objects/facade/CorvidTickNetwork.h"
#include "net/objects/pools/DefaultPool.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Room.h"
#include "net/room/punch/PunchManager.h"
#include "net/room/settings/ServerSettings.h"
#include "net/room/transport/EnetClientConnection.h"
#include "net/room/wire/StreamBuffer.h"

namespace Corvid::Network
{

CorvidNetworkState::CorvidNetworkState()
    : NetworkingClient(std::make_unique<Corvid::Network::NetworkingClient>()),
      templatePool(std::make_unique<DefaultPool>())
{
    foundNVs.reserve(8);
    driverViews.reserve(32);
}

CorvidNetworkState::~CorvidNetworkState()
{
    // Leaves the room client's callback targets while the client is still there.
    tickNetwork.reset();
    DetachPunchManager();
}

void CorvidNetworkState::PunchHooks::Remove()
{
    // A negative handle means not registered, so a second call, such as the one from the
    // destructor of PunchHooks, does nothing.
    for (int* handle : {&connected, &disconnected})
    {
        if (*handle >= 0)
        {
            EnetClientConnection::RemovePeerHandler(*handle);
            *handle = -1;
        }
    }
}

void CorvidNetworkState::DetachPunchManager()
{
    punchHooks.Remove();
    if (punchManager && NetworkingClient)
    {
        // The client's pointer is cleared only if it still refers to the manager being dropped.
        if (NetworkingClient->PunchManager == punchManager.get())
        {
            NetworkingClient->PunchManager = nullptr;
        }
        NetworkingClient->RemoveCallbackTarget(punchManager.get());
        NetworkingClient->Callbacks().RemoveCustomEventHandler(punchManager.get());
        NetworkingClient->Callbacks().UpdateCallbackTargets();
    }
    punchManager.reset();
}

CorvidTickNetwork& CorvidNetworkState::TickNetwork()
{
    if (!tickNetwork)
    {
        tickNetwork = std::make_unique<CorvidTickNetwork>(*this);
    }
    return *tickNetwork;
}

} // namespace Corvid::Network
