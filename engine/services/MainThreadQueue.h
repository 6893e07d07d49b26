#pragma once
// Actions that other threads hand to the main thread. Post only queues, even when called on the main
// thread, so an action never runs inside the caller's stack; Drain runs everything posted before it
// started, in posting order, and is called once per frame by the loop. An action that throws is logged
// as an exception and the rest still run.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace Engine
{

class MainThreadQueue
{
public:
    using Action = std::function<void()>;

    // The queue that the frame loop drains.
    static MainThreadQueue& Main();

    void Post(Action action);
    // Returns how many actions ran. Actions posted while draining wait for the next drain.
    size_t Drain();
    size_t PendingCount() const;
    // Drops every pending action without running it.
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Action> pending_;
    // Swapped with pending_ at each drain so that warm drains do not allocate.
    std::vector<Action> running_;
    bool draining_ = false;
};

} // namespace Engine
