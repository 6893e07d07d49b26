#pragma once
// The simple tweens: run once from a start to a target over TweenTime seconds after Delay, shaped by
// an easing function, telling the member the eased progress every frame and raising OnTweenComplete
// at the end. Members: FloatToTween (with TweenValue) and TweenVector3.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "ui/toolkit/Easing.h"

#include <functional>

namespace FrameWork::Tween
{

class TweenBase : public Engine::Component
{
public:
    using TweenCompleteHandler = std::function<void()>;

    float CurrentTime = 0.0f;
    float Delay = 0.0f;
    ::FrameWork::Tween::Easing::EaseType EaseType = ::FrameWork::Tween::Easing::EaseType::Linear;
    ::FrameWork::Tween::Easing::EasingFunction Easing = nullptr;
    bool IgnoreTimescale = false;
    bool IsLocalTween = false;
    bool IsRunning = false;
    float _lastTime = 0.0f;
    TweenCompleteHandler OnTweenComplete;
    bool PlayOnStart = false;
    float TweenPercent = 0.0f;
    float TweenTime = 0.0f;

    bool IsFinished() const { return CurrentTime > TweenTime; }
    // Back to disabled without raising OnTweenComplete.
    void Stop();
    // Not supported: logs an error and changes nothing.
    void Reset();

    void OnBegin() override;
    void OnFrame() override;

protected:
    virtual void UpdateTween() = 0;
    virtual void StartTween() = 0;
    virtual void TweenFinished();

    // The start routine: waits Delay seconds of game time, picks the easing, starts the movement.
    Engine::Routine Init();
    void ResetTween();
    // Resets, enables and begins the start routine (the members' Play).
    void Restart();

private:
    Engine::RoutineHandle _init;
    // A Play came before the first frame, which must then not disable the component.
    bool _playRequested = false;
};

class FloatToTween : public TweenBase
{
public:
    float StartValue = 0.0f;
    float Target = 0.0f;

    void Play(float from, float to, float time, ::FrameWork::Tween::Easing::EaseType easeType, float newDelay,
              bool isLocalTween);

    // Takes the object's T, adding one when there is none, and plays it.
    template <class T>
    static T* Play(Engine::SceneObject* target, float from, float to, float time,
                   ::FrameWork::Tween::Easing::EaseType easeType, float delay, bool isLocalTween)
    {
        if (target == nullptr)
            return nullptr;
        T* tween = target->GetOrAddComponent<T>();
        if (tween != nullptr)
            tween->Play(from, to, time, easeType, delay, isLocalTween);
        return tween;
    }
};

class TweenValue : public FloatToTween
{
public:
    using ValueToHandler = std::function<void(float)>;
    ValueToHandler OnValueChanged;

protected:
    void StartTween() override {}
    // StartValue + (Target - StartValue) x clamp01(TweenPercent): overshooting easings stop at the ends.
    void UpdateTween() override;
};

class TweenVector3 : public TweenBase
{
public:
    Engine::Vector3 StartVector;
    Engine::Vector3 Target;

    // Restarts with the current settings.
    void Play();
    // Sets the target, time and delay (not the easing) and restarts.
    void Play(Engine::Vector3 newTarget, float time, float newDelay, bool isLocalTween);

    template <class T>
    static T* Play(Engine::SceneObject* target, Engine::Vector3 to, float time, float delay,
                   bool isLocalTween)
    {
        if (target == nullptr)
            return nullptr;
        T* tween = target->GetOrAddComponent<T>();
        if (tween != nullptr)
            tween->Play(to, time, delay, isLocalTween);
        return tween;
    }
};

} // namespace FrameWork::Tween
