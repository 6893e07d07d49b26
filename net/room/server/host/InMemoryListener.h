#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "net/room/server/host/AbstractLocalListener.h"

namespace Corvid::Network::Server
{

// The in-memory listener: no state of its own beyond the connections it has handed out.
class InMemoryListener final : public AbstractLocalListener,
                               public std::enable_shared_from_this<InMemoryListener>
{
public:
    static constexpr const char* TypeName = "InMemoryListener";

    using AbstractLocalListener::AbstractLocalListener;
    ~InMemoryListener() override;

    // Connections start one by one when spawned.
    void StartListening() override {}
    void Dispose() override;
    bool IsRunning() const override;
    std::shared_ptr<InMemoryServerConnection> SpawnNewLocalConnection() override;

private:
    mutable std::mutex _lock;
    std::vector<std::weak_ptr<InMemoryServerConnection>> _connections;
    bool _disposed = false;
};

} // namespace Corvid::Network::Server
