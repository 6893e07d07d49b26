#pragma once
// The state behind a tween handle. Tween and Sequence handles share it; the manager keeps the running ones.
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine
{

enum class LoopType : int32_t
{
    Restart = 0, // every loop plays from the start
    Yoyo = 1,    // every second loop plays backwards
};

enum class TweenUpdateType : int32_t
{
    Frame = 0,       // once per frame, with the frame's (scaled) time
    PhysicsStep = 1, // once per physics step, with the fixed step
};

class TweenCore
{
public:
    virtual ~TweenCore() = default;

    // Settings.
    float delay = 0.0f;
    float duration = 0.0f;
    int32_t loops = 1; // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    TweenUpdateType updateType = TweenUpdateType::Frame;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    std::function<void()> onPlay;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    // Safe mode: a tween whose target is gone is killed quietly instead of touching it.
    std::function<bool()> isTargetAlive;

    // State.
    bool active = true;    // false once killed; handles still read it
    bool playing = true;   // false while paused
    bool started = false;  // start values taken and on-play run
    bool complete = false; // every loop played
    bool inSequence = false;
    bool registered = false; // in the manager's running list
    float delayElapsed = 0.0f;
    // Time played after the delay, loops included; double so that endless tweens keep their precision.
    double position = 0.0;
    int64_t loopIndex = 0;  // loop the tween is in
    float loopTime = 0.0f;  // time within that loop
    bool backwards = false; // the current loop plays backwards (yoyo)

    double FullDuration() const; // infinity for endless tweens
    bool IsInfinite() const { return loops < 0; }

    // Advances by deltaTime (the delay first); what the manager calls for a free-standing tween.
    void Advance(float deltaTime);
    // Puts the tween at a time after its delay (loops included), running callbacks on the way.
    void Goto(double time);
    // Back to before its start, without callbacks (a restarting sequence rewinds its children so).
    virtual void Rewind();
    // Jumps to the end and runs on-complete when it has not run yet (never for endless tweens).
    void CompleteNow();
    void Kill(bool complete);

    // Calls a user callback; with safe mode an exception is logged and the tween killed.
    bool SafeCall(const std::function<void()>& callback);

protected:
    void ResetState();
    virtual void KillChildren() {}
    // Takes the start values (first reach of the tween).
    virtual void Startup() {}
    // Shows the tween at loopTime (0 to duration) of loop `loop`, played backwards when set.
    virtual void Render(int64_t loop, float loopTime, bool playBackwards) = 0;
};

using TweenCorePtr = std::shared_ptr<TweenCore>;

// A tween of one value between its start (read when the tween starts) and an end value.
template <typename T> class ValueTweenCore final : public TweenCore
{
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    using Mix = T (*)(const T& from, const T& to, float t);

    ValueTweenCore(Getter getter, Setter setter, T endValue, Mix mix)
        : getter(std::move(getter)), setter(std::move(setter)), endValue(endValue), mix(mix)
    {
    }

    Getter getter;
    Setter setter;
    T startValue{};
    T endValue;
    Mix mix;
    bool fromSet = false;

protected:
    void Startup() override
    {
        if (!fromSet && getter)
            startValue = getter();
    }
    void Render(int64_t, float loopTime, bool playBackwards) override
    {
        float t = duration > 0.0f ? loopTime / duration : 1.0f;
        if (playBackwards)
            t = 1.0f - t;
        if (setter)
            setter(mix(startValue, endValue, EaseValue(ease, t)));
    }
};

// A tween that changes nothing: delayed calls.
class EmptyTweenCore final : public TweenCore
{
protected:
    void Render(int64_t, float, bool) override {}
};

} // namespace Engine
