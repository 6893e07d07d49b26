#pragma once
// The framework's frame clock in whole milliseconds, advanced once per frame by the frame's real
// (unscaled) duration. The fraction of a millisecond is dropped each frame, not carried.
#include "engine/time/Time.h"

#include <cstdint>

namespace Framework
{

class TickManager
{
public:
    // Milliseconds since start: the sum of every DeltaTick.
    static int64_t Tick() { return _tick; }
    // The last frame in seconds, clamped to [0.00001, 1].
    static float DeltaTime() { return _deltaTime; }
    static int64_t DeltaTick() { return _deltaTick; }

    // Once per frame, from the engine's unscaled frame time.
    static void Update() { Update(Engine::Time::UnscaledDeltaTime()); }
    static void Update(float unscaledDeltaSeconds);
    static void Destroy() {}
    // Back to zero; for a fresh runtime.
    static void Reset();

private:
    static inline int64_t _tick = 0;
    static inline float _deltaTime = 0.0f;
    static inline int64_t _deltaTick = 0;
};

} // namespace Framework
