#pragma once
// The message SDK's worker: delayed actions run on a thread of its own, in passes about
// FREQUENCY_INTERVAL ms apart. An item added with a delay of d ms runs in pass ceil(d / 100) + 1,
// counting the first pass that sees it as 1. Items given before Init wait; Init starts with an empty
// list. Actions run outside the list's lock, so an action may queue another (it is seen from the next
// pass on). Destroy ends the thread and waits for it.
#include "backend/msgsdk/Delegate.h"

#include <cstdint>

namespace QuilloMsgSDK
{

class CRoutine
{
public:
    using Runnable = Delegate<void()>;
    static constexpr int32_t FREQUENCY_INTERVAL = 100;

    struct RoutineModel
    {
        float delayTime = 0.0f; // milliseconds left
        Runnable runnable;
    };

    static void Init();
    static void Exec(Runnable runnable);
    // Milliseconds; 0 or less runs in the next pass.
    static void Exec(Runnable runnable, float delay);
    // Removes every item of that action; false only without an action.
    static bool remove(const Runnable& runnable);
    static void ClearAll();
    static void Destroy();

    static bool Inited();
    static size_t Count();
    // One pass as the worker runs it, on the calling thread; for tests of the pass rule.
    static void RunPass();
};

} // namespace QuilloMsgSDK
