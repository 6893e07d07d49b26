#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "net/room/server/host/ClientManager.h"
#include "net/room/server/host/MetricsCollector.h"
#include "net/room/server/host/ServerLogger.h"

namespace Corvid::Network::Server
{

// What a plug-in gets when the server constructs it.
struct PluginLoadData
{
    std::shared_ptr<ClientManager> clientManager;
    std::shared_ptr<const ServerLogger> logger;
    std::shared_ptr<MetricsCollector> metrics;
};

// A plug-in of the embedded server. It subscribes to the client manager's events in its
// constructor; its handlers run on the poll thread, so every plug-in must be thread-safe towards
// its own other threads.
class Plugin
{
public:
    virtual ~Plugin() = default;
    virtual std::string_view Name() const = 0;
    virtual std::string_view Version() const { return "1.0.0"; }
    virtual bool ThreadSafe() const { return true; }
};

using PluginFactory = std::function<std::unique_ptr<Plugin>(const PluginLoadData& data)>;

} // namespace Corvid::Network::Server
