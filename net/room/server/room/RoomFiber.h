#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace Corvid::Network::Server
{

// The handle of a delayed job; cancelling it keeps the job from running.
class FiberTimer
{
public:
    void Cancel() { _cancelled = true; }
    bool IsCancelled() const { return _cancelled.load(); }

private:
    std::atomic<bool> _cancelled{false};
};
using FiberTimerPtr = std::shared_ptr<FiberTimer>;

// A room's sequential executor: runs its jobs one at a time, in submission order (delayed jobs
// in the order they fall due), off the poll thread.
class IRoomFiber
{
public:
    virtual ~IRoomFiber() = default;
    virtual void Enqueue(std::function<void()> job) = 0;
    // A negative or zero delay runs the job as soon as the fiber is free.
    virtual FiberTimerPtr Schedule(std::function<void()> job, std::int64_t delayMs) = 0;
    // Drops every pending job and refuses new ones; a job that is running finishes. Never blocks,
    // so it may be called with any lock held and from the fiber's own jobs.
    virtual void Dispose() = 0;
};

using RoomFiberFactory = std::function<std::unique_ptr<IRoomFiber>()>;

// A fiber with a thread of its own. Destroying it waits for a running job, except from that
// job itself, whose thread then ends on its own.
class ThreadFiber final : public IRoomFiber
{
public:
    ThreadFiber();
    ~ThreadFiber() override;
    ThreadFiber(const ThreadFiber&) = delete;
    ThreadFiber& operator=(const ThreadFiber&) = delete;

    void Enqueue(std::function<void()> job) override;
    FiberTimerPtr Schedule(std::function<void()> job, std::int64_t delayMs) override;
    void Dispose() override;

    static RoomFiberFactory Factory();

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace Corvid::Network::Server
