#pragma once

#include <memory>

#include "net/room/server/host/InMemoryServerConnection.h"
#include "net/room/server/host/Listener.h"

namespace Corvid::Network::Server
{

// A listener for clients inside the server's own process. It starts with the server's local side
// and hands out connections on request.
class AbstractLocalListener : public Listener
{
public:
    using Listener::Listener;

    bool IsLocal() const override { return true; }
    // A new connection, already polled; the in-process client connects through it.
    virtual std::shared_ptr<InMemoryServerConnection> SpawnNewLocalConnection() = 0;
};

} // namespace Corvid::Network::Server
