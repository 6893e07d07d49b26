#include "net/room/callbacks/ConnectionCallbacksContainer.h"

namespace Corvid::Network
{

void ConnectionCallbacksContainer::OnConnected()
{
    Notify([](IConnectionCallbacks& t) { t.OnConnected(); });
}

void ConnectionCallbacksContainer::OnConnectedToMaster()
{
    Notify([](IConnectionCallbacks& t) { t.OnConnectedToMaster(); });
}

void ConnectionCallbacksContainer::OnDisconnected(DisconnectCause cause)
{
    Notify([cause](IConnectionCallbacks& t) { t.OnDisconnected(cause); });
}

void ConnectionCallbacksContainer::OnCustomAuthenticationFailed(const std::string& message)
{
    Notify([&message](IConnectionCallbacks& t) { t.OnCustomAuthenticationFailed(message); });
}

} // namespace Corvid::Network
