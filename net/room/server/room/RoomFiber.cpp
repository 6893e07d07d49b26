#include "net/room/server/room/RoomFiber.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "net/room/transport/ThreadName.h"

namespace Corvid::Network::Server
{

struct ThreadFiber::State
{
    using Clock = std::chrono::steady_clock;
    struct Job
    {
        std::function<void()> run;
        FiberTimerPtr timer;
    };

    std::mutex lock;
    std::condition_variable wake;
    // By due time, then by submission.
    std::multimap<Clock::time_point, Job> jobs;
    bool stopped = false;
    std::thread thread;

    static void Run(std::shared_ptr<State> self)
    {
        NameThisThread("room-fiber");
        std::unique_lock guard(self->lock);
        while (!self->stopped)
        {
            if (self->jobs.empty())
            {
                self->wake.wait(guard);
                continue;
            }
            auto first = self->jobs.begin();
            // A copy: the job may be dropped while the thread waits.
            const Clock::time_point due = first->first;
            if (due > Clock::now())
            {
                self->wake.wait_until(guard, due);
                continue;
            }
            Job job = std::move(first->second);
            self->jobs.erase(first);
            if (job.timer && job.timer->IsCancelled())
            {
                continue;
            }
            guard.unlock();
            job.run();
            job.run = nullptr;
            guard.lock();
        }
    }
};

ThreadFiber::ThreadFiber() : _state(std::make_shared<State>())
{
    _state->thread = std::thread(&State::Run, _state);
}

ThreadFiber::~ThreadFiber()
{
    Dispose();
    if (_state->thread.get_id() == std::this_thread::get_id())
    {
        // The state lives on in the thread until the job returns.
        _state->thread.detach();
    }
    else if (_state->thread.joinable())
    {
        _state->thread.join();
    }
}

void ThreadFiber::Enqueue(std::function<void()> job)
{
    Schedule(std::move(job), 0);
}

FiberTimerPtr ThreadFiber::Schedule(std::function<void()> job, std::int64_t delayMs)
{
    auto timer = std::make_shared<FiberTimer>();
    {
        std::lock_guard guard(_state->lock);
        if (_state->stopped)
        {
            timer->Cancel();
            return timer;
        }
        const auto due = State::Clock::now() + std::chrono::milliseconds(delayMs > 0 ? delayMs : 0);
        _state->jobs.emplace(due, State::Job{std::move(job), timer});
    }
    _state->wake.notify_one();
    return timer;
}

void ThreadFiber::Dispose()
{
    std::multimap<State::Clock::time_point, State::Job> dropped;
    {
        std::lock_guard guard(_state->lock);
        if (_state->stopped)
        {
            return;
        }
        _state->stopped = true;
        dropped.swap(_state->jobs);
    }
    _state->wake.notify_one();
}

RoomFiberFactory ThreadFiber::Factory()
{
    return [] { return std::make_unique<ThreadFiber>(); };
}

} // namespace Corvid::Network::Server
