#include "net/room/server/host/ServerLogger.h"

namespace Corvid::Network::Server
{

void ServerLogger::AddWriter(std::shared_ptr<IServerLogWriter> writer, std::span<const ServerLogLevel> levels)
{
    for (ServerLogLevel level : levels)
    {
        _writers[static_cast<std::size_t>(level)].push_back(writer);
    }
}

void ServerLogger::Write(ServerLogLevel level, std::string_view source, std::string_view message) const
{
    for (const auto& writer : _writers[static_cast<std::size_t>(level)])
    {
        writer->WriteLine(level, source, message);
    }
}

} // namespace Corvid::Network::Server
