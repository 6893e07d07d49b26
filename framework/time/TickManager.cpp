#include "framework/time/TickManager.h"

#include <algorithm>
#include <cmath>

namespace Framework
{

void TickManager::Update(float unscaledDeltaSeconds)
{
    const float delta = std::isnan(unscaledDeltaSeconds) ? 0.00001f : unscaledDeltaSeconds;
    _deltaTime = std::clamp(delta, 0.00001f, 1.0f);
    // In float, as the clock has always counted: 0.03f * 1000 is 30 in float but 29.99... in double.
    _deltaTick = static_cast<int64_t>(_deltaTime * 1000.0f);
    _tick += _deltaTick;
}

void TickManager::Reset()
{
    _tick = 0;
    _deltaTime = 0.0f;
    _deltaTick = 0;
}

} // namespace Framework
