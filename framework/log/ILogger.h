#pragma once
#include "framework/log/LogLevel.h"
#include "framework/text/StringFormat.h"

#include <span>
#include <string_view>

namespace Framework
{

class ILogger
{
public:
    virtual ~ILogger() = default;
    virtual void Log(LogLevel level, std::string_view message) = 0;
    virtual void Log(LogLevel level, std::string_view format, std::span<const FrameWork::FormatArg> args) = 0;
};

} // namespace Framework
