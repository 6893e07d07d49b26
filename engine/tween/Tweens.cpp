#include "engine/tween/Tweens.h"

#include "engine/loop/Runtime.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Engine
{
namespace
{

struct TweenState
{
    bool initialised = false;
    bool safeMode = true;
    TweenLogBehaviour logBehaviour = TweenLogBehaviour::ErrorsOnly;
    std::vector<TweenCorePtr> running;
    std::vector<TweenCorePtr> added; // created while running tweens were updated
    int updating = 0;
    uint64_t driverGeneration = 0; // loop callbacks of older generations stand down
};

// After the default-order components of a pass.
constexpr int kDriverOrder = 1000;

TweenState& State()
{
    static TweenState state;
    return state;
}

float MixFloat(const float& a, const float& b, float t)
{
    return a + (b - a) * t;
}

Vector3 MixVector(const Vector3& a, const Vector3& b, float t)
{
    return Vector3::LerpUnclamped(a, b, t);
}

Color MixColor(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quaternion MixRotation(const Quaternion& a, const Quaternion& b, float t)
{
    return Quaternion::SlerpUnclamped(a, b, t);
}

bool Gone(const TweenCorePtr& core)
{
    return !core->active || core->inSequence;
}

} // namespace

void Tweens::Init(bool recycleAllByDefault, bool useSafeMode, TweenLogBehaviour logBehaviour)
{
    TweenState& s = State();
    s.initialised = true;
    s.safeMode = useSafeMode;
    s.logBehaviour = logBehaviour;
    if (recycleAllByDefault)
        Error("tween recycling is not supported; handles stay valid and are never reused");
    s.running.reserve(256);
    s.added.reserve(64);
    InstallDriver();
}

void Tweens::InstallDriver()
{
    const uint64_t generation = ++State().driverGeneration;
    Runtime& runtime = Runtime::Get();
    auto frameId = std::make_shared<int>(0);
    auto stepId = std::make_shared<int>(0);
    *frameId = runtime.AddFrameCallback(kDriverOrder,
                                        [generation, frameId]
                                        {
                                            if (State().driverGeneration != generation)
                                            {
                                                Runtime::Get().RemoveCallback(*frameId);
                                                return;
                                            }
                                            Update(TweenUpdateType::Frame, Time::DeltaTime(),
                                                   Time::UnscaledDeltaTime());
                                        });
    *stepId = runtime.AddPhysicsStepCallback(kDriverOrder,
                                             [generation, stepId]
                                             {
                                                 if (State().driverGeneration != generation)
                                                 {
                                                     Runtime::Get().RemoveCallback(*stepId);
                                                     return;
                                                 }
                                                 Update(TweenUpdateType::PhysicsStep, Time::DeltaTime(),
                                                        Time::DeltaTime());
                                             });
}

namespace
{

Tween TransformTween(Transform* target, Vector3 endValue, float duration, Vector3 (*get)(Transform&),
                     void (*set)(Transform&, Vector3))
{
    Ref<Transform> ref(target);
    return Tweens::To([ref, get] { return ref ? get(*ref) : Vector3(); },
                      [ref, set](Vector3 v)
                      {
                          if (ref)
                              set(*ref, v);
                      },
                      endValue, duration)
        .SetTarget([ref] { return static_cast<bool>(ref); });
}

Tween RotationTween(Transform* target, Vector3 endEuler, float duration, bool local)
{
    Ref<Transform> ref(target);
    return Tweens::To([ref, local]
                      { return ref ? (local ? ref->LocalRotation() : ref->Rotation()) : Quaternion(); },
                      [ref, local](Quaternion q)
                      {
                          if (!ref)
                              return;
                          if (local)
                              ref->SetLocalRotation(q);
                          else
                              ref->SetRotation(q);
                      },
                      Quaternion::Euler(endEuler), duration)
        .SetTarget([ref] { return static_cast<bool>(ref); });
}

} // namespace

Tween Tweens::Move(Transform* target, Vector3 endValue, float duration)
{
    return TransformTween(
        target, endValue, duration, [](Transform& t) { return t.Position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

Tween Tweens::LocalMove(Transform* target, Vector3 endValue, float duration)
{
    return TransformTween(
        target, endValue, duration, [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

Tween Tweens::MoveY(Transform* target, float endValue, float duration)
{
    Ref<Transform> ref(target);
    return To([ref] { return ref ? ref->Position().y : 0.0f; },
              [ref](float y)
              {
                  if (!ref)
                      return;
                  Vector3 p = ref->Position();
                  p.y = y;
                  ref->SetPosition(p);
              },
              endValue, duration)
        .SetTarget([ref] { return static_cast<bool>(ref); });
}

Tween Tweens::LocalMoveY(Transform* target, float endValue, float duration)
{
    Ref<Transform> ref(target);
    return To([ref] { return ref ? ref->LocalPosition().y : 0.0f; },
              [ref](float y)
              {
                  if (!ref)
                      return;
                  Vector3 p = ref->LocalPosition();
                  p.y = y;
                  ref->SetLocalPosition(p);
              },
              endValue, duration)
        .SetTarget([ref] { return static_cast<bool>(ref); });
}

Tween Tweens::Rotate(Transform* target, Vector3 endEuler, float duration)
{
    return RotationTween(target, endEuler, duration, false);
}

Tween Tweens::LocalRotate(Transform* target, Vector3 endEuler, float duration)
{
    return RotationTween(target, endEuler, duration, true);
}

Tween Tweens::Scale(Transform* target, Vector3 endValue, float duration)
{
    return TransformTween(
        target, endValue, duration, [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

bool Tweens::IsInitialised()
{
    return State().initialised;
}

bool Tweens::SafeMode()
{
    return State().safeMode;
}

TweenLogBehaviour Tweens::LogBehaviour()
{
    return State().logBehaviour;
}

Tween Tweens::Register(TweenCorePtr core, float duration)
{
    core->duration = duration > 0.0f ? duration : 0.0f;
    TweenState& s = State();
    core->registered = true;
    if (s.updating > 0)
        s.added.push_back(core);
    else
        s.running.push_back(core);
    return Tween(std::move(core));
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                 float duration)
{
    return Register(
        std::make_shared<ValueTweenCore<float>>(std::move(getter), std::move(setter), endValue, &MixFloat),
        duration);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                 float duration)
{
    return Register(
        std::make_shared<ValueTweenCore<Vector3>>(std::move(getter), std::move(setter), endValue, &MixVector),
        duration);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                 float duration)
{
    return Register(
        std::make_shared<ValueTweenCore<Color>>(std::move(getter), std::move(setter), endValue, &MixColor),
        duration);
}

Tween Tweens::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                 Quaternion endValue, float duration)
{
    return Register(std::make_shared<ValueTweenCore<Quaternion>>(std::move(getter), std::move(setter),
                                                                 endValue, &MixRotation),
                    duration);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale)
{
    auto core = std::make_shared<EmptyTweenCore>();
    core->delay = delay > 0.0f ? delay : 0.0f;
    core->onComplete = std::move(callback);
    core->ignoreTimeScale = ignoreTimeScale;
    return Register(std::move(core), 0.0f);
}

Sequence Tweens::NewSequence()
{
    return Sequence(Register(std::make_shared<SequenceCore>(), 0.0f).Core());
}

void Tweens::Update(TweenUpdateType updateType, float deltaTime, float unscaledDeltaTime)
{
    TweenState& s = State();
    ++s.updating;
    // Index loop: callbacks may create tweens (they go to `added`) or kill any tween.
    for (size_t i = 0; i < s.running.size(); ++i)
    {
        TweenCore* core = s.running[i].get();
        if (Gone(s.running[i]) || core->updateType != updateType)
            continue;
        float dt =
            core->ignoreTimeScale && updateType == TweenUpdateType::Frame ? unscaledDeltaTime : deltaTime;
        TweenCorePtr keep = s.running[i]; // a callback may reset the library
        keep->Advance(dt);
    }
    --s.updating;
    if (s.updating > 0)
        return;
    s.running.erase(std::remove_if(s.running.begin(), s.running.end(),
                                   [](const TweenCorePtr& core)
                                   {
                                       if (!Gone(core))
                                           return false;
                                       core->registered = false;
                                       return true;
                                   }),
                    s.running.end());
    for (TweenCorePtr& core : s.added)
        s.running.push_back(std::move(core));
    s.added.clear();
}

int32_t Tweens::KillAll(bool complete)
{
    TweenState& s = State();
    int32_t killed = 0;
    ++s.updating;
    for (size_t i = 0; i < s.running.size(); ++i)
    {
        TweenCorePtr keep = s.running[i];
        if (Gone(keep))
            continue;
        keep->Kill(complete);
        ++killed;
    }
    for (size_t i = 0; i < s.added.size(); ++i)
    {
        TweenCorePtr keep = s.added[i];
        if (Gone(keep))
            continue;
        keep->Kill(complete);
        ++killed;
    }
    --s.updating;
    return killed;
}

int32_t Tweens::ActiveCount()
{
    TweenState& s = State();
    int32_t n = 0;
    for (const TweenCorePtr& core : s.running)
        n += Gone(core) ? 0 : 1;
    for (const TweenCorePtr& core : s.added)
        n += Gone(core) ? 0 : 1;
    return n;
}

void Tweens::Reset()
{
    TweenState& s = State();
    for (const TweenCorePtr& core : s.running)
        core->active = false;
    for (const TweenCorePtr& core : s.added)
        core->active = false;
    s.running.clear();
    s.added.clear();
    s.initialised = false;
    ++s.driverGeneration;
    s.safeMode = true;
    s.logBehaviour = TweenLogBehaviour::ErrorsOnly;
}

void Tweens::Warn(std::string_view message)
{
    if (State().logBehaviour != TweenLogBehaviour::ErrorsOnly)
        Log::Warning(std::string("Tween: ") + std::string(message));
}

void Tweens::Error(std::string_view message)
{
    Log::Error(std::string("Tween: ") + std::string(message));
}

} // namespace Engine
