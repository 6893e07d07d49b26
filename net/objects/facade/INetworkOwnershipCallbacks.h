#pragma once

namespace Corvid::Network
{

class CorvidNetworkView;
class Player;

class INetworkOwnershipCallbacks
{
public:
    virtual ~INetworkOwnershipCallbacks() = default;
    virtual void OnOwnershipRequest(CorvidNetworkView* targetView, Player* requestingPlayer) = 0;
    virtual void OnOwnershipTransfered(CorvidNetworkView* targetView, Player* previousOwner) = 0;
    virtual void OnOwnershipTransferFailed(CorvidNetworkView* targetView, Player* senderOfFailedRequest) = 0;
};

} // namespace Corvid::Network
