#include "engine/routine/Routine.h"

#include "engine/loop/Runtime.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace Engine
{

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (handle_)
            handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (handle_)
        handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<RoutinePromise> outer) noexcept
{
    RoutinePromise& inner = handle_.promise();
    inner.state = outer.promise().state;
    inner.outer = outer;
    if (inner.state != nullptr)
        inner.state->leaf = handle_;
    return handle_;
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(Routine::Handle self) noexcept
{
    RoutinePromise& p = self.promise();
    RoutineState* state = p.state;
    if (p.outer && state != nullptr && !state->exception && !state->stopped)
    {
        state->leaf = p.outer;
        return p.outer;
    }
    return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception()
{
    if (state != nullptr)
        state->exception = std::current_exception();
}

RoutinePromise::WaitAwaiter RoutinePromise::Record(WaitKind kind, double until,
                                                   std::function<bool()> predicate)
{
    if (state != nullptr)
    {
        state->wait.kind = kind;
        state->wait.until = until;
        state->wait.predicate = std::move(predicate);
        state->waitFrame = Time::FrameCount();
        state->waitPass = state->scheduler != nullptr ? state->scheduler->Pass() : 0;
    }
    return {};
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(WaitForSeconds w)
{
    return Record(WaitKind::Seconds, Time::TimeSinceStartAsDouble() + w.seconds, {});
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(WaitForSecondsRealtime w)
{
    return Record(WaitKind::SecondsRealtime, Time::RealtimeSinceStartupAsDouble() + w.seconds, {});
}

bool RoutineHandle::IsRunning() const
{
    return id_ != 0 && Runtime::Get().Routines().IsRunning(*this);
}

void RoutineHandle::Stop() const
{
    if (id_ != 0)
        Runtime::Get().Routines().Stop(*this);
}

} // namespace Engine
