#include "net/room/server/host/ServerSpawnData.h"

#include "net/room/server/host/EngineConsoleWriter.h"
#include "net/room/server/host/InMemoryListener.h"
#include "net/room/server/host/ReliableUdpListener.h"

namespace Corvid::Network::Server
{

ServerSpawnData ServerSpawnData::ForGamePort(int port, std::vector<PluginType> plugins)
{
    ServerSpawnData data;
    // The address is not used by this listener type: it binds every local address.
    data.listeners.push_back({"EnetListener", ReliableUdpListener::TypeName, "127.0.0.1", port});
    data.listeners.push_back({"InMemoryListener", InMemoryListener::TypeName, "", 0});
    data.strikeLimit = 3;
    data.pluginTypes = std::move(plugins);
    data.loadPluginsByDefault = true;
    data.logWriters.push_back(
        {EngineConsoleWriter::TypeName,
         {ServerLogLevel::Warning, ServerLogLevel::Error, ServerLogLevel::Fatal, ServerLogLevel::Info}});
    return data;
}

} // namespace Corvid::Network::Server
