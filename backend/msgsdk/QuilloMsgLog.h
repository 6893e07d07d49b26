#pragma once
// The SDK's switchable log: on at start; Status with a negative level turns it on, 0 and above off.
#include <cstdint>
#include <string>

namespace QuilloMsgSDK
{

class QuilloMsgLog
{
public:
    static void Status(int32_t level);
    static bool Enabled();
    // Writes to the engine log when on; the level is not used.
    static void Log(int32_t level, const std::string& content);
    static void Info(const std::string&) {}
    static void Debug(const std::string&) {}
    static void Warn(const std::string&) {}
    static void Error(const std::string&) {}
};

} // namespace QuilloMsgSDK
