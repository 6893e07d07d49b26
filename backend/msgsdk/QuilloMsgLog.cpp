/*
 * Puts writes to the engine log behind one process-wide flag, atomic so that it can be switched
 * while other threads are logging.
 */
#include "backend/msgsdk/QuilloMsgLog.h"

#include "engine/services/Log.h"

#include <atomic>

namespace QuilloMsgSDK
{
namespace
{
std::atomic<bool>& sLogStatus()
{
    static std::atomic<bool> status{true};
    return status;
}
} // namespace

void QuilloMsgLog::Status(int32_t level)
{
    sLogStatus() = level < 0;
}

bool QuilloMsgLog::Enabled()
{
    return sLogStatus();
}

void QuilloMsgLog::Log(int32_t, const std::string& content)
{
    if (sLogStatus())
        Engine::Log::Info(content);
}

} // namespace QuilloMsgSDK
