#pragma once

#include <string>

#include "net/room/protocol/DisconnectCause.h"

namespace Corvid::Network
{

class IConnectionCallbacks
{
public:
    virtual ~IConnectionCallbacks() = default;
    virtual void OnConnected() = 0;
    virtual void OnConnectedToMaster() = 0;
    virtual void OnDisconnected(DisconnectCause cause) = 0;
    virtual void OnCustomAuthenticationFailed(const std::string& message) = 0;
};

} // namespace Corvid::Network
