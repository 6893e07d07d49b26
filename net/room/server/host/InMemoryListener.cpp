#include "net/room/server/host/InMemoryListener.h"

namespace Corvid::Network::Server
{

InMemoryListener::~InMemoryListener()
{
    Dispose();
}

void InMemoryListener::Dispose()
{
    std::lock_guard guard(_lock);
    _disposed = true;
    for (auto& weak : _connections)
    {
        if (auto connection = weak.lock())
        {
            connection->Dispose();
        }
    }
}

bool InMemoryListener::IsRunning() const
{
    std::lock_guard guard(_lock);
    for (const auto& weak : _connections)
    {
        if (auto connection = weak.lock(); connection && connection->Executing)
        {
            return true;
        }
    }
    return false;
}

std::shared_ptr<InMemoryServerConnection> InMemoryListener::SpawnNewLocalConnection()
{
    std::weak_ptr<InMemoryListener> self = weak_from_this();
    auto connection = std::make_shared<InMemoryServerConnection>(
        [self](const std::shared_ptr<ServerConnection>& spawned)
        {
            auto listener = self.lock();
            return listener && listener->RegisterConnection(spawned);
        },
        SharedLog());
    {
        std::lock_guard guard(_lock);
        if (_disposed)
        {
            return nullptr;
        }
        std::erase_if(_connections, [](const auto& weak) { return weak.expired(); });
        _connections.push_back(connection);
    }
    connection->Start();
    return connection;
}

} // namespace Corvid::Network::Server
