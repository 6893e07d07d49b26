#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/room/server/host/AbstractLocalListener.h"
#include "net/room/server/host/ClientManager.h"
#include "net/room/server/host/MetricsCollector.h"
#include "net/room/server/host/Plugin.h"
#include "net/room/server/host/PluginHost.h"
#include "net/room/server/host/ReliableUdpListener.h"
#include "net/room/server/host/ServerSpawnData.h"

namespace Corvid::Network::Server
{

// The game server that the battle server (or a host) runs inside its own process: a client
// manager, plug-ins and listeners, all driven by the one poll thread. It starts in two phases:
// the local side (in-memory listener) first, the network side (ENet on the game port) later.
class EmbeddedGameServer
{
public:
    // Fails with std::invalid_argument for an unknown pool short name, listener, plug-in or log
    // writer type; nothing is left running then.
    explicit EmbeddedGameServer(const ServerSpawnData& spawnData);
    ~EmbeddedGameServer();
    EmbeddedGameServer(const EmbeddedGameServer&) = delete;
    EmbeddedGameServer& operator=(const EmbeddedGameServer&) = delete;

    // Starts the local listeners when `local`, the others when `remote`. A listener that fails
    // to start logs a fatal line and the error reaches the caller.
    void StartServer(bool local, bool remote);
    void StartListening(bool local, bool remote);

    // A new in-memory connection from the started local listener; null when there is none.
    std::shared_ptr<InMemoryServerConnection> SpawnNewLocalConnection();

    // Stops everything: no event reaches a plug-in afterwards. Waits (boundedly) for the poll
    // thread to let go of the listeners unless it is the caller.
    void Dispose();

    ClientManager& Clients() { return *_clientManager; }
    const std::shared_ptr<ClientManager>& SharedClients() const { return _clientManager; }
    const ServerLogger& Log() const { return *_log; }
    MetricsCollector& Metrics() { return *_metrics; }
    const std::vector<std::shared_ptr<Listener>>& Listeners() const { return _listeners; }
    const std::vector<std::unique_ptr<Plugin>>& Plugins() const { return _plugins; }
    // The first reliable-UDP listener, or null.
    ReliableUdpListener* EnetListener() const;

private:
    std::shared_ptr<ServerLogger> _log;
    std::shared_ptr<MetricsCollector> _metrics;
    std::shared_ptr<ClientManager> _clientManager;
    PluginHost _host;
    std::vector<std::shared_ptr<Listener>> _listeners;
    std::vector<std::unique_ptr<Plugin>> _plugins;
    std::shared_ptr<AbstractLocalListener> _localListener;
    bool _disposed = false;
};

} // namespace Corvid::Network::Server
