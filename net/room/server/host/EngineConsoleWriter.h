#pragma once

#include "net/room/server/host/ServerLogger.h"

namespace Corvid::Network::Server
{

// Writes the embedded server's log lines to the engine log: info as messages, warnings as
// warnings, errors and fatal lines as errors.
class EngineConsoleWriter final : public IServerLogWriter
{
public:
    static constexpr const char* TypeName = "EngineConsoleWriter";

    void WriteLine(ServerLogLevel level, std::string_view source, std::string_view message) override;
};

} // namespace Corvid::Network::Server
