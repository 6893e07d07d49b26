#include "net/room/server/host/EmbeddedGameServer.h"

#include <chrono>
#include <exception>
#include <thread>

#include "net/room/server/host/PolledListenerManager.h"

namespace Corvid::Network::Server
{

namespace
{
constexpr const char* ServerSource = "EmbeddedGameServer";
constexpr auto StopWait = std::chrono::seconds(5);
} // namespace

EmbeddedGameServer::EmbeddedGameServer(const ServerSpawnData& spawnData)
    : _log(std::make_shared<ServerLogger>()), _metrics(std::make_shared<MetricsCollector>())
{
    ApplyObjectCacheSettings(spawnData.objectCache.ToServerObjectCacheSettings());

    for (const auto& writer : spawnData.logWriters)
    {
        _log->AddWriter(_host.CreateLogWriter(writer.type), writer.levels);
    }
    _clientManager = std::make_shared<ClientManager>(spawnData.strikeLimit, _log);
    for (const auto& type : spawnData.pluginTypes)
    {
        _host.RegisterPluginType(type.name, type.factory);
    }

    std::vector<ListenerSpawnData> listeners = spawnData.listeners;
    if (listeners.empty())
    {
        listeners.push_back(
            {"Default", ReliableUdpListener::TypeName, spawnData.serverAddress, spawnData.serverPort});
    }
    std::weak_ptr<ClientManager> clients = _clientManager;
    for (const auto& data : listeners)
    {
        auto listener = _host.CreateListener(data, _log);
        listener->SetRegistrar(
            [clients](const std::shared_ptr<ServerConnection>& connection)
            {
                auto manager = clients.lock();
                if (!manager)
                {
                    connection->Disconnect();
                    return false;
                }
                return manager->HandleNewConnection(connection);
            });
        _listeners.push_back(std::move(listener));
    }

    if (spawnData.loadPluginsByDefault)
    {
        PluginLoadData load{_clientManager, _log, _metrics};
        for (const auto& name : _host.PluginTypeNames())
        {
            _plugins.push_back(_host.CreatePlugin(name, load));
        }
    }
}

EmbeddedGameServer::~EmbeddedGameServer()
{
    Dispose();
}

void EmbeddedGameServer::StartServer(bool local, bool remote)
{
    // No server registry is configured, so registering the server is a no-op.
    try
    {
        StartListening(local, remote);
    }
    catch (...)
    {
        _log->Log(ServerLogLevel::Fatal, ServerSource, "A listener failed to start; the server cannot start.");
        throw;
    }
}

void EmbeddedGameServer::StartListening(bool local, bool remote)
{
    for (auto& listener : _listeners)
    {
        if (listener->IsLocal())
        {
            if (local)
            {
                listener->StartListening();
                _localListener = std::static_pointer_cast<AbstractLocalListener>(listener);
            }
        }
        else if (remote)
        {
            listener->StartListening();
        }
    }
}

std::shared_ptr<InMemoryServerConnection> EmbeddedGameServer::SpawnNewLocalConnection()
{
    if (!_localListener || _disposed)
    {
        return nullptr;
    }
    return _localListener->SpawnNewLocalConnection();
}

ReliableUdpListener* EmbeddedGameServer::EnetListener() const
{
    for (const auto& listener : _listeners)
    {
        if (auto* udp = dynamic_cast<ReliableUdpListener*>(listener.get()))
        {
            return udp;
        }
    }
    return nullptr;
}

void EmbeddedGameServer::Dispose()
{
    if (_disposed)
    {
        return;
    }
    _disposed = true;
    _clientManager->Dispose();
    for (auto& listener : _listeners)
    {
        listener->SetRegistrar(nullptr);
        listener->Dispose();
    }
    auto& poll = PolledListenerManager::Instance();
    if (!poll.IsPollThread())
    {
        const auto deadline = std::chrono::steady_clock::now() + StopWait;
        for (auto& listener : _listeners)
        {
            while (listener->IsRunning() && std::chrono::steady_clock::now() < deadline)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    _plugins.clear();
    _localListener.reset();
}

} // namespace Corvid::Network::Server
