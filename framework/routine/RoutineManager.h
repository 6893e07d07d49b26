#pragma once
// The framework's runner of delayed and repeating calls: a component on one persistent scene object
// named "RoutineManager". Waits count game time (they stop while the time scale is 0); Delay counts
// real time and runs on the frame loop apart from the runner, so it outlives it. Main thread only.
//
//     RoutineManager::Instance()->DelayCall(2.0f, [] { ... });
//     auto handle = RoutineManager::Instance()->RepeatingCall(0.0f, 1.0f, 3, [] { ... });
//     handle.Stop();
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <functional>

namespace FrameWork
{

class RoutineManager : public Engine::Component
{
public:
    // The runner, made on first use. After the runner was destroyed: null, and the red line
    // "RoutineManager is disposing, can not call instance" is logged on every call.
    static RoutineManager* Instance();
    static bool IsDisposing();

    RoutineManager();
    ~RoutineManager() override;

    // At once when delay <= 0 (before returning), else after delay seconds.
    Engine::RoutineHandle DelayCall(float delay, std::function<void()> callBack);
    // `times` calls, the first after delay (at once when delay <= 0), the others timeRate apart.
    Engine::RoutineHandle RepeatingCall(float delay, float timeRate, int times,
                                        std::function<void()> callBack);
    // After delay, every timeRate seconds while condition holds (forever without a condition).
    Engine::RoutineHandle RepeatingCall(float delay, float timeRate, std::function<bool()> condition,
                                        std::function<void()> callBack);
    // After delay seconds of real time; an exception from the call is logged as an exception.
    static void Delay(float delay, std::function<void()> callBack);

    void OnDestroyed() override;

    // Forgets the runner and the disposing flag, for a fresh runtime.
    static void Reset();
};

} // namespace FrameWork
