#pragma once
// The curve tweener: a factor runs from 0 to 1 (or back) over Duration seconds after Delay, once,
// looping or ping-ponging, shaped by a method curve and an optional animation curve, and goes to the
// member (OnUpdate), which interpolates its From and To. Finishing runs the OnFinished callback entries
// and an optional finish message by name. Members: UITweenAlpha, UITweenAnchorPosition,
// UITweenSizeDeltaHeight, UITweenSizeDeltaWidth, UITweenSlider, TweenColor, TweenPath, TweenPosition,
// TweenRotation, TweenScale, TweenShake, TweenVolume. Main thread only.
#include "engine/animation/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/toolkit/EventDelegate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace Engine
{
class FieldVisitor;
}

namespace FrameWork::Tween
{

enum class Direction : int32_t
{
    Reverse = -1,
    Toggle = 0,
    Forward = 1,
};

class Tweener : public Engine::Component, public IDelegateTarget
{
public:
    enum class Method : int32_t
    {
        Linear = 0,
        EaseIn = 1,
        EaseOut = 2,
        EaseInOut = 3,
        BounceIn = 4,
        BounceOut = 5,
    };
    enum class Style : int32_t
    {
        Once = 0,
        Loop = 1,
        PingPong = 2,
    };

    Method method = Method::Linear;
    Style style = Style::Once;
    std::optional<::Engine::AnimationCurve> AnimationCurve = DefaultCurve();
    bool IgnoreTimeScale = true;
    float Delay = 0.0f;
    float Duration = 1.0f;
    bool SteeperCurves = false;
    int32_t TweenGroup = 0;
    EventDelegateList OnFinished;
    Engine::Ref<Engine::SceneObject> EventReceiver;
    std::string CallWhenFinished;

    // The fields a template file sets (the run state is never read from one).
    void Fields(Engine::FieldVisitor& f);

    // The tweener whose finish callbacks are running; null otherwise.
    static Tweener* Current();

    // The signed factor change per second, recomputed when Duration changed.
    float AmountPerDelta();
    float TweenFactor() const { return _mFactor; }
    void SetTweenFactor(float value) { _mFactor = std::clamp(value, 0.0f, 1.0f); }
    ::FrameWork::Tween::Direction Direction()
    {
        return AmountPerDelta() < 0.0f ? ::FrameWork::Tween::Direction::Reverse
                                       : ::FrameWork::Tween::Direction::Forward;
    }

    void Play(bool forward);
    void Play() { Play(true); }
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void ResetToBeginning();
    void Toggle();
    // Shapes the factor and hands it to OnUpdate.
    void Sample(float factor, bool isFinished);

    void SetOnFinished(EventDelegate::Callback call);
    void SetOnFinished(const EventDelegate& entry);
    void AddOnFinished(EventDelegate::Callback call);
    void AddOnFinished(const EventDelegate& entry);
    void RemoveOnFinished(const EventDelegate& entry);
    void RemoveOnFinished(const EventDelegate::Callback& call);

    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    // Finds the object's T of group 0 (or adds one) and prepares it to run once over `duration`.
    template <class T> static T* Begin(Engine::SceneObject* object, float duration);

    // The members' Begin: with a duration of 0 or less, samples the end at once and disables the
    // component (no callbacks run).
    void SettleWhenInstant(float duration);

    // Keys (0, 0, in 0, out 1) and (1, 1, in 1, out 0).
    static ::Engine::AnimationCurve DefaultCurve();

    void OnBegin() override { UpdateStep(); }
    void OnDeactivated() override { _mStarted = false; }
    void OnFrame() override { UpdateStep(); }

    CORVID_DELEGATE_CLASS(Tweener, DelegateNoBase, CORVID_DELEGATE_METHOD(PlayForward),
                          CORVID_DELEGATE_METHOD(PlayReverse), CORVID_DELEGATE_METHOD(ResetToBeginning),
                          CORVID_DELEGATE_METHOD(Toggle), CORVID_DELEGATE_PROPERTY(TweenFactor))

    // Run state (public for the members' entry points and tests).
    bool _mStarted = false;
    float _mStartTime = 0.0f;
    float _mDuration = 0.0f;
    float _mAmountPerDelta = 1000.0f;
    float _mFactor = 0.0f;

protected:
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    // One update step of the engine's frame.
    void UpdateStep();

private:
    void Prepare(float duration);
    void Finish();

    std::unique_ptr<EventDelegateList> _mTemp;
};

template <class T> T* Tweener::Begin(Engine::SceneObject* object, float duration)
{
    if (object == nullptr)
        return nullptr;
    T* comp = object->GetComponent<T>();
    if (comp != nullptr && comp->TweenGroup != 0)
    {
        comp = nullptr;
        for (T* t : object->GetComponents<T>())
            if (t->TweenGroup == 0)
            {
                comp = t;
                break;
            }
    }
    if (comp == nullptr)
    {
        comp = object->AddComponent<T>();
        if (comp == nullptr)
            return nullptr;
    }
    static_cast<Tweener*>(comp)->Prepare(duration);
    return comp;
}

} // namespace FrameWork::Tween
