#include "net/room/server/host/PolledListenerManager.h"

#include <algorithm>
#include <chrono>

#include "framework/log/LogUtils.h"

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

PolledListenerManager::~PolledListenerManager()
{
    ceasePolling = true;
    if (pollingThread.joinable())
    {
        pollingThread.join();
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
    if (_wakePending.exchange(true, std::memory_order_acq_rel))
    {
        return;
    }
    {
        // Taken so that the flag cannot be set between the poll thread's check and its wait.
        std::lock_guard guard(_wakeLock);
    }
    _wakeSignal.notify_one();
}

void PolledListenerManager::Pause(bool idle)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    Clock::time_point until = now + std::chrono::milliseconds(idle ? 10 : 1);
    if (!idle)
    {
        Clock::time_point due = Clock::time_point::max();
        for (const auto& task : pollingTasks)
        {
            due = std::min(due, task->NextStepDue());
        }
        until = std::clamp(due, now + std::chrono::milliseconds(1), now + std::chrono::milliseconds(10));
    }
    std::unique_lock lock(_wakeLock);
    _wakeSignal.wait_until(lock, until, [this] { return _wakePending.load(std::memory_order_acquire); });
    _wakePending.store(false, std::memory_order_release);
}

void PolledListenerManager::Poll()
{
    using Clock = std::chrono::steady_clock;
    _pollingThreadId = std::this_thread::get_id();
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
