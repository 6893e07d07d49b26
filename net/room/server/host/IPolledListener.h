#pragma once

#include <atomic>
#include <chrono>

namespace Corvid::Network::Server
{

// Something the poll thread drives step by step: a listener or an in-memory connection.
class IPolledListener
{
public:
    virtual ~IPolledListener() = default;
    // One step of the poll sequence; false when the sequence has ended.
    virtual bool PollStep() = 0;
    // When a step next has work of its own, unless the poll thread is woken first
    // (PolledListenerManager::Wake); the default asks for the thread's shortest pause.
    virtual std::chrono::steady_clock::time_point NextStepDue() const { return {}; }
    // A socket whose incoming data is the only work this listener waits for, or -1. While it gives
    // one, the poll thread sleeps on the socket (and on wakes) instead of its shortest pause.
    virtual int WaitSocket() const { return -1; }

    // True while the poll manager runs this listener.
    std::atomic<bool> Executing{false};
};

} // namespace Corvid::Network::Server
