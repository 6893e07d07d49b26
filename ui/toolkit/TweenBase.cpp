/*
 * Drives a tween from start to end. Restart, or OnBegin with PlayOnStart, launches the Init
 * routine, which waits out the delay, picks the easing and sets IsRunning. From then on OnFrame
 * turns elapsed time into TweenPercent and lets UpdateTween apply it, until TweenFinished disables
 * the component and calls the handler. The Play overloads store their parameters and go through
 * Restart.
 */
#include "ui/toolkit/TweenBase.h"

#include "engine/services/Log.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace FrameWork::Tween
{

void TweenBase::Stop()
{
    ResetTween();
}

void TweenBase::Reset()
{
    Engine::Log::Error("TweenBase.Reset is not supported");
}

void TweenBase::ResetTween()
{
    // A tween still waiting in its delay would otherwise start after being stopped. The completion
    // handler is not called on this path.
    _init.Stop();
    _init = {};
    CurrentTime = 0.0f;
    IsRunning = false;
    SetEnabled(false);
}

void TweenBase::TweenFinished()
{
    // The state is cleared before the handler runs, so a handler that calls Restart keeps its new
    // run.
    CurrentTime = 0.0f;
    IsRunning = false;
    SetEnabled(false);
    if (OnTweenComplete)
    {
        const TweenCompleteHandler handler = OnTweenComplete; // the handler may replace itself
        handler();
    }
}

Engine::Routine TweenBase::Init()
{
    if (Delay > 0.0f)
        co_await Engine::WaitForSeconds(Delay);
    Easing = ::FrameWork::Tween::Easing::GetEasingFunction(EaseType);
    if (Easing == nullptr)
    {
        // Punch has no function of its own.
        static bool logged = false;
        if (!logged)
        {
            logged = true;
            Engine::Log::Warning("The ease type " + std::to_string(static_cast<int32_t>(EaseType)) +
                                 " has no easing function; the tween eases linearly");
        }
        Easing = ::FrameWork::Tween::Easing::GetEasingFunction(::FrameWork::Tween::Easing::EaseType::Linear);
    }
    // Taken after the delay, so the wait does not count as tween time.
    if (IgnoreTimescale)
        _lastTime = Engine::Time::RealtimeSinceStartup();
    IsRunning = true;
    StartTween();
}

void TweenBase::Restart()
{
    _init.Stop();
    _init = {};
    CurrentTime = 0.0f;
    IsRunning = false;
    SetEnabled(false);
    SetEnabled(true);
    // Tells a later OnBegin that a run was asked for; without it, OnBegin would disable the
    // component when PlayOnStart is off.
    _playRequested = true;
    _init = StartRoutine(Init());
}

void TweenBase::OnBegin()
{
    if (PlayOnStart)
        _init = StartRoutine(Init());
    else if (!_playRequested)
        SetEnabled(false);
}

void TweenBase::OnFrame()
{
    if (!IsRunning)
        return;
    if (IgnoreTimescale)
    {
        const float now = Engine::Time::RealtimeSinceStartup();
        CurrentTime += now - _lastTime;
        _lastTime = now;
    }
    else
        CurrentTime += Engine::Time::DeltaTime();
    // At 0.5 s of a 2 s tween this is 0.25. A TweenTime of zero or less goes straight to 1.
    // Because of the clamp, the last update before TweenFinished gets a progress of exactly 1.
    const float progress = TweenTime > 0.0f ? std::clamp(CurrentTime / TweenTime, 0.0f, 1.0f) : 1.0f;
    TweenPercent = Easing != nullptr ? Easing(0.0f, 1.0f, progress) : progress;
    UpdateTween();
    if (CurrentTime > TweenTime)
        TweenFinished();
}

void FloatToTween::Play(float from, float to, float time, ::FrameWork::Tween::Easing::EaseType easeType,
                        float newDelay, bool isLocalTween)
{
    TweenTime = time;
    StartValue = from;
    Target = to;
    EaseType = easeType;
    Delay = newDelay;
    IsLocalTween = isLocalTween;
    Restart();
}

void TweenValue::UpdateTween()
{
    // Easings that overshoot are cut off here: from 10 to 20, a TweenPercent of 1.1 still reports
    // 20.
    if (OnValueChanged)
        OnValueChanged(StartValue + (Target - StartValue) * std::clamp(TweenPercent, 0.0f, 1.0f));
}

void TweenVector3::Play()
{
    Restart();
}

void TweenVector3::Play(Engine::Vector3 newTarget, float time, float newDelay, bool isLocalTween)
{
    Target = newTarget;
    TweenTime = time;
    Delay = newDelay;
    IsLocalTween = isLocalTween;
    Restart();
}

} // namespace FrameWork::Tween
