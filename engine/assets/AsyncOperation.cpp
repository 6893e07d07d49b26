#include "engine/assets/AsyncOperation.h"

#include "engine/services/Log.h"
#include "engine/services/MainThreadQueue.h"

#include <exception>

namespace Engine
{

std::shared_ptr<AsyncOperation> AsyncOperation::Start(std::vector<Step> steps)
{
    std::shared_ptr<AsyncOperation> op(new AsyncOperation());
    op->steps_ = std::move(steps);
    if (op->steps_.empty())
        op->Complete();
    else
        op->Schedule();
    return op;
}

std::shared_ptr<AsyncOperation> AsyncOperation::Finished(bool succeeded, std::string error)
{
    std::shared_ptr<AsyncOperation> op(new AsyncOperation());
    op->succeeded_ = succeeded;
    op->error_ = std::move(error);
    op->done_ = true;
    return op;
}

void AsyncOperation::Schedule()
{
    MainThreadQueue::Main().Post([self = shared_from_this()] { self->RunStep(); });
}

void AsyncOperation::RunStep()
{
    // A Wait may have finished the operation before this drain came round.
    if (done_ || running_)
        return;
    running_ = true;
    try
    {
        steps_[next_](*this);
    }
    catch (const std::exception& e)
    {
        SetFailed(std::string("load step threw: ") + e.what());
    }
    catch (...)
    {
        SetFailed("load step threw an unknown exception");
    }
    const bool finished = !succeeded_ || ++next_ >= steps_.size();
    running_ = false;
    if (finished)
        Complete();
    else
        Schedule();
}

void AsyncOperation::Wait()
{
    // Keep this alive while steps run: a callback may drop the last outside reference.
    const auto self = shared_from_this();
    while (!done_)
    {
        if (running_)
        {
            // Waiting from inside the operation's own step would never end.
            SetFailed("operation waited on from inside its own step");
            Complete();
            return;
        }
        RunStep();
    }
}

void AsyncOperation::SetFailed(std::string error)
{
    succeeded_ = false;
    error_ = std::move(error);
}

void AsyncOperation::OnCompleted(Completion callback)
{
    if (!callback)
        return;
    if (done_)
    {
        callback(*this);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Complete()
{
    if (done_)
        return;
    done_ = true;
    progress_ = 1.0f;
    std::vector<Completion> callbacks;
    callbacks.swap(callbacks_);
    for (Completion& c : callbacks)
    {
        try
        {
            c(*this);
        }
        catch (const std::exception& e)
        {
            Log::Exception(std::string("Load completion threw: ") + e.what());
        }
        catch (...)
        {
            Log::Exception("Load completion threw an unknown exception");
        }
    }
}

} // namespace Engine
