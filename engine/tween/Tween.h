#pragma once
// A handle to a tween. Copies share the tween; a handle stays valid after the tween ends (handles are
// never recycled), and then reads as not active. An empty handle reads as not active and ignores calls.
#include "engine/tween/TweenCore.h"

#include <functional>

namespace Engine
{

class Tween
{
public:
    Tween() = default;
    explicit Tween(TweenCorePtr core) : core(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float delay);
    // loops -1 plays for ever.
    Tween& SetLoops(int32_t loops, LoopType loopType = LoopType::Restart);
    Tween& SetUpdate(TweenUpdateType updateType, bool ignoreTimeScale = false);
    Tween& SetAutoKill(bool autoKill);
    // Safe mode kills the tween quietly once this answers false (the target object is gone).
    Tween& SetTarget(std::function<bool()> isTargetAlive);
    // Runs once, when the tween starts playing after its delay.
    Tween& OnPlay(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    // Runs once, when every loop has played (or when killed with completion).
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // Ends the tween; with complete it first jumps to its end and runs on-complete if that has not run.
    void Kill(bool complete = false);
    // Jumps to the end (on-complete runs); auto-killed tweens are then killed.
    void Complete();
    void Pause();
    void Play();

    bool IsActive() const { return core && core->active; }
    bool IsPlaying() const { return IsActive() && core->playing && !core->complete; }
    bool IsComplete() const { return core && core->complete; }
    float Duration(bool includeLoops = true) const;
    // Fraction played: of all loops (endless tweens: of the current loop) or of the current loop.
    float ElapsedPercentage(bool includeLoops = true) const;
    // Fraction of the current loop in the direction it plays: a yoyo loop going back reads 1 to 0.
    float ElapsedDirectionalPercentage() const;
    int32_t CompletedLoops() const;

    const TweenCorePtr& Core() const { return core; }
    explicit operator bool() const { return static_cast<bool>(core); }

protected:
    TweenCorePtr core;
};

} // namespace Engine
