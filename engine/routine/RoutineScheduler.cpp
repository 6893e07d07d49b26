#include "engine/routine/RoutineScheduler.h"

#include "engine/loop/Runtime.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace Engine
{

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler()
{
    Clear();
}

RoutineState* RoutineScheduler::FindState(uint64_t id) const
{
    for (const auto& s : routines_)
    {
        if (s->id == id)
            return s->finished ? nullptr : s.get();
    }
    return nullptr;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner, std::string_view name)
{
    if (!routine.Valid())
        return {};
    if (owner != nullptr)
    {
        SceneObject* object = owner->GetSceneObject();
        if (owner->IsDestroyed() || object == nullptr || !object->ActiveInHierarchy())
        {
            Log::Warning("Routine could not be started because the scene object '" + owner->GetName() +
                         "' is inactive or destroyed");
            return {};
        }
    }
    auto state = std::make_unique<RoutineState>();
    state->scheduler = this;
    state->id = nextId_++;
    state->owner = owner;
    state->name = name;
    state->root = routine.Release();
    state->leaf = state->root;
    state->root.promise().state = state.get();
    RoutineState& s = *state;
    routines_.push_back(std::move(state));
    if (owner != nullptr)
        ++owner->routineCount_;
    const uint64_t id = s.id;
    Resume(s);
    return FindState(id) != nullptr ? RoutineHandle(id) : RoutineHandle();
}

void RoutineScheduler::Resume(RoutineState& s)
{
    s.wait = RoutineWait{};
    s.running = true;
    ++depth_;
    s.leaf.resume();
    --depth_;
    s.running = false;
    if (s.exception)
    {
        try
        {
            std::rethrow_exception(s.exception);
        }
        catch (const std::exception& e)
        {
            Log::Exception(e.what(), "routine '" + s.name + "'");
        }
        catch (...)
        {
            Log::Exception("unknown exception", "routine '" + s.name + "'");
        }
        s.exception = nullptr;
        s.stopped = true;
    }
    if (s.root.done() || s.stopped)
        Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s)
{
    if (s.finished)
        return;
    if (s.running)
    {
        // Ends when it next suspends.
        s.stopped = true;
        return;
    }
    s.finished = true;
    if (s.owner != nullptr && s.owner->routineCount_ > 0)
        --s.owner->routineCount_;
    s.owner = nullptr;
    s.wait = RoutineWait{};
    needsCompact_ = true;
    // Destroying the root destroys the nested routines it holds; their locals' destructors may call
    // back into the scheduler, which is fine as this state is already finished.
    Routine::Handle root = std::exchange(s.root, {});
    s.leaf = {};
    if (root)
        root.destroy();
}

void RoutineScheduler::Compact()
{
    if (!needsCompact_ || depth_ != 0 || iterating_)
        return;
    needsCompact_ = false;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<RoutineState>& s) { return s->finished; }),
                    routines_.end());
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const
{
    return handle.Id() != 0 && FindState(handle.Id()) != nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    if (RoutineState* s = FindState(handle.Id()))
        Finish(*s);
    Compact();
}

void RoutineScheduler::Stop(Component* owner, std::string_view name)
{
    if (owner == nullptr || owner->routineCount_ == 0)
        return;
    for (size_t i = 0; i < routines_.size(); ++i)
    {
        RoutineState& s = *routines_[i];
        if (!s.finished && s.owner == owner && s.name == name)
            Finish(s);
    }
    Compact();
}

void RoutineScheduler::StopAll(Component* owner)
{
    if (owner == nullptr || owner->routineCount_ == 0)
        return;
    for (size_t i = 0; i < routines_.size(); ++i)
    {
        RoutineState& s = *routines_[i];
        if (!s.finished && s.owner == owner)
            Finish(s);
    }
    Compact();
}

int RoutineScheduler::Count() const
{
    int count = 0;
    for (const auto& s : routines_)
    {
        if (!s->finished)
            ++count;
    }
    return count;
}

namespace
{
bool WaitsIn(WaitKind kind, RoutineScheduler::Point point)
{
    switch (kind)
    {
    case WaitKind::PhysicsStep:
        return point == RoutineScheduler::Point::PhysicsStep;
    case WaitKind::EndOfFrame:
        return point == RoutineScheduler::Point::EndOfFrame;
    case WaitKind::None:
        return false;
    default:
        return point == RoutineScheduler::Point::Frame;
    }
}
} // namespace

void RoutineScheduler::ResumeWaiting(Point point)
{
    const uint64_t pass = ++pass_;
    const int32_t frame = Time::FrameCount();
    const double now = Time::TimeSinceStartAsDouble();
    const double realNow = Time::RealtimeSinceStartupAsDouble();
    // Routines started during the pass wait at least for the next one.
    const size_t count = routines_.size();
    const bool wasIterating = iterating_;
    iterating_ = true;
    for (size_t i = 0; i < count; ++i)
    {
        RoutineState& s = *routines_[i];
        if (s.finished || s.running || s.waitPass >= pass)
            continue;
        const WaitKind kind = s.wait.kind;
        if (!WaitsIn(kind, point))
            continue;
        bool ready = false;
        switch (kind)
        {
        case WaitKind::Seconds:
            ready = now >= s.wait.until;
            break;
        case WaitKind::SecondsRealtime:
            ready = realNow >= s.wait.until;
            break;
        case WaitKind::NextFrame:
            ready = s.waitFrame < frame;
            break;
        case WaitKind::Until:
        case WaitKind::While:
            if (s.waitFrame < frame && s.wait.predicate)
            {
                // Counts as running: a predicate that stops its routine (or destroys its owner) only
                // marks it, so the predicate and the frame it reads outlive the call.
                s.running = true;
                try
                {
                    const bool value = s.wait.predicate();
                    ready = kind == WaitKind::Until ? value : !value;
                }
                catch (const std::exception& e)
                {
                    Log::Exception(e.what(), "routine '" + s.name + "' wait predicate");
                    s.stopped = true;
                }
                catch (...)
                {
                    Log::Exception("unknown exception", "routine '" + s.name + "' wait predicate");
                    s.stopped = true;
                }
                s.running = false;
                if (s.stopped)
                    Finish(s);
            }
            break;
        case WaitKind::EndOfFrame:
        case WaitKind::PhysicsStep:
            ready = true;
            break;
        case WaitKind::None:
            break;
        }
        if (ready && !s.finished)
            Resume(s);
    }
    iterating_ = wasIterating;
    Compact();
}

void RoutineScheduler::AfterPhysicsStep()
{
    ResumeWaiting(Point::PhysicsStep);
}

void RoutineScheduler::AfterFrame()
{
    // Delayed calls first, in due order.
    const double now = Time::TimeSinceStartAsDouble();
    while (!calls_.empty() && calls_.front().due <= now)
    {
        DelayedCall call = std::move(calls_.front());
        calls_.erase(calls_.begin());
        firingOwner_ = call.owner;
        firingName_ = &call.name;
        firingRepeating_ = call.repeating;
        firingCancelled_ = false;
        Runtime::Guard(call.owner, "invoked call", [&] { call.call(); });
        firingName_ = nullptr;
        firingOwner_ = nullptr;
        if (call.repeating && !firingCancelled_)
        {
            call.due += call.interval;
            InsertCall(std::move(call));
        }
    }
    ResumeWaiting(Point::Frame);
}

void RoutineScheduler::AtEndOfFrame()
{
    ResumeWaiting(Point::EndOfFrame);
}

void RoutineScheduler::InsertCall(DelayedCall call)
{
    auto it = std::upper_bound(calls_.begin(), calls_.end(), call,
                               [](const DelayedCall& a, const DelayedCall& b)
                               { return a.due < b.due || (a.due == b.due && a.sequence < b.sequence); });
    calls_.insert(it, std::move(call));
}

void RoutineScheduler::Invoke(Component* owner, std::string_view name, float delay, float interval,
                              bool repeating, std::function<void()> call)
{
    if (owner == nullptr || owner->IsDestroyed() || !call)
        return;
    DelayedCall entry;
    entry.owner = owner;
    entry.name = name;
    entry.due = Time::TimeSinceStartAsDouble() + std::max(delay, 0.0f);
    entry.interval = std::max(interval, kMinInterval);
    entry.repeating = repeating;
    entry.sequence = nextCallSequence_++;
    entry.call = std::move(call);
    InsertCall(std::move(entry));
}

void RoutineScheduler::CancelInvoke(Component* owner, std::string_view name)
{
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [&](const DelayedCall& c) { return c.owner == owner && c.name == name; }),
                 calls_.end());
    if (firingOwner_ == owner && firingName_ != nullptr && *firingName_ == name)
        firingCancelled_ = true;
}

void RoutineScheduler::CancelAllInvokes(Component* owner)
{
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(), [&](const DelayedCall& c) { return c.owner == owner; }),
        calls_.end());
    if (firingOwner_ == owner && owner != nullptr)
        firingCancelled_ = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner, std::string_view name) const
{
    // A repeating call still counts while it runs.
    if (firingOwner_ == owner && firingName_ != nullptr && *firingName_ == name && firingRepeating_ &&
        !firingCancelled_)
        return true;
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const DelayedCall& c) { return c.owner == owner && c.name == name; });
}

bool RoutineScheduler::IsInvoking(const Component* owner) const
{
    if (firingOwner_ == owner && owner != nullptr && firingRepeating_ && !firingCancelled_)
        return true;
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) { return c.owner == owner; });
}

void RoutineScheduler::Clear()
{
    ++depth_; // no compaction while frames are destroyed
    for (auto& s : routines_)
    {
        s->finished = true;
        Routine::Handle root = std::exchange(s->root, {});
        if (root)
            root.destroy();
    }
    --depth_;
    routines_.clear();
    calls_.clear();
}

} // namespace Engine
