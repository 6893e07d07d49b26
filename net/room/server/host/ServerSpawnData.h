#pragma once

#include <string>
#include <vector>

#include "net/room/server/host/Plugin.h"
#include "net/room/server/host/SerializableObjectCacheSettings.h"
#include "net/room/server/host/ServerLogger.h"

namespace Corvid::Network::Server
{

struct ListenerSpawnData
{
    std::string name;
    std::string type;
    std::string address;
    int port = 0;
};

struct LogWriterSpawnData
{
    std::string type;
    std::vector<ServerLogLevel> levels;
};

struct PluginType
{
    std::string name;
    PluginFactory factory;
};

// Everything the embedded server is built from; made in code, there is no configuration file.
struct ServerSpawnData
{
    std::vector<ListenerSpawnData> listeners;
    // The framework drops a connection when its strikes reach this.
    int strikeLimit = 3;
    // Plug-in types registered besides the framework's own.
    std::vector<PluginType> pluginTypes;
    bool loadPluginsByDefault = true;
    std::vector<LogWriterSpawnData> logWriters;
    SerializableObjectCacheSettings objectCache;
    // Used only for the "Default" listener made when no listener is named.
    std::string serverAddress = "127.0.0.1";
    int serverPort = 4296;

    // The battle server's record: the ENet listener on the game port, the in-memory listener,
    // strike limit 3 and the engine console writer for info, warnings, errors and fatal lines.
    static ServerSpawnData ForGamePort(int port, std::vector<PluginType> plugins = {});
};

} // namespace Corvid::Network::Server
