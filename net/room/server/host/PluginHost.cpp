#include "net/room/server/host/PluginHost.h"

#include <stdexcept>

#include "net/room/server/host/EngineConsoleWriter.h"
#include "net/room/server/host/InMemoryListener.h"
#include "net/room/server/host/ReliableUdpListener.h"

namespace Corvid::Network::Server
{

PluginHost::PluginHost()
{
    RegisterListenerType(
        ReliableUdpListener::TypeName,
        [](const ListenerSpawnData& data, std::shared_ptr<const ServerLogger> log)
        { return std::make_shared<ReliableUdpListener>(data.name, data.port, std::move(log)); });
    RegisterListenerType(InMemoryListener::TypeName,
                         [](const ListenerSpawnData& data, std::shared_ptr<const ServerLogger> log)
                         { return std::make_shared<InMemoryListener>(data.name, std::move(log)); });
    RegisterLogWriterType(EngineConsoleWriter::TypeName,
                          []() { return std::make_shared<EngineConsoleWriter>(); });
}

void PluginHost::RegisterListenerType(std::string name, ListenerFactory factory)
{
    _listeners[std::move(name)] = std::move(factory);
}

void PluginHost::RegisterPluginType(std::string name, PluginFactory factory)
{
    if (_plugins.find(name) == _plugins.end())
    {
        _pluginOrder.push_back(name);
    }
    _plugins[std::move(name)] = std::move(factory);
}

void PluginHost::RegisterLogWriterType(std::string name, LogWriterFactory factory)
{
    _logWriters[std::move(name)] = std::move(factory);
}

std::shared_ptr<Listener> PluginHost::CreateListener(const ListenerSpawnData& data,
                                                     std::shared_ptr<const ServerLogger> log) const
{
    auto it = _listeners.find(data.type);
    if (it == _listeners.end())
    {
        throw std::invalid_argument("Could not find listener type " + data.type);
    }
    return it->second(data, std::move(log));
}

std::unique_ptr<Plugin> PluginHost::CreatePlugin(const std::string& name, const PluginLoadData& data) const
{
    auto it = _plugins.find(name);
    if (it == _plugins.end())
    {
        throw std::invalid_argument("Could not find plugin type " + name);
    }
    return it->second(data);
}

std::shared_ptr<IServerLogWriter> PluginHost::CreateLogWriter(const std::string& name) const
{
    auto it = _logWriters.find(name);
    if (it == _logWriters.end())
    {
        throw std::invalid_argument("Could not find log writer type " + name);
    }
    return it->second();
}

} // namespace Corvid::Network::Server
