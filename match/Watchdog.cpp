#include "match/Watchdog.h"

#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/MainThreadQueue.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace Wobbly
{

std::chrono::milliseconds Watchdog::Deadline(float maxServerRunningTime)
{
    const double minutes = std::isfinite(maxServerRunningTime) && maxServerRunningTime > 0.0f
                               ? static_cast<double>(maxServerRunningTime)
                               : static_cast<double>(kDefaultMinutes);
    // A whole number of milliseconds, capped far beyond any real lifetime.
    const double ms = std::min(minutes * 60.0 * 1000.0, 1e15);
    return std::chrono::milliseconds(static_cast<int64_t>(ms));
}

Watchdog::Watchdog() : Watchdog(Actions{}) {}

Watchdog::Watchdog(Actions actions) : _actions(std::move(actions))
{
    if (!_actions.wait)
        _actions.wait = [this](std::chrono::milliseconds time) { return DefaultWait(time); };
    if (!_actions.requestQuit)
        _actions.requestQuit = []
        { Engine::MainThreadQueue::Main().Post([] { Engine::Application::Quit(0); }); };
    if (!_actions.kill)
        _actions.kill = [](int processId) { ::kill(static_cast<pid_t>(processId), SIGKILL); };
}

Watchdog::~Watchdog()
{
    Disarm();
}

void Watchdog::Arm(float& maxServerRunningTime)
{
    if (_thread.joinable())
        return;
    if (!(maxServerRunningTime > 0.0f))
        maxServerRunningTime = kDefaultMinutes;
    const std::chrono::milliseconds deadline = Deadline(maxServerRunningTime);
    const int processId = Engine::Application::ProcessId();
    Engine::Log::Info("watchdog: the server stops after " + std::to_string(deadline.count()) + " ms");
    _thread = std::thread(
        [this, deadline, processId]
        {
            if (!_actions.wait(deadline))
                return;
            Engine::Log::Warning("watchdog: maximum running time reached, stopping the server");
            _actions.requestQuit();
            if (!_actions.wait(kKillGrace))
                return;
            _actions.kill(processId);
        });
}

void Watchdog::Disarm()
{
    {
        std::lock_guard lock(_mutex);
        _disarmed = true;
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

bool Watchdog::DefaultWait(std::chrono::milliseconds time)
{
    std::unique_lock lock(_mutex);
    return !_wake.wait_for(lock, time, [this] { return _disarmed; });
}

} // namespace Wobbly
