#include "framework/time/TimerManager.h"

#include "framework/pool/ReferencePool.h"
#include "framework/time/TickManager.h"

#include <cassert>

namespace FrameWork
{

TimerManager::ManagerState& TimerManager::State()
{
    static ManagerState state;
    return state;
}

uint32_t TimerManager::CreateTimer(int64_t delay, int64_t updateInterval, Timer::UpdateCallback onUpdate,
                                   int64_t duration, Timer::CompleteCallback onComplete)
{
    ManagerState& s = State();
    // Two timers under one id would make one of them unreachable; 0 is kept to mean "no timer".
    // At most 2^32 - 1 timers can be live, far beyond any real count, so this ends.
    uint32_t id = s.nextId;
    while (id == 0 || s.timers.count(id) != 0 || s.addTimers.count(id) != 0)
        ++id;
    s.nextId = id + 1;
    Timer* timer = Framework::ReferencePool::Acquire<Timer>();
    timer->Init(id, delay, updateInterval, std::move(onUpdate), duration, std::move(onComplete));
    s.addTimers.emplace(id, timer);
    return id;
}

void TimerManager::ReleaseTimer(uint32_t id)
{
    ManagerState& s = State();
    if (s.timers.count(id) != 0)
        s.removeTimerIds.push_back(id);
}

Timer* TimerManager::GetTimer(uint32_t id)
{
    ManagerState& s = State();
    auto it = s.timers.find(id);
    return it == s.timers.end() ? nullptr : it->second;
}

void TimerManager::Update()
{
    ManagerState& s = State();
    assert(!s.updating && "TimerManager::Update is not re-entrant");
    s.updating = true;

    // 1. Release what was marked (an id may have been marked twice; the second finds nothing).
    s.releasing.swap(s.removeTimerIds);
    for (uint32_t id : s.releasing)
    {
        auto it = s.timers.find(id);
        if (it != s.timers.end())
        {
            Framework::ReferencePool::Release(it->second);
            s.timers.erase(it);
            continue;
        }
        auto added = s.addTimers.find(id);
        if (added != s.addTimers.end())
        {
            Framework::ReferencePool::Release(added->second);
            s.addTimers.erase(added);
        }
    }
    s.releasing.clear();

    // 2. Activate the new ones; moving the map nodes allocates nothing.
    while (!s.addTimers.empty())
        s.timers.insert(s.addTimers.extract(s.addTimers.begin()));

    // 3. Update. Callbacks touch only addTimers and removeTimerIds, never the map being walked.
    const int64_t deltaTick = Framework::TickManager::DeltaTick();
    for (auto& [id, timer] : s.timers)
    {
        if (timer->Update(deltaTick))
            s.removeTimerIds.push_back(id);
    }
    s.updating = false;
}

void TimerManager::Destroy()
{
    ManagerState& s = State();
    assert(!s.updating && "TimerManager::Destroy must not be called from a timer callback");
    for (auto& [id, timer] : s.addTimers)
        Framework::ReferencePool::Release(timer);
    for (auto& [id, timer] : s.timers)
        Framework::ReferencePool::Release(timer);
    s.addTimers.clear();
    s.timers.clear();
    s.removeTimerIds.clear();
}

} // namespace FrameWork
