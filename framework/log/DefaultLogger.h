#pragma once
// Writes levelled lines to the engine log: Debug and Info as messages, Warn as warnings, Error, Fatal
// and any unknown level as errors.
#include "engine/services/Log.h"
#include "framework/log/ILogger.h"

#include <exception>

namespace Framework
{

class DefaultLogger : public ILogger
{
public:
    static Engine::LogKind KindOf(LogLevel level);

    void Log(LogLevel level, std::string_view message) override;
    void Log(LogLevel level, std::string_view format, std::span<const FrameWork::FormatArg> args) override;

    // The engine log-handler side: forwarded unchanged.
    void LogException(const std::exception& exception);
    void LogFormat(Engine::LogKind kind, std::string_view format, std::span<const FrameWork::FormatArg> args);
};

} // namespace Framework
