#include "engine/tween/Tweens.h"

#include "engine/services/Log.h"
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
};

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
