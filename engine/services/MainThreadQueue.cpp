#include "engine/services/MainThreadQueue.h"

#include "engine/services/Log.h"

#include <exception>
#include <string>

namespace Engine
{

MainThreadQueue& MainThreadQueue::Main()
{
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(Action action)
{
    if (!action)
        return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(action));
}

size_t MainThreadQueue::Drain()
{
    {
        std::lock_guard lock(mutex_);
        // A drain from inside an action would run actions out of order.
        if (draining_)
            return 0;
        draining_ = true;
        running_.swap(pending_);
    }
    const size_t count = running_.size();
    for (Action& action : running_)
    {
        try
        {
            action();
        }
        catch (const std::exception& e)
        {
            Log::Exception(std::string("MainThreadQueue action threw: ") + e.what());
        }
        catch (...)
        {
            Log::Exception("MainThreadQueue action threw an unknown exception");
        }
    }
    running_.clear();
    std::lock_guard lock(mutex_);
    draining_ = false;
    return count;
}

size_t MainThreadQueue::PendingCount() const
{
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void MainThreadQueue::Clear()
{
    std::vector<Action> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(pending_);
    }
    // Destroyed outside the lock: a captured object's destructor may post.
}

} // namespace Engine
