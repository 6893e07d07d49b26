#pragma once
#include "framework/log/LogLevel.h"

#include <string>

namespace Framework
{

class LogUtility
{
public:
    // "DEBUG" ... "FATAL"; any other value gives "Unknon LogLevel <n>" (the spelling is the log's own).
    static std::string GetLogLevelName(LogLevel level);
};

} // namespace Framework
