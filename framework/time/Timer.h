#pragma once
// One millisecond timer of the TimerManager: waits a delay, then reports progress at an interval
// and completes after a duration. Timers live in the reference pool and are reused, so callers keep
// ids, never Timer pointers.
#include "framework/pool/IReference.h"

#include <cstdint>
#include <functional>

namespace FrameWork
{

class Timer : public Framework::IReference
{
public:
    using UpdateCallback = std::function<void(int64_t elapsed)>;
    using CompleteCallback = std::function<void(uint32_t id)>;

    uint32_t Id() const { return _id; }

    void Init(uint32_t id, int64_t delay, int64_t updateInterval, UpdateCallback onUpdate, int64_t duration,
              CompleteCallback onComplete);
    void Reset();
    void Clear() override;
    // Advances by deltaTick; true when the timer completed in this call.
    bool Update(int64_t deltaTick);

private:
    uint32_t _id = 0;
    UpdateCallback _onUpdate;
    CompleteCallback _onComplete;
    int64_t _delay = 0;
    int64_t _updateInterval = 0;
    int64_t _duration = 0;
    int64_t _elapsedTick = 0;
    int64_t _lastUpdateTick = 0;
    bool _started = false;
};

} // namespace FrameWork
