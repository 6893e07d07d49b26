#include "net/room/server/host/PolledListenerManager.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include "framework/log/LogUtils.h"
#include "net/room/transport/ThreadName.h"

namespace Corvid::Network::Server
{

namespace
{

void StoreMax(std::atomic<std::uint64_t>& target, std::uint64_t value)
{
    std::uint64_t current = target.load(std::memory_order_relaxed);
    while (value > current && !target.compare_exchange_weak(current, value, std::memory_order_relaxed))
    {
    }
}

} // namespace

PolledListenerManager& PolledListenerManager::Instance()
{
    // Created once; the language makes the first construction thread-safe.
    static PolledListenerManager instance;
    return instance;
}

PolledListenerManager::PolledListenerManager()
{
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0)
    {
        _wakeRead = ends[0];
        _wakeWrite = ends[1];
    }
    else
    {
        // Without the pipe a wake waits for the pause to end: slower, never lost.
        FrameWork::LogUtils::Error("PolledListenerManager: no wake pipe ({0}); passes keep their pauses",
                                   std::strerror(errno));
    }
    _waits.reserve(8);
}

PolledListenerManager::~PolledListenerManager()
{
    ceasePolling = true;
    Wake();
    if (pollingThread.joinable())
    {
        pollingThread.join();
    }
    if (_wakeRead >= 0)
    {
        close(_wakeRead);
        close(_wakeWrite);
    }
}

void PolledListenerManager::RegisterNewListener(std::shared_ptr<IPolledListener> listener)
{
    listener->Executing = true;
    ++_running;
    newTasks.Enqueue(std::move(listener));
    Wake();
    std::lock_guard guard(_startLock);
    if (!pollingThread.joinable())
    {
        pollingThread = std::thread([this]() { Poll(); });
        _pollingThreadId = pollingThread.get_id();
    }
}

PollStatistics PolledListenerManager::Statistics() const
{
    PollStatistics stats;
    stats.passes = _passes.load();
    stats.totalPassMicros = _totalPassMicros.load();
    stats.maxPassMicros = _maxPassMicros.load();
    stats.maxGapMicros = _maxGapMicros.load();
    return stats;
}

void PolledListenerManager::ResetStatistics()
{
    _passes = 0;
    _totalPassMicros = 0;
    _maxPassMicros = 0;
    _maxGapMicros = 0;
}

void PolledListenerManager::Wake()
{
    if (_wakePending.exchange(true, std::memory_order_acq_rel) || _wakeWrite < 0)
    {
        return;
    }
    const char byte = 1;
    // A full pipe already holds a wake.
    [[maybe_unused]] const ssize_t written = write(_wakeWrite, &byte, 1);
}

void PolledListenerManager::DrainWakes()
{
    // The flag goes first: a wake after it writes a byte of its own, which the next pause sees or,
    // drained here, whose work the pass that follows takes anyway.
    _wakePending.store(false, std::memory_order_release);
    char bytes[64];
    while (_wakeRead >= 0 && read(_wakeRead, bytes, sizeof bytes) > 0)
    {
    }
}

void PolledListenerManager::Pause(bool idle)
{
    using Clock = std::chrono::steady_clock;
    // A listener that waits on its socket alone may sleep this long; the cap only bounds a lost wake.
    constexpr auto SocketWaitLongest = std::chrono::milliseconds(100);
    const Clock::time_point now = Clock::now();
    Clock::time_point until = now + std::chrono::milliseconds(idle ? 10 : 1);
    _waits.clear();
    _waits.push_back({_wakeRead, POLLIN, 0});
    if (!idle)
    {
        Clock::time_point due = Clock::time_point::max();
        bool sockets = false;
        for (const auto& task : pollingTasks)
        {
            const int socket = task->WaitSocket();
            if (socket >= 0)
            {
                _waits.push_back({socket, POLLIN, 0});
                sockets = true;
                continue;
            }
            due = std::min(due, task->NextStepDue());
        }
        const auto longest = sockets && due == Clock::time_point::max() ? SocketWaitLongest
                                                                         : std::chrono::milliseconds(10);
        until = std::clamp(due, now + std::chrono::milliseconds(1), now + longest);
    }
    if (_wakePending.load(std::memory_order_acquire))
    {
        DrainWakes();
        return;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(until - now).count();
    const timespec timeout{static_cast<time_t>(wait / 1000000000), static_cast<long>(wait % 1000000000)};
    ppoll(_waits.data(), static_cast<nfds_t>(_waits.size()), &timeout, nullptr);
    if (_wakePending.load(std::memory_order_acquire))
    {
        DrainWakes();
    }
}

void PolledListenerManager::Poll()
{
    using Clock = std::chrono::steady_clock;
    _pollingThreadId = std::this_thread::get_id();
    NameThisThread("net-poll");
    Clock::time_point lastStart{};
    pollingTasks.reserve(16);
    finishedTasks.reserve(16);
    while (!ceasePolling.load(std::memory_order_acquire))
    {
        const Clock::time_point start = Clock::now();
        if (lastStart != Clock::time_point{} && !pollingTasks.empty())
        {
            StoreMax(_maxGapMicros,
                     static_cast<std::uint64_t>(
                         std::chrono::duration_cast<std::chrono::microseconds>(start - lastStart).count()));
        }
        lastStart = start;

        std::shared_ptr<IPolledListener> fresh;
        while (newTasks.TryDequeue(fresh))
        {
            pollingTasks.push_back(std::move(fresh));
        }
        for (std::size_t i = 0; i < pollingTasks.size(); ++i)
        {
            bool more = false;
            try
            {
                more = pollingTasks[i]->PollStep();
            }
            catch (const std::exception& e)
            {
                FrameWork::LogUtils::LogException(e);
                more = false;
            }
            if (!more)
            {
                finishedTasks.push_back(i);
            }
        }
        for (auto it = finishedTasks.rbegin(); it != finishedTasks.rend(); ++it)
        {
            pollingTasks[*it]->Executing = false;
            pollingTasks.erase(pollingTasks.begin() + static_cast<std::ptrdiff_t>(*it));
            --_running;
        }
        finishedTasks.clear();

        const bool idle = pollingTasks.empty();
        if (!idle)
        {
            const std::uint64_t micros = static_cast<std::uint64_t>(
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
            _passes.fetch_add(1, std::memory_order_relaxed);
            _totalPassMicros.fetch_add(micros, std::memory_order_relaxed);
            StoreMax(_maxPassMicros, micros);
        }
        else
        {
            lastStart = Clock::time_point{};
        }
        Pause(idle);
    }
    // Process exit: let the remaining sequences go without further steps.
    for (auto& task : pollingTasks)
    {
        task->Executing = false;
    }
    pollingTasks.clear();
}

} // namespace Corvid::Network::Server
