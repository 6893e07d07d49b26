#pragma once
// Runs started routines and delayed calls at their points in the frame. Owned by the Runtime;
// components use StartRoutine / Invoke on themselves, code without a component uses the runner
// (owner null), whose routines only end by themselves, by handle, or with Runtime::Reset.
#include "engine/routine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Component;
class RoutineScheduler;

struct RoutineState
{
    RoutineScheduler* scheduler = nullptr;
    uint64_t id = 0;
    Component* owner = nullptr;
    std::string name;
    Routine::Handle root;
    // The innermost running routine of the chain; the one to resume.
    Routine::Handle leaf;
    RoutineWait wait;
    int32_t waitFrame = 0;
    uint64_t waitPass = 0;
    std::exception_ptr exception;
    bool running = false; // inside resume
    bool finished = false;
    bool stopped = false;
};

class RoutineScheduler
{
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine until its first wait, then keeps it. Returns an empty handle if the routine was
    // empty or ended at once.
    RoutineHandle Start(Routine routine, Component* owner = nullptr, std::string_view name = {});
    bool IsRunning(RoutineHandle handle) const;
    void Stop(RoutineHandle handle);
    void Stop(Component* owner, std::string_view name);
    void StopAll(Component* owner);
    // Running routines (all owners).
    int Count() const;
    // Counter of resume passes; a wait is only met by a pass that began after it.
    uint64_t Pass() const { return pass_; }

    // Delayed calls, in game time.
    void Invoke(Component* owner, std::string_view name, float delay, float interval, bool repeating,
                std::function<void()> call);
    void CancelInvoke(Component* owner, std::string_view name);
    void CancelAllInvokes(Component* owner);
    bool IsInvoking(const Component* owner, std::string_view name) const;
    bool IsInvoking(const Component* owner) const;

    // --- frame points (called by the Runtime) ---
    void AfterPhysicsStep();
    // Delayed calls that are due, then routines waiting for frames, seconds and predicates.
    void AfterFrame();
    void AtEndOfFrame();
    // Drops everything without resuming (Runtime::Reset).
    void Clear();

    // The smallest interval of a repeating call; a smaller one is raised to it.
    static constexpr float kMinInterval = 0.001f;

    enum class Point
    {
        PhysicsStep,
        Frame,
        EndOfFrame,
    };

private:
    struct DelayedCall
    {
        Component* owner = nullptr;
        std::string name;
        double due = 0.0;
        float interval = 0.0f;
        bool repeating = false;
        uint64_t sequence = 0;
        std::function<void()> call;
    };

    void Resume(RoutineState& state);
    void ResumeWaiting(Point point);
    void Finish(RoutineState& state);
    void Compact();
    void InsertCall(DelayedCall call);
    RoutineState* FindState(uint64_t id) const;

    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::vector<DelayedCall> calls_;
    uint64_t nextId_ = 1;
    uint64_t nextCallSequence_ = 1;
    uint64_t pass_ = 1;
    int depth_ = 0;
    bool needsCompact_ = false;
    bool iterating_ = false;
    // The delayed call being run (it is out of calls_ meanwhile).
    const Component* firingOwner_ = nullptr;
    const std::string* firingName_ = nullptr;
    bool firingRepeating_ = false;
    bool firingCancelled_ = false;
};

} // namespace Engine
