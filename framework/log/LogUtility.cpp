#include "framework/log/LogUtility.h"

#include "framework/text/StringFormat.h"

namespace Framework
{

std::string LogUtility::GetLogLevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Debug:
        return "DEBUG";
    case LogLevel::Info:
        return "INFO";
    case LogLevel::Warn:
        return "WARN";
    case LogLevel::Error:
        return "ERROR";
    case LogLevel::Fatal:
        return "FATAL";
    }
    return FrameWork::Format("Unknon LogLevel {0}", static_cast<int32_t>(level));
}

} // namespace Framework
