#pragma once
// Millisecond timers on the framework clock. A new timer becomes active at the next Update; a
// completed or released timer goes back to the reference pool at the start of the following one.
// Callbacks may create and release timers (never call Destroy from one). Main thread only.
#include "framework/time/Timer.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace FrameWork
{

class TimerManager
{
public:
    // Returns the new timer's id. Ids grow by one and wrap; 0 and ids still in use are skipped.
    static uint32_t CreateTimer(int64_t delay, int64_t updateInterval, Timer::UpdateCallback onUpdate,
                                int64_t duration, Timer::CompleteCallback onComplete);
    // Marks an active timer for release at the next Update; nothing for other ids (a timer created
    // since the last Update runs normally).
    static void ReleaseTimer(uint32_t id);
    // The active timer with this id, or null (also for one created since the last Update).
    static Timer* GetTimer(uint32_t id);

    // Once per frame, after TickManager::Update.
    static void Update();
    static void Init() {}
    // Gives every timer back to the pool; the next id is kept.
    static void Destroy();

    static size_t ActiveCount() { return State().timers.size(); }
    // The id the next timer would take (before skipping ids in use); tests set it to exercise the wrap.
    static uint32_t NextId() { return State().nextId; }
    static void SetNextId(uint32_t id) { State().nextId = id; }

private:
    struct ManagerState
    {
        uint32_t nextId = 1;
        std::unordered_map<uint32_t, Timer*> timers;
        std::unordered_map<uint32_t, Timer*> addTimers;
        std::vector<uint32_t> removeTimerIds;
        std::vector<uint32_t> releasing;
        bool updating = false;
    };
    static ManagerState& State();
};

} // namespace FrameWork
