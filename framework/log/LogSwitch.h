#pragma once
// The one on/off switch for framework log output (Log::SetEnabled sets it).
#include <atomic>

namespace Framework
{

class LogSwitch
{
public:
    static bool Enabled() { return Flag().load(std::memory_order_relaxed); }
    static void SetEnabled(bool enabled) { Flag().store(enabled, std::memory_order_relaxed); }

private:
    static std::atomic<bool>& Flag()
    {
        static std::atomic<bool> flag{true};
        return flag;
    }
};

} // namespace Framework
