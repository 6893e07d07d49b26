#include "engine/tween/TweenCore.h"

#include "engine/tween/Tweens.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

namespace Engine
{

double TweenCore::FullDuration() const
{
    if (duration <= 0.0f)
        return 0.0;
    if (IsInfinite())
        return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration) * static_cast<double>(loops < 1 ? 1 : loops);
}

void TweenCore::Advance(float deltaTime)
{
    if (!active || !playing || complete)
        return;
    if (delayElapsed < delay)
    {
        delayElapsed += deltaTime;
        if (delayElapsed < delay)
            return;
        deltaTime = delayElapsed - delay;
        delayElapsed = delay;
    }
    if (isTargetAlive && Tweens::SafeMode() && !isTargetAlive())
    {
        Tweens::Warn("tween target is gone, the tween is killed");
        Kill(false);
        return;
    }
    Goto(position + static_cast<double>(deltaTime));
    if (active && complete && autoKill)
        Kill(false);
}

void TweenCore::Goto(double time)
{
    if (!active)
        return;
    double full = FullDuration();
    if (time < 0.0)
        time = 0.0;
    if (time > full)
        time = full;
    if (!started)
    {
        started = true;
        Startup();
        if (!SafeCall(onPlay) || !active)
            return;
    }
    if (complete && time >= full)
        return; // already shown at its end
    position = time;
    int64_t loop;
    float inLoop;
    if (duration <= 0.0f)
    {
        loop = 0;
        inLoop = 0.0f;
    }
    else if (time >= full)
    {
        loop = static_cast<int64_t>(loops < 1 ? 1 : loops) - 1;
        inLoop = duration;
    }
    else
    {
        double d = static_cast<double>(duration);
        loop = static_cast<int64_t>(std::floor(time / d));
        inLoop = static_cast<float>(time - static_cast<double>(loop) * d);
    }
    loopIndex = loop;
    loopTime = inLoop;
    backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
    Render(loop, inLoop, backwards);
    if (!active)
        return;
    if (!SafeCall(onUpdate) || !active)
        return;
    if (time >= full)
    {
        if (!complete)
        {
            complete = true;
            SafeCall(onComplete);
        }
    }
    else
    {
        complete = false;
    }
}

void TweenCore::Rewind()
{
    if (started && duration > 0.0f)
        Render(0, 0.0f, false);
    ResetState();
}

void TweenCore::ResetState()
{
    started = false;
    complete = false;
    position = 0.0;
    loopIndex = 0;
    loopTime = 0.0f;
    backwards = false;
    delayElapsed = 0.0f;
}

void TweenCore::CompleteNow()
{
    if (!active || complete || IsInfinite())
        return;
    delayElapsed = delay;
    Goto(FullDuration());
}

void TweenCore::Kill(bool completeFirst)
{
    if (!active)
        return;
    if (completeFirst)
        CompleteNow();
    if (!active)
        return;
    active = false;
    KillChildren();
    SafeCall(onKill);
}

bool TweenCore::SafeCall(const std::function<void()>& callback)
{
    if (!callback)
        return true;
    if (!Tweens::SafeMode())
    {
        callback();
        return true;
    }
    try
    {
        callback();
        return true;
    }
    catch (const std::exception& e)
    {
        Tweens::Error(std::string("tween callback failed, the tween is killed: ") + e.what());
    }
    catch (...)
    {
        Tweens::Error("tween callback failed, the tween is killed");
    }
    active = false;
    KillChildren();
    return false;
}

} // namespace Engine
