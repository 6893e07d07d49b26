#include "engine/animation/ClipAnimation.h"

#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace Engine
{

void ClipAnimation::AddClip(std::shared_ptr<const AnimationClip> newClip, std::string_view name)
{
    if (!newClip)
        return;
    if (ClipAnimationState* s = GetState(name))
    {
        s->clip = std::move(newClip);
        return;
    }
    if (!clip)
        clip = newClip;
    ClipAnimationState s;
    s.name = std::string(name);
    s.clip = std::move(newClip);
    states.push_back(std::move(s));
}

void ClipAnimation::RemoveClip(std::string_view name)
{
    for (auto it = states.begin(); it != states.end(); ++it)
    {
        if (it->name == name)
        {
            states.erase(it);
            return;
        }
    }
}

ClipAnimationState* ClipAnimation::GetState(std::string_view name)
{
    for (ClipAnimationState& s : states)
    {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

bool ClipAnimation::Play(std::string_view name)
{
    ClipAnimationState* target = GetState(name);
    if (!target)
        return false;
    for (ClipAnimationState& s : states)
    {
        if (&s != target)
            s.enabled = false;
    }
    if (!target->enabled)
    {
        target->enabled = true;
        target->time = 0.0f;
    }
    return true;
}

bool ClipAnimation::Play()
{
    if (!clip)
        return false;
    for (const ClipAnimationState& s : states)
    {
        if (s.clip == clip)
            return Play(s.name);
    }
    return false;
}

void ClipAnimation::Stop()
{
    for (ClipAnimationState& s : states)
    {
        s.enabled = false;
        s.time = 0.0f;
    }
}

void ClipAnimation::Stop(std::string_view name)
{
    if (ClipAnimationState* s = GetState(name))
    {
        s->enabled = false;
        s->time = 0.0f;
    }
}

bool ClipAnimation::IsPlaying() const
{
    for (const ClipAnimationState& s : states)
    {
        if (s.enabled)
            return true;
    }
    return false;
}

bool ClipAnimation::IsPlaying(std::string_view name) const
{
    for (const ClipAnimationState& s : states)
    {
        if (s.name == name)
            return s.enabled;
    }
    return false;
}

void ClipAnimation::Sample()
{
    for (const ClipAnimationState& s : states)
    {
        if (s.enabled && s.clip)
            s.clip->SampleAnimation(GetTransform(), s.clip->ClipTime(s.time));
    }
}

void ClipAnimation::Advance(float deltaTime)
{
    for (size_t i = 0; i < states.size(); ++i)
    {
        if (!states[i].enabled || !states[i].clip)
            continue;
        std::shared_ptr<const AnimationClip> c = states[i].clip; // a handler may remove the state
        const float before = states[i].time;
        float after = before + deltaTime * states[i].speed;
        bool ended = !c->loop && after >= c->length;
        if (ended)
            after = c->length;
        states[i].time = after;
        c->SampleAnimation(GetTransform(), c->ClipTime(after));
        c->FireEventsBetween(GetSceneObject(), before, after);
        if (i < states.size() && states[i].clip == c && ended && states[i].time >= c->length)
        {
            states[i].enabled = false;
            states[i].time = 0.0f;
        }
    }
}

void ClipAnimation::OnBegin()
{
    if (playAutomatically && !IsPlaying())
        Play();
}

void ClipAnimation::OnFrame()
{
    Advance(Time::DeltaTime());
}

} // namespace Engine
