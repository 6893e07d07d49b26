#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/room/server/host/Listener.h"
#include "net/room/server/host/Plugin.h"
#include "net/room/server/host/ServerLogger.h"
#include "net/room/server/host/ServerSpawnData.h"

namespace Corvid::Network::Server
{

// Makes listeners, plug-ins and log writers by type name.
class PluginHost
{
public:
    using ListenerFactory = std::function<std::shared_ptr<Listener>(const ListenerSpawnData& data,
                                                                    std::shared_ptr<const ServerLogger> log)>;
    using LogWriterFactory = std::function<std::shared_ptr<IServerLogWriter>()>;

    // With the framework's own types: the two listeners and the engine console writer.
    PluginHost();

    void RegisterListenerType(std::string name, ListenerFactory factory);
    void RegisterPluginType(std::string name, PluginFactory factory);
    void RegisterLogWriterType(std::string name, LogWriterFactory factory);

    // Each fails with std::invalid_argument for an unknown type name.
    std::shared_ptr<Listener> CreateListener(const ListenerSpawnData& data,
                                             std::shared_ptr<const ServerLogger> log) const;
    std::unique_ptr<Plugin> CreatePlugin(const std::string& name, const PluginLoadData& data) const;
    std::shared_ptr<IServerLogWriter> CreateLogWriter(const std::string& name) const;

    // In registration order.
    const std::vector<std::string>& PluginTypeNames() const { return _pluginOrder; }

private:
    std::map<std::string, ListenerFactory> _listeners;
    std::map<std::string, PluginFactory> _plugins;
    std::vector<std::string> _pluginOrder;
    std::map<std::string, LogWriterFactory> _logWriters;
};

} // namespace Corvid::Network::Server
