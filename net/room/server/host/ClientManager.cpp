#include "net/room/server/host/ClientManager.h"

#include <exception>

#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network::Server
{

bool ClientManager::AllocateId(std::uint16_t& id)
{
    if (_clients.size() >= MaximumClients)
    {
        return false;
    }
    for (std::size_t tries = 0; tries < MaximumClients; ++tries)
    {
        const std::uint16_t candidate = static_cast<std::uint16_t>(_nextId);
        _nextId = (_nextId + 1) % MaximumClients;
        if (_clients.find(candidate) == _clients.end())
        {
            id = candidate;
            return true;
        }
    }
    return false;
}

bool ClientManager::HandleNewConnection(const std::shared_ptr<ServerConnection>& connection)
{
    std::shared_ptr<ServerClient> client;
    {
        std::lock_guard guard(_lock);
        std::uint16_t id = 0;
        if (_disposed || !AllocateId(id))
        {
            client = nullptr;
        }
        else
        {
            client = std::make_shared<ServerClient>(id, connection, weak_from_this(), _strikeLimit);
            _clients.emplace(id, client);
        }
    }
    if (!client)
    {
        _log->Log(ServerLogLevel::Error, "ClientManager",
                  "No client id is free; the connection was dropped.");
        connection->Disconnect();
        return false;
    }
    connection->SetHandler(client);

    MessageWriterPtr writer = MessageWriter::Create();
    writer->Write(client->ID());
    MessagePtr configure = Message::Create(ConfigureCommandTag, *writer);
    configure->SetIsCommandMessage(true);
    client->SendMessage(*configure, SendMode::Reliable);

    for (auto& handler : _connected)
    {
        try
        {
            handler(*client);
        }
        catch (const std::exception& e)
        {
            ReportPluginFailure(e.what());
        }
    }
    return true;
}

std::shared_ptr<ServerClient> ClientManager::GetClient(std::uint16_t id) const
{
    std::lock_guard guard(_lock);
    auto it = _clients.find(id);
    return it != _clients.end() ? it->second : nullptr;
}

std::size_t ClientManager::Count() const
{
    std::lock_guard guard(_lock);
    return _clients.size();
}

void ClientManager::Dispose()
{
    _disposed = true;
    std::lock_guard guard(_lock);
    _clients.clear();
}

void ClientManager::HandleClientLost(ServerClient& client, ConnectionLostCause cause)
{
    std::shared_ptr<ServerClient> keep;
    {
        std::lock_guard guard(_lock);
        auto it = _clients.find(client.ID());
        if (it == _clients.end() || it->second.get() != &client)
        {
            return;
        }
        keep = std::move(it->second);
        _clients.erase(it);
    }
    if (_disposed)
    {
        return;
    }
    for (auto& handler : _disconnected)
    {
        try
        {
            handler(client, cause);
        }
        catch (const std::exception& e)
        {
            ReportPluginFailure(e.what());
        }
    }
}

void ClientManager::ReportPluginFailure(const char* what) const
{
    _log->Log(ServerLogLevel::Error, "ClientManager", "A plugin failed while handling a received message.");
    _log->Log(ServerLogLevel::Error, "ClientManager", "{0}", what);
}

} // namespace Corvid::Network::Server
