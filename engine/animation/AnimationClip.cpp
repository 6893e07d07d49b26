#include "engine/animation/AnimationClip.h"

#include "engine/assets/AssetStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{

ClipProperty PropertyOf(std::string_view p)
{
    static constexpr std::string_view kNames[] = {
        "localPosition.x",    "localPosition.y",    "localPosition.z",
        "localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z",
        "localScale.x",       "localScale.y",       "localScale.z",
    };
    for (size_t i = 0; i < std::size(kNames); ++i)
    {
        if (kNames[i] == p)
            return static_cast<ClipProperty>(i);
    }
    return ClipProperty::None;
}

} // namespace

bool SendAnimationEvent(SceneObject* target, const AnimationEvent& animationEvent)
{
    if (!target)
        return false;
    bool taken = false;
    const int n = target->ComponentCount();
    for (int i = 0; i < n; ++i)
    {
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(target->GetComponentAt(i));
        if (receiver && receiver->OnAnimationEvent(animationEvent.functionName, animationEvent))
            taken = true;
    }
    return taken;
}

void AnimationClip::Fields(FieldVisitor& f)
{
    f.Field("name", name);
    f.Field("length", length);
    f.Field("loop", loop);
    f.Field("curves", curves);
    f.Field("events", events);
}

bool AnimationClip::Prepare(std::string_view file)
{
    for (ClipCurve& c : curves)
    {
        c.target = PropertyOf(c.property);
        if (c.target == ClipProperty::None)
        {
            Log::Error(std::string(file) + ": unknown clip property \"" + c.property + "\"");
            return false;
        }
    }
    if (!(length > 0.0f))
        length = 0.0f;
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return true;
}

void AnimationClip::AddEvent(AnimationEvent e)
{
    events.push_back(std::move(e));
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view address)
{
    return Load(AssetStore::Main(), address);
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const AssetStore& store, std::string_view address)
{
    LoadErrors errors{std::string(address)};
    std::optional<nlohmann::json> doc = store.LoadJson(address, errors);
    if (!doc || !doc->is_object())
    {
        if (errors.Empty())
            errors.Add("", "expected an object");
        errors.LogAll();
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    JsonFieldReader reader(*doc, "", errors);
    clip->Fields(reader);
    if (!errors.Empty())
    {
        errors.LogAll();
        return nullptr;
    }
    if (clip->name.empty())
        clip->name = std::string(address.substr(address.find_last_of('/') + 1));
    if (!clip->Prepare(address))
        return nullptr;
    return clip;
}

void AnimationClip::SampleAnimation(Transform* root, float time) const
{
    if (!root || curves.empty())
        return;
    time = std::clamp(time, 0.0f, length);
    for (const ClipCurve& c : curves)
    {
        Transform* t = c.path.empty() ? root : root->Find(c.path);
        if (!t)
            continue;
        float v = c.curve.Evaluate(time);
        int axis = static_cast<int>(c.target) % 3;
        switch (c.target)
        {
        case ClipProperty::LocalPositionX:
        case ClipProperty::LocalPositionY:
        case ClipProperty::LocalPositionZ:
        {
            Vector3 p = t->LocalPosition();
            p[axis] = v;
            t->SetLocalPosition(p);
            break;
        }
        case ClipProperty::LocalEulerX:
        case ClipProperty::LocalEulerY:
        case ClipProperty::LocalEulerZ:
        {
            Vector3 e = t->LocalEulerAngles();
            e[axis] = v;
            t->SetLocalEulerAngles(e);
            break;
        }
        case ClipProperty::LocalScaleX:
        case ClipProperty::LocalScaleY:
        case ClipProperty::LocalScaleZ:
        {
            Vector3 s = t->LocalScale();
            s[axis] = v;
            t->SetLocalScale(s);
            break;
        }
        case ClipProperty::None:
            break;
        }
    }
}

void AnimationClip::FireEvents(SceneObject* target, float lastTime, float time) const
{
    for (const AnimationEvent& e : events)
    {
        if (e.time > time)
            break;
        if (e.time > lastTime || (lastTime < 0.0f && e.time <= 0.0f))
            SendAnimationEvent(target, e);
    }
}

float AnimationClip::ClipTime(double stateTime) const
{
    if (length <= 0.0f)
        return 0.0f;
    if (loop)
        return static_cast<float>(std::fmod(std::max(stateTime, 0.0), static_cast<double>(length)));
    return static_cast<float>(std::clamp(stateTime, 0.0, static_cast<double>(length)));
}

void AnimationClip::FireEventsBetween(SceneObject* target, double lastStateTime, double stateTime) const
{
    if (events.empty() || stateTime <= lastStateTime)
        return;
    // A start at 0 includes events at 0.
    const float from = lastStateTime <= 0.0 ? -1.0f : 0.0f;
    if (!loop || length <= 0.0f)
    {
        float a = lastStateTime <= 0.0 ? -1.0f : ClipTime(lastStateTime);
        float b = ClipTime(stateTime);
        if (b > a)
            FireEvents(target, a, b);
        return;
    }
    const double len = static_cast<double>(length);
    double loopA = std::floor(std::max(lastStateTime, 0.0) / len);
    double loopB = std::floor(stateTime / len);
    float a = lastStateTime <= 0.0 ? from : static_cast<float>(lastStateTime - loopA * len);
    float b = static_cast<float>(stateTime - loopB * len);
    if (loopA == loopB)
    {
        FireEvents(target, a, b);
        return;
    }
    FireEvents(target, a, length);
    // Whole loops in between (a long frame over a short clip): at most a few passes.
    double passes = std::min(loopB - loopA - 1.0, 4.0);
    for (double k = 0; k < passes; k += 1.0)
        FireEvents(target, -1.0f, length);
    FireEvents(target, -1.0f, b);
}

} // namespace Engine
