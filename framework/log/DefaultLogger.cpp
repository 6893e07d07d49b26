#include "framework/log/DefaultLogger.h"

namespace Framework
{

Engine::LogKind DefaultLogger::KindOf(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Debug:
    case LogLevel::Info:
        return Engine::LogKind::Log;
    case LogLevel::Warn:
        return Engine::LogKind::Warning;
    default:
        return Engine::LogKind::Error;
    }
}

void DefaultLogger::Log(LogLevel level, std::string_view message)
{
    Engine::Log::Write(KindOf(level), message);
}

void DefaultLogger::Log(LogLevel level, std::string_view format, std::span<const FrameWork::FormatArg> args)
{
    LogFormat(KindOf(level), format, args);
}

void DefaultLogger::LogException(const std::exception& exception)
{
    Engine::Log::Exception(exception.what());
}

void DefaultLogger::LogFormat(Engine::LogKind kind, std::string_view format,
                              std::span<const FrameWork::FormatArg> args)
{
    Engine::Log::Write(kind, FrameWork::StringFormat::Format(format, args));
}

} // namespace Framework
