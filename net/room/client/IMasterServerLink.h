#pragma once

#include <string>

namespace Corvid::Network
{

// What the room client's state machine and the driver ask of the master-server client.
class IMasterServerLink
{
public:
    virtual ~IMasterServerLink() = default;
    virtual void Connect(const std::string& address, int port) = 0;
    virtual void Disconnect() = 0;
    virtual bool IsConnected() const = 0;
    // Main thread: handles every packet the link has received.
    virtual void ProcessPackets() = 0;
    virtual void EstablishEncryption() = 0;
    // False when the authentication request could not be sent.
    virtual bool SendAuthenticate() = 0;
};

} // namespace Corvid::Network
