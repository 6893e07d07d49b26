#include "engine/tween/Tween.h"

#include "engine/tween/Tweens.h"

namespace Engine
{

Tween& Tween::SetEase(Ease ease)
{
    if (core)
        core->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float delay)
{
    if (core && !core->started)
        core->delay = delay > 0.0f ? delay : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int32_t loops, LoopType loopType)
{
    if (core && !core->started && !core->inSequence)
    {
        core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        core->loopType = loopType;
    }
    return *this;
}

Tween& Tween::SetUpdate(TweenUpdateType updateType, bool ignoreTimeScale)
{
    if (core)
    {
        core->updateType = updateType;
        core->ignoreTimeScale = ignoreTimeScale;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill)
{
    if (core)
        core->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTarget(std::function<bool()> isTargetAlive)
{
    if (core)
        core->isTargetAlive = std::move(isTargetAlive);
    return *this;
}

Tween& Tween::OnPlay(std::function<void()> callback)
{
    if (core)
        core->onPlay = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback)
{
    if (core)
        core->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    if (core)
        core->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback)
{
    if (core)
        core->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete)
{
    if (core)
    {
        TweenCorePtr keep = core; // callbacks may drop the last other reference
        keep->Kill(complete);
    }
}

void Tween::Complete()
{
    if (!core)
        return;
    TweenCorePtr keep = core;
    keep->CompleteNow();
    if (keep->active && keep->complete && keep->autoKill && !keep->inSequence)
        keep->Kill(false);
}

void Tween::Pause()
{
    if (core)
        core->playing = false;
}

void Tween::Play()
{
    if (core)
        core->playing = true;
}

float Tween::Duration(bool includeLoops) const
{
    if (!core)
        return 0.0f;
    return includeLoops ? static_cast<float>(core->FullDuration()) : core->duration;
}

float Tween::ElapsedPercentage(bool includeLoops) const
{
    if (!core)
        return 0.0f;
    if (core->duration <= 0.0f)
        return core->complete ? 1.0f : 0.0f;
    if (includeLoops && !core->IsInfinite())
        return static_cast<float>(core->position / core->FullDuration());
    return core->loopTime / core->duration;
}

float Tween::ElapsedDirectionalPercentage() const
{
    float fraction = ElapsedPercentage(false);
    return core && core->backwards ? 1.0f - fraction : fraction;
}

int32_t Tween::CompletedLoops() const
{
    if (!core)
        return 0;
    if (core->complete)
        return core->loops < 1 ? 1 : core->loops;
    return static_cast<int32_t>(core->loopIndex);
}

} // namespace Engine
