/*
 * Keeps one list of delayed actions and one thread that works through it, both in a single static
 * state guarded by one mutex. Exec adds to the list and wakes the thread, which calls RunPass,
 * then pauses for an interval before the next pass. Init starts the thread and Destroy ends it.
 * After Init, Destroy has to run before the program exits, because destroying a std::thread that
 * is still joinable terminates the process.
 */
#include "backend/msgsdk/CRoutine.h"

#include "engine/services/Log.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace QuilloMsgSDK
{
namespace
{
struct State
{
    std::mutex lock;
    std::condition_variable wake;
    std::list<CRoutine::RoutineModel> sWorkList;
    std::thread sThread;
    bool sInited = false;
    bool sClearMark = false;
};

State& S()
{
    static State state;
    return state;
}

void Worker()
{
    State& s = S();
    while (true)
    {
        {
            std::unique_lock guard(s.lock);
            // Sleeps while the list is empty. The condition is tested again after each wake-up, so
            // spurious ones do no harm. The clear mark wins over waiting items: they are left
            // unrun.
            s.wake.wait(guard, [&s] { return !s.sWorkList.empty() || s.sClearMark; });
            if (s.sClearMark)
                return;
        }
        // An exception that leaves a thread's function terminates the process, so everything is
        // caught and logged here. The loop then goes straight to the next pass without the pause.
        try
        {
            CRoutine::RunPass();
        }
        catch (const std::exception& error)
        {
            Engine::Log::Error(std::string("CRoutine: ") + error.what());
            continue;
        }
        catch (...)
        {
            Engine::Log::Error("CRoutine: an action failed");
            continue;
        }
        std::unique_lock guard(s.lock);
        // Only the clear mark cuts this pause short. Exec also notifies, but its condition is not
        // tested here, so a new item waits for the next pass.
        s.wake.wait_for(guard, std::chrono::milliseconds(CRoutine::FREQUENCY_INTERVAL),
                        [&s] { return s.sClearMark; });
        if (s.sClearMark)
            return;
    }
}
} // namespace

void CRoutine::Init()
{
    State& s = S();
    std::lock_guard guard(s.lock);
    if (s.sInited)
        return;
    if (s.sThread.joinable())
        return; // still ending: Destroy joins it first
    s.sInited = true;
    s.sClearMark = false;
    s.sWorkList.clear();
    // Started with the lock held, so the worker cannot look at the list or the mark before Init
    // has finished setting them.
    s.sThread = std::thread(Worker);
}

void CRoutine::Exec(Runnable runnable)
{
    Exec(std::move(runnable), 0.0f);
}

void CRoutine::Exec(Runnable runnable, float delay)
{
    if (!runnable)
        return;
    State& s = S();
    {
        std::lock_guard guard(s.lock);
        // Negative delays, and NaN as well, fail the comparison and are stored as 0.
        s.sWorkList.push_back(RoutineModel{delay > 0.0f ? delay : 0.0f, std::move(runnable)});
    }
    s.wake.notify_all();
}

bool CRoutine::remove(const Runnable& runnable)
{
    if (!runnable)
        return false;
    State& s = S();
    std::lock_guard guard(s.lock);
    // Matching uses the delegate's own equality. A lambda equals only copies of the same delegate,
    // so a caller has to keep the one it queued; wrapping the lambda again matches nothing.
    // Actions already taken out by a running pass are out of reach.
    s.sWorkList.remove_if([&runnable](const RoutineModel& item) { return item.runnable == runnable; });
    return true;
}

void CRoutine::ClearAll()
{
    State& s = S();
    std::lock_guard guard(s.lock);
    s.sWorkList.clear();
}

void CRoutine::Destroy()
{
    State& s = S();
    std::thread worker;
    {
        std::lock_guard guard(s.lock);
        s.sInited = false;
        s.sClearMark = true;
        // The thread is moved out under the lock but joined after it is released. The worker needs
        // that lock to see the mark, so joining while holding it would deadlock.
        worker = std::move(s.sThread);
    }
    s.wake.notify_all();
    if (worker.joinable() && worker.get_id() != std::this_thread::get_id())
        worker.join();
    else if (worker.joinable())
        worker.detach(); // an action of the worker itself asked: the thread ends after it
}

bool CRoutine::Inited()
{
    State& s = S();
    std::lock_guard guard(s.lock);
    return s.sInited;
}

size_t CRoutine::Count()
{
    State& s = S();
    std::lock_guard guard(s.lock);
    return s.sWorkList.size();
}

// Collects the due actions under the lock and runs them without it, in queue order. A delay of 250
// goes to 150, 50 and -50 in three passes and runs in the fourth.
void CRoutine::RunPass()
{
    State& s = S();
    std::vector<Runnable> due;
    {
        std::lock_guard guard(s.lock);
        for (auto it = s.sWorkList.begin(); it != s.sWorkList.end();)
        {
            if (!it->runnable)
                break;
            if (it->delayTime > 0.0f)
            {
                it->delayTime -= static_cast<float>(FREQUENCY_INTERVAL);
                ++it;
                continue;
            }
            due.push_back(std::move(it->runnable));
            it = s.sWorkList.erase(it);
        }
    }
    // An error ends the pass: the actions after it wait for the next one.
    for (size_t i = 0; i < due.size(); ++i)
    {
        try
        {
            due[i]();
        }
        catch (...)
        {
            std::lock_guard guard(s.lock);
            // The insertion point is fixed at the current front, so the remaining actions keep
            // their order and go ahead of items queued meanwhile. The action that failed is not
            // put back.
            auto at = s.sWorkList.begin();
            for (size_t j = i + 1; j < due.size(); ++j)
                s.sWorkList.insert(at, RoutineModel{0.0f, std::move(due[j])});
            throw;
        }
    }
}

} // namespace QuilloMsgSDK
