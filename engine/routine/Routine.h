#pragma once
// Routines: C++20 coroutines that the runtime resumes at defined points of the frame.
//
//     Engine::Routine Blink(Light* light)
//     {
//         co_await Engine::WaitForSeconds(2.0f);  // game time: never ends while the time scale is 0
//         light->SetEnabled(false);
//         co_yield {};                             // next frame (same as co_await NextFrame())
//         co_await Fade(light);                    // a nested routine; resumes here when it ends
//     }
//     component->StartRoutine(Blink(light));
//
// A Routine value owns its coroutine until it is started or awaited; a routine that is neither is
// destroyed unrun. Started routines belong to their owner (a component, or the runtime's runner for
// RoutineScheduler::Start without owner) and stop when the owner is deactivated or destroyed.
// An exception that escapes a routine is logged as an exception and ends the routine.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Engine
{

class Component;
struct RoutinePromise;
struct RoutineState;

enum class WaitKind : uint8_t
{
    None,            // running or about to start
    NextFrame,       // resumes after the next frame's OnFrame pass
    Seconds,         // game time (scaled)
    SecondsRealtime, // real time, unaffected by the time scale
    EndOfFrame,      // after OnLateFrame of the current frame
    PhysicsStep,     // after the next physics step (hooks, world step and contacts)
    Until,           // checked once per frame until the predicate holds
    While,           // checked once per frame while the predicate holds
};

class Routine
{
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    // Gives up ownership (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine inside another runs it now, as part of the outer one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> outer) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Identifies a started routine. Copyable; stays valid (reading as not running) after the end.
class RoutineHandle
{
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t Id() const { return id_; }
    bool IsRunning() const;
    void Stop() const;
    explicit operator bool() const { return id_ != 0; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id_ == b.id_; }

private:
    uint64_t id_ = 0;
};

// What the running chain waits for; shared by a routine and the routines nested in it.
struct RoutineWait
{
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    std::function<bool()> predicate;
};

// --- waits: use with co_await (or co_yield) ---
struct WaitForSeconds
{
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime
{
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct NextFrame
{
};
struct WaitForEndOfFrame
{
};
struct WaitForPhysicsStep
{
};
// Waits on a predicate, checked once per frame. The predicate may take arguments, which the wait
// keeps and passes to it by reference at every check:
//
//     co_await Engine::WaitUntil(&AsyncOperation::IsDone, operation);  // operation: a shared_ptr
//     co_await Engine::WaitWhile([](const std::string& k) { return Busy(k); }, key);
//     co_await Engine::WaitUntil([&] { return done; });                // captures by reference
//
// Safe form: never write a lambda that owns what it captures (a shared_ptr, std::function or
// std::string captured by value) inside a co_await or co_yield expression. GCC 12 copies such a
// closure bitwise in the coroutine frame and destroys both copies, so the capture is released twice
// (GCC bug 100611; Clang is fine). Pass the state as arguments as above, or name the predicate in a
// statement of its own (`auto ready = [sp] { ... }; co_await WaitUntil(ready);`, copied). Awaiting
// an owning predicate written in place fails to compile. The same holds for the arguments of an
// awaited routine: `co_await Fade(light, [sp] { ... })` is unsafe on GCC 12.
template <bool Named, class F, class... Args> class PredicateWait
{
public:
    template <class G, class... A>
    explicit PredicateWait(G&& predicate, A&&... args)
        : predicate_(std::forward<G>(predicate)), args_(std::forward<A>(args)...)
    {
        static_assert(std::is_invocable_r_v<bool, F&, Args&...>,
                      "a wait predicate is called with its arguments by reference and returns bool");
    }

    // A temporary wait is safe to await unless its predicate was written in place and owns what it
    // captures (see above).
    static constexpr bool kSafeTemporary = Named || std::is_trivially_destructible_v<F>;

    std::function<bool()> Take() &&
    {
        return [predicate = std::move(predicate_), args = std::move(args_)]() mutable
        { return static_cast<bool>(std::apply(predicate, args)); };
    }
    std::function<bool()> Copy() const
    {
        return [predicate = predicate_, args = args_]() mutable
        { return static_cast<bool>(std::apply(predicate, args)); };
    }

private:
    F predicate_;
    std::tuple<Args...> args_;
};

template <bool Named, class F, class... Args> struct WaitUntil : PredicateWait<Named, F, Args...>
{
    using PredicateWait<Named, F, Args...>::PredicateWait;
};
template <bool Named, class F, class... Args> struct WaitWhile : PredicateWait<Named, F, Args...>
{
    using PredicateWait<Named, F, Args...>::PredicateWait;
};
// Named: the predicate was passed as an lvalue, so it was not written inside the co_await.
template <class G, class... A>
WaitUntil(G&&, A&&...) -> WaitUntil<std::is_lvalue_reference_v<G>, std::decay_t<G>, std::decay_t<A>...>;
template <class G, class... A>
WaitWhile(G&&, A&&...) -> WaitWhile<std::is_lvalue_reference_v<G>, std::decay_t<G>, std::decay_t<A>...>;

#define ENGINE_OWNING_PREDICATE_MESSAGE                                                                      \
    "a lambda that owns its captures must not be written inside co_await (GCC 12 frees them twice): "        \
    "pass the state as arguments, WaitUntil(&Operation::IsDone, op) or WaitUntil([](const T& t) {...}, "     \
    "t), or name the predicate in its own statement; see Routine.h"

struct RoutinePromise
{
    // The chain this frame runs in; set when started or awaited.
    RoutineState* state = nullptr;
    // The routine that awaits this one, if nested.
    std::coroutine_handle<RoutinePromise> outer;

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter
    {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Routine::Handle self) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Every wait records itself in the chain's state when awaited, then suspends. The awaiter is
    // empty, so no awaited temporary owns anything across the suspension.
    struct WaitAwaiter
    {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle) const noexcept {}
        void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(NextFrame) { return Record(WaitKind::NextFrame, 0.0, {}); }
    WaitAwaiter await_transform(WaitForEndOfFrame) { return Record(WaitKind::EndOfFrame, 0.0, {}); }
    WaitAwaiter await_transform(WaitForPhysicsStep) { return Record(WaitKind::PhysicsStep, 0.0, {}); }
    template <bool Named, class F, class... Args>
    WaitAwaiter await_transform(WaitUntil<Named, F, Args...>&& w)
    {
        static_assert(WaitUntil<Named, F, Args...>::kSafeTemporary, ENGINE_OWNING_PREDICATE_MESSAGE);
        return Record(WaitKind::Until, 0.0, std::move(w).Take());
    }
    template <bool Named, class F, class... Args>
    WaitAwaiter await_transform(const WaitUntil<Named, F, Args...>& w)
    {
        return Record(WaitKind::Until, 0.0, w.Copy());
    }
    template <bool Named, class F, class... Args>
    WaitAwaiter await_transform(WaitWhile<Named, F, Args...>&& w)
    {
        static_assert(WaitWhile<Named, F, Args...>::kSafeTemporary, ENGINE_OWNING_PREDICATE_MESSAGE);
        return Record(WaitKind::While, 0.0, std::move(w).Take());
    }
    template <bool Named, class F, class... Args>
    WaitAwaiter await_transform(const WaitWhile<Named, F, Args...>& w)
    {
        return Record(WaitKind::While, 0.0, w.Copy());
    }
    Routine&& await_transform(Routine&& nested) { return std::move(nested); }

    // co_yield of a wait is the same as co_await; co_yield of anything else waits one frame.
    WaitAwaiter yield_value(NextFrame) { return await_transform(NextFrame{}); }
    template <class W> auto yield_value(W&& value)
    {
        if constexpr (requires { await_transform(std::forward<W>(value)); })
            return await_transform(std::forward<W>(value));
        else
            return await_transform(NextFrame{});
    }

private:
    WaitAwaiter Record(WaitKind kind, double until, std::function<bool()> predicate);
};

} // namespace Engine

#undef ENGINE_OWNING_PREDICATE_MESSAGE
