#pragma once
// Ends the battle server after its maximum running time, whatever the match is doing. At the deadline
// it asks the main loop to quit (a clean stop that flushes the logs); a process that is still alive a
// grace period later is killed. The wait and the kill are injectable so that tests run at once.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace Wobbly
{

class Watchdog
{
public:
    static constexpr float kDefaultMinutes = 30.0f;
    static constexpr std::chrono::milliseconds kKillGrace{10000};

    struct Actions
    {
        // Waits the given time; returns false when the watchdog was disarmed meanwhile. Called on the
        // watchdog thread. Default: a wait that Disarm ends early.
        std::function<bool(std::chrono::milliseconds)> wait;
        // Called on the watchdog thread at the deadline. Default: posts Application::Quit to the main thread.
        std::function<void()> requestQuit;
        // Kills the process with the noted id; failures are ignored. Default: SIGKILL.
        std::function<void(int processId)> kill;
    };

    // The waiting time for a setting in minutes: 30 when it is 0 or less (or not a number).
    static std::chrono::milliseconds Deadline(float maxServerRunningTime);

    Watchdog();
    explicit Watchdog(Actions actions);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Notes the own process id and starts the watchdog thread. Call on the main thread, which reads the
    // setting once; `maxServerRunningTime` is written back as 30 when it was 0 or less. A second call
    // does nothing.
    void Arm(float& maxServerRunningTime);
    bool Armed() const { return _thread.joinable(); }
    // Ends the wait (the process is stopping on its own); joins the thread.
    void Disarm();

private:
    bool DefaultWait(std::chrono::milliseconds time);

    Actions _actions;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _disarmed = false;
};

} // namespace Wobbly
