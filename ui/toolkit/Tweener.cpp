/*
 * Advances a factor between 0 and 1 over time, shapes it and hands it to the subclass through
 * OnUpdate. UpdateStep moves the factor and applies the loop, ping-pong or once style; Sample
 * applies the easing and then the curve; Finish raises the callbacks of a tween that ran once. The
 * sign of _mAmountPerDelta holds the direction, so code that changes the speed has to preserve it.
 */
#include "ui/toolkit/Tweener.h"

#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace FrameWork::Tween
{
namespace
{
// The tweener whose Finish is running, null at other times. It also blocks nested finishes.
Tweener* gCurrent = nullptr;

// Single-precision pi / 2 and 2 pi.
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

float Sin(float x)
{
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

// Four parabolas in a row, each shifted to its own middle: at x = 0.545454 the second one is at
// its lowest, 0.75.
float Bounce(float x)
{
    if (x < 0.363636f)
        return 7.5685f * x * x;
    if (x < 0.727272f)
    {
        x -= 0.545454f;
        return 7.5625f * x * x + 0.75f;
    }
    if (x < 0.90909f)
    {
        x -= 0.818181f;
        return 7.5625f * x * x + 0.9375f;
    }
    x -= 0.9545454f;
    return 7.5625f * x * x + 0.984375f;
}
} // namespace

Tweener* Tweener::Current()
{
    return gCurrent;
}

::Engine::AnimationCurve Tweener::DefaultCurve()
{
    return ::Engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}});
}

float Tweener::AmountPerDelta()
{
    // Recomputed only when Duration changes, keeping the direction: running backwards, a change
    // from 2 s to 4 s turns -0.5 per second into -0.25. A duration of 0 or less gives 1000 per
    // second.
    if (Duration != _mDuration)
    {
        _mDuration = Duration;
        const float sign = _mAmountPerDelta >= 0.0f ? 1.0f : -1.0f;
        _mAmountPerDelta = (Duration > 0.0f ? 1.0f / Duration : 1000.0f) * sign;
    }
    return _mAmountPerDelta;
}

void Tweener::UpdateStep()
{
    const float delta = IgnoreTimeScale ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
    const float now = IgnoreTimeScale ? Engine::Time::UnscaledTime() : Engine::Time::TimeSinceStart();
    if (!_mStarted)
    {
        _mStarted = true;
        // The delay is fixed on the first step; a later change of Delay has no effect until
        // _mStarted is cleared.
        _mStartTime = now + Delay;
    }
    if (now < _mStartTime)
        return;
    _mFactor += AmountPerDelta() * delta;
    switch (style)
    {
    case Style::Loop:
        if (_mFactor > 1.0f)
            _mFactor -= std::floor(_mFactor);
        break;
    case Style::PingPong:
        if (_mFactor > 1.0f)
        {
            // Reflects the excess: 1.25 becomes 0.75, and the direction turns.
            _mFactor = 1.0f - (_mFactor - std::floor(_mFactor));
            _mAmountPerDelta = -_mAmountPerDelta;
        }
        else if (_mFactor < 0.0f)
        {
            _mFactor = -_mFactor;
            _mFactor -= std::floor(_mFactor);
            _mAmountPerDelta = -_mAmountPerDelta;
        }
        break;
    case Style::Once:
        // The comparison is strict, so a factor of exactly 1 is sampled as unfinished and ends on
        // the next step.
        if (Duration == 0.0f || _mFactor > 1.0f || _mFactor < 0.0f)
        {
            _mFactor = Clamp01(_mFactor);
            Sample(_mFactor, true);
            // A tween that ends inside another one's callback does not raise its own.
            if (gCurrent == nullptr)
                Finish();
            // Checked after the callbacks because they may have reversed the tween. At factor 1
            // with a negative amount neither end matches, and it stays enabled to run back.
            if (Duration == 0.0f || (_mFactor == 1.0f && _mAmountPerDelta > 0.0f) ||
                (_mFactor == 0.0f && _mAmountPerDelta < 0.0f))
                SetEnabled(false);
            return;
        }
        break;
    }
    Sample(_mFactor, false);
}

void Tweener::Finish()
{
    Tweener* const previous = gCurrent;
    gCurrent = this;
    // The list is moved aside so that callbacks can add to OnFinished without changing the list
    // being executed. Lasting entries return afterwards; one-shot entries are dropped.
    _mTemp = std::make_unique<EventDelegateList>(std::move(OnFinished));
    OnFinished = EventDelegateList();
    EventDelegate::Execute(_mTemp.get());
    for (const auto& entry : *_mTemp)
        if (entry != nullptr && !entry->OneShot)
            EventDelegate::Add(&OnFinished, *entry, false);
    _mTemp.reset();

    if (Engine::SceneObject* receiver = EventReceiver.Get(); receiver != nullptr && !CallWhenFinished.empty())
    {
        const DelegateValue self(static_cast<Engine::Object*>(this));
        // The count is read again on each pass, since an invoked method may add or remove
        // components.
        for (int i = 0; i < receiver->ComponentCount(); ++i)
        {
            Engine::Component* c = receiver->GetComponentAt(i);
            if (c == nullptr || c->IsDestroyed())
                continue;
            const DelegateMember* m = FindDelegateMember(*c, CallWhenFinished, DelegateMember::Kind::Method);
            if (m == nullptr || m->parameters.size() > 1)
                continue;
            std::string reason;
            if (m->parameters.empty())
                m->invoke(*c, {}, reason);
            else
                m->invoke(*c, std::span<const DelegateValue>(&self, 1), reason);
        }
    }
    gCurrent = previous;
}

void Tweener::Sample(float factor, bool isFinished)
{
    // Only the input is clamped. The curve comes last and may leave 0 to 1, so subclasses that
    // must not overshoot clamp again.
    float v = Clamp01(factor);
    switch (method)
    {
    case Method::Linear:
        break;
    case Method::EaseIn:
        // Half way gives about 0.29, or about 0.09 with SteeperCurves.
        v = 1.0f - Sin(kHalfPi * (1.0f - v));
        if (SteeperCurves)
            v *= v;
        break;
    case Method::EaseOut:
        v = Sin(kHalfPi * v);
        if (SteeperCurves)
        {
            v = 1.0f - v;
            v = 1.0f - v * v;
        }
        break;
    case Method::EaseInOut:
        v -= Sin(kTwoPi * v) / kTwoPi;
        if (SteeperCurves)
        {
            // Maps to -1 to 1, steepens each half by its distance from the middle and maps back:
            // 0.75 becomes 0.5, then 0.75, then 0.875.
            v = v * 2.0f - 1.0f;
            const float sign = v >= 0.0f ? 1.0f : -1.0f;
            v = 1.0f - std::fabs(v);
            v = 1.0f - v * v;
            v = sign * v * 0.5f + 0.5f;
        }
        break;
    case Method::BounceIn:
        v = Bounce(v);
        break;
    case Method::BounceOut:
        v = 1.0f - Bounce(1.0f - v);
        break;
    }
    if (AnimationCurve)
        v = AnimationCurve->Evaluate(v);
    OnUpdate(v, isFinished);
}

// Continues from the current factor, and steps at once instead of waiting for the next frame.
void Tweener::Play(bool forward)
{
    const float amount = std::fabs(AmountPerDelta());
    _mAmountPerDelta = forward ? amount : -amount;
    SetEnabled(true);
    UpdateStep();
}

void Tweener::ResetToBeginning()
{
    _mStarted = false;
    // The beginning depends on the direction: a tween running backwards starts at 1. The delay
    // counts again, but a disabled tween is not enabled.
    _mFactor = AmountPerDelta() < 0.0f ? 1.0f : 0.0f;
    Sample(_mFactor, false);
}

void Tweener::Toggle()
{
    // At factor 0 there is nothing to run back to, so it goes forward; elsewhere the direction
    // flips.
    if (_mFactor > 0.0f)
        _mAmountPerDelta = -AmountPerDelta();
    else
        _mAmountPerDelta = std::fabs(AmountPerDelta());
    SetEnabled(true);
}

void Tweener::SetOnFinished(EventDelegate::Callback call)
{
    EventDelegate::Set(&OnFinished, std::move(call));
}

void Tweener::SetOnFinished(const EventDelegate& entry)
{
    EventDelegate::Set(&OnFinished, std::make_shared<EventDelegate>(entry));
}

void Tweener::AddOnFinished(EventDelegate::Callback call)
{
    EventDelegate::Add(&OnFinished, std::move(call));
}

void Tweener::AddOnFinished(const EventDelegate& entry)
{
    EventDelegate::Add(&OnFinished, entry);
}

void Tweener::RemoveOnFinished(const EventDelegate& entry)
{
    auto remove = [&entry](EventDelegateList& list)
    {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it != nullptr && (*it)->Equals(entry))
            {
                list.erase(it);
                return;
            }
    };
    remove(OnFinished);
    // During Finish the entries sit in _mTemp; without this, a callback removing itself would be
    // put back afterwards.
    if (_mTemp)
        remove(*_mTemp);
}

void Tweener::RemoveOnFinished(const EventDelegate::Callback& call)
{
    auto remove = [&call](EventDelegateList& list)
    {
        // Callbacks are matched by method name, and one match per list is removed.
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it != nullptr && (*it)->MethodName() == call.MethodName())
            {
                list.erase(it);
                return;
            }
    };
    remove(OnFinished);
    if (_mTemp)
        remove(*_mTemp);
}

void Tweener::SettleWhenInstant(float duration)
{
    if (duration > 0.0f)
        return;
    // Samples the end directly, without Finish, so no callbacks are raised.
    Sample(1.0f, true);
    SetEnabled(false);
}

void Tweener::Prepare(float duration)
{
    _mStarted = false;
    Duration = duration;
    _mFactor = 0.0f;
    // Must follow the new Duration. Taking the absolute value drops a backward direction left from
    // an earlier run.
    _mAmountPerDelta = std::fabs(AmountPerDelta());
    style = Style::Once;
    AnimationCurve = DefaultCurve();
    // The receiver and its method name are cleared, while OnFinished, Delay and method keep their
    // values.
    EventReceiver = nullptr;
    CallWhenFinished.clear();
    SetEnabled(true);
}

} // namespace FrameWork::Tween
