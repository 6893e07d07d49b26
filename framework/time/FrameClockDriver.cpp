#include "framework/time/FrameClockDriver.h"

#include "engine/loop/Runtime.h"
#include "framework/time/TickManager.h"
#include "framework/time/TimerManager.h"

namespace FrameWork
{
namespace
{
Engine::Runtime* _runtime = nullptr;
int _callback = 0;
} // namespace

void FrameClockDriver::Step()
{
    Framework::TickManager::Update();
    TimerManager::Update();
}

void FrameClockDriver::Attach()
{
    Engine::Runtime& runtime = Engine::Runtime::Get();
    // A fresh runtime may sit at the old one's address, so never trust a remembered id: drop it (a
    // no-op when the runtime already forgot it) and register again.
    if (_runtime == &runtime && _callback != 0)
        runtime.RemoveCallback(_callback);
    _runtime = &runtime;
    _callback = runtime.AddFrameCallback(kOrder, &FrameClockDriver::Step);
}

void FrameClockDriver::Detach()
{
    if (_runtime != nullptr && _runtime == &Engine::Runtime::Get() && _callback != 0)
        _runtime->RemoveCallback(_callback);
    _runtime = nullptr;
    _callback = 0;
}

bool FrameClockDriver::Attached()
{
    return _runtime == &Engine::Runtime::Get() && _callback != 0;
}

} // namespace FrameWork
