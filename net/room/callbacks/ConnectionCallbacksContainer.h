#pragma once

#include "net/room/callbacks/CallbackContainer.h"
#include "net/room/callbacks/IConnectionCallbacks.h"

namespace Corvid::Network
{

class ConnectionCallbacksContainer final : public CallbackContainer<IConnectionCallbacks>,
                                           public IConnectionCallbacks
{
public:
    using CallbackContainer::CallbackContainer;

    void OnConnected() override;
    void OnConnectedToMaster() override;
    void OnDisconnected(DisconnectCause cause) override;
    void OnCustomAuthenticationFailed(const std::string& message) override;
};

} // namespace Corvid::Network
