#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <poll.h>

#include "net/room/server/host/IPolledListener.h"
#include "net/room/transport/ConcurrentQueue.h"

namespace Corvid::Network::Server
{

// How long the poll thread's passes take; the thread's latency is the gap between passes.
struct PollStatistics
{
    std::uint64_t passes = 0;
    std::uint64_t totalPassMicros = 0;
    std::uint64_t maxPassMicros = 0;
    std::uint64_t maxGapMicros = 0; // longest time from the start of one pass to the start of the next
};

// The one poll thread of the process. It runs every ENet listener step and every in-memory
// connection step, and with them every handler of the server's plug-ins.
class PolledListenerManager
{
public:
    static PolledListenerManager& Instance();

    // Sets the listener's Executing flag and queues it; the poll thread starts on first use.
    void RegisterNewListener(std::shared_ptr<IPolledListener> listener);

    bool IsPollThread() const { return std::this_thread::get_id() == _pollingThreadId.load(); }
    // Work for a listener arrived from another thread: the next pass starts now instead of when the
    // listeners' next steps fall due. Cheap while a wake is already pending.
    void Wake();
    std::size_t RunningCount() const { return _running.load(); }

    PollStatistics Statistics() const;
    void ResetStatistics();

    ~PolledListenerManager();

private:
    PolledListenerManager();
    void Poll();
    // Pauses until the earliest step due of the listeners (at least the shortest pause, at most the
    // idle pause), a wake, or data on a socket a listener waits on.
    void Pause(bool idle);
    void DrainWakes();

    ConcurrentQueue<std::shared_ptr<IPolledListener>> newTasks;
    std::vector<std::shared_ptr<IPolledListener>> pollingTasks;
    std::vector<std::size_t> finishedTasks;
    std::mutex _startLock;
    std::thread pollingThread;
    std::atomic<std::thread::id> _pollingThreadId{};
    std::atomic<bool> ceasePolling{false};
    // A wake is a byte on this pipe, so that the pause can wait on it and on sockets at once.
    int _wakeRead = -1;
    int _wakeWrite = -1;
    std::atomic<bool> _wakePending{false};
    std::vector<pollfd> _waits;
    std::atomic<std::size_t> _running{0};

    std::atomic<std::uint64_t> _passes{0};
    std::atomic<std::uint64_t> _totalPassMicros{0};
    std::atomic<std::uint64_t> _maxPassMicros{0};
    std::atomic<std::uint64_t> _maxGapMicros{0};
};

} // namespace Corvid::Network::Server
