#include "framework/time/Timer.h"

namespace FrameWork
{

void Timer::Init(uint32_t id, int64_t delay, int64_t updateInterval, UpdateCallback onUpdate,
                 int64_t duration, CompleteCallback onComplete)
{
    _id = id;
    _delay = delay;
    _updateInterval = updateInterval;
    _onUpdate = std::move(onUpdate);
    _duration = duration;
    _onComplete = std::move(onComplete);
    Reset();
}

void Timer::Reset()
{
    _elapsedTick = 0;
    _lastUpdateTick = 0;
    _started = false;
}

void Timer::Clear()
{
    _id = 0;
    _onUpdate = nullptr;
    _onComplete = nullptr;
    _delay = 0;
    _updateInterval = 0;
    _duration = 0;
    Reset();
}

bool Timer::Update(int64_t deltaTick)
{
    _elapsedTick += deltaTick;
    const int64_t elapsed = _elapsedTick - _delay;
    if (elapsed < 0)
        return false;
    if (_updateInterval >= 1 && (!_started || elapsed - _lastUpdateTick >= _updateInterval))
    {
        if (_onUpdate)
            _onUpdate(elapsed);
        _lastUpdateTick = elapsed;
    }
    _started = true;
    if (_duration >= 1 && elapsed >= _duration)
    {
        if (_onComplete)
            _onComplete(_id);
        return true;
    }
    return false;
}

} // namespace FrameWork
