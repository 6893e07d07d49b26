#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "net/room/server/host/ServerClient.h"
#include "net/room/server/host/ServerLogger.h"

namespace Corvid::Network::Server
{

// Gives every accepted connection a 16-bit client id, tells the client its id with the configure
// command (flags 0x80, tag 0, the id as an unsigned 16-bit body) and raises client-connected and
// client-disconnected. Connections arrive and leave on the poll thread, so the events run there.
class ClientManager final : public std::enable_shared_from_this<ClientManager>
{
public:
    static constexpr std::uint8_t ConfigureCommandTag = 0;
    static constexpr std::size_t MaximumClients = 65536;

    using ClientConnectedHandler = std::function<void(ServerClient& client)>;
    using ClientDisconnectedHandler = std::function<void(ServerClient& client, ConnectionLostCause cause)>;

    ClientManager(int strikeLimit, std::shared_ptr<const ServerLogger> log)
        : _strikeLimit(strikeLimit), _log(std::move(log))
    {
    }

    // Subscribe before the listeners start.
    void AddClientConnectedHandler(ClientConnectedHandler handler)
    {
        _connected.push_back(std::move(handler));
    }
    void AddClientDisconnectedHandler(ClientDisconnectedHandler handler)
    {
        _disconnected.push_back(std::move(handler));
    }

    // Poll thread. False (and the connection closed) when no id is free or the manager is gone.
    bool HandleNewConnection(const std::shared_ptr<ServerConnection>& connection);

    // The id the next connection is given if it is free (else the next free one after it). Lets a
    // harness that lost a client bring it back under its old id.
    void SetNextId(std::uint16_t id)
    {
        std::lock_guard guard(_lock);
        _nextId = id;
    }

    std::shared_ptr<ServerClient> GetClient(std::uint16_t id) const;
    std::size_t Count() const;
    int StrikeLimit() const { return _strikeLimit; }
    const ServerLogger& Log() const { return *_log; }

    // Stops every event; clients are dropped without further events.
    void Dispose();
    bool IsDisposed() const { return _disposed.load(); }

    // From the client objects.
    void HandleClientLost(ServerClient& client, ConnectionLostCause cause);
    void ReportPluginFailure(const char* what) const;

private:
    bool AllocateId(std::uint16_t& id);

    const int _strikeLimit;
    std::shared_ptr<const ServerLogger> _log;
    std::vector<ClientConnectedHandler> _connected;
    std::vector<ClientDisconnectedHandler> _disconnected;
    mutable std::mutex _lock;
    std::unordered_map<std::uint16_t, std::shared_ptr<ServerClient>> _clients;
    std::uint32_t _nextId = 0;
    std::atomic<bool> _disposed{false};
};

} // namespace Corvid::Network::Server
