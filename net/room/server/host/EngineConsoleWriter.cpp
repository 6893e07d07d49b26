#include "net/room/server/host/EngineConsoleWriter.h"

#include "framework/log/LogUtils.h"

namespace Corvid::Network::Server
{

void EngineConsoleWriter::WriteLine(ServerLogLevel level, std::string_view, std::string_view message)
{
    switch (level)
    {
    case ServerLogLevel::Trace:
    case ServerLogLevel::Info:
        FrameWork::LogUtils::Log(message);
        break;
    case ServerLogLevel::Warning:
        FrameWork::LogUtils::Warning(message);
        break;
    case ServerLogLevel::Error:
    case ServerLogLevel::Fatal:
        FrameWork::LogUtils::Error(message);
        break;
    }
}

} // namespace Corvid::Network::Server
