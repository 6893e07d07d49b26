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
struct WaitUntil
{
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct WaitWhile
{
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
};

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

    // Every wait suspends and records itself in the chain's state.
    struct WaitAwaiter
    {
        RoutinePromise* promise;
        RoutineWait wait;
        bool await_ready() noexcept { return false; }
        void await_suspend(Routine::Handle) noexcept;
        void await_resume() noexcept {}
    };
    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(NextFrame) { return {this, {WaitKind::NextFrame, 0.0, {}}}; }
    WaitAwaiter await_transform(WaitForEndOfFrame) { return {this, {WaitKind::EndOfFrame, 0.0, {}}}; }
    WaitAwaiter await_transform(WaitForPhysicsStep) { return {this, {WaitKind::PhysicsStep, 0.0, {}}}; }
    WaitAwaiter await_transform(WaitUntil w)
    {
        return {this, {WaitKind::Until, 0.0, std::move(w.predicate)}};
    }
    WaitAwaiter await_transform(WaitWhile w)
    {
        return {this, {WaitKind::While, 0.0, std::move(w.predicate)}};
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
};

} // namespace Engine
