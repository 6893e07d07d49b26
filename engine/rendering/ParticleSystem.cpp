/*
 * Moves particle systems between playing, paused and stopped and keeps their clocks. The public
 * calls go through ForEach to one system or a whole subtree, while activation and deactivation
 * touch this system only. OnFrame advances the playback time while playing and, once stopped,
 * counts down how long the remaining particles live; a paused system runs neither clock.
 */
#include "engine/rendering/ParticleSystem.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

#include <cmath>

namespace Engine
{

template <typename F> void ParticleSystem::ForEach(bool withChildren, F&& f)
{
    if (!withChildren)
    {
        f(*this);
        return;
    }
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>())
        f(*p);
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() const
{
    return GetComponent<ParticleSystemRenderer>();
}

void ParticleSystem::PlaySelf()
{
    if (!IsActiveAndEnabled())
        return;
    // Resuming from a pause continues at the held time; otherwise, even when already playing, the
    // cycle starts over.
    if (state_ != State::Paused)
        time_ = 0.0f;
    state_ = State::Playing;
    startFrame_ = Engine::Time::FrameCount();
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior)
{
    // Read before the state changes, since IsAlive depends on it. A system with nothing alive gets
    // no remaining lifetime from being stopped.
    const bool wasAlive = IsAlive();
    state_ = State::Stopped;
    time_ = 0.0f;
    aliveFor_ = wasAlive && behavior == ParticleSystemStopBehavior::StopEmitting
                    ? Mathf::Max(startLifetime, 0.0f)
                    : 0.0f;
}

void ParticleSystem::Play(bool withChildren)
{
    ForEach(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Pause(bool withChildren)
{
    ForEach(withChildren,
            [](ParticleSystem& p)
            {
                if (p.IsAlive())
                    p.state_ = State::Paused;
            });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior)
{
    ForEach(withChildren, [behavior](ParticleSystem& p) { p.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren)
{
    // Only the countdown after a stop is cut short; a playing system goes on playing.
    ForEach(withChildren, [](ParticleSystem& p) { p.aliveFor_ = 0.0f; });
}

void ParticleSystem::OnActivated()
{
    if (playOnAwake)
        PlaySelf();
}

void ParticleSystem::OnDeactivated()
{
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::OnFrame()
{
    const float dt = useUnscaledTime ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
    // The frame in which Play was called is not counted, so its delta does not advance the new
    // cycle.
    if (state_ == State::Playing && Engine::Time::FrameCount() != startFrame_)
    {
        time_ += dt;
        if (time_ >= duration)
        {
            // Wrapping keeps the overshoot: with a duration of 5, a time of 5.2 becomes 0.2. A
            // duration of 0 stops even a looping system, as fmod by zero gives NaN.
            if (loop && duration > 0.0f)
                time_ = std::fmod(time_, duration);
            else
                StopSelf(ParticleSystemStopBehavior::StopEmitting);
        }
    }
    else if (state_ == State::Stopped && aliveFor_ > 0.0f)
        aliveFor_ = Mathf::Max(aliveFor_ - dt, 0.0f);
}

void ParticleSystem::Fields(FieldVisitor& f)
{
    f.Field("duration", duration);
    f.Field("loop", loop);
    f.Field("playOnAwake", playOnAwake);
    f.Field("startLifetime", startLifetime);
    f.Field("useUnscaledTime", useUnscaledTime);
}

} // namespace Engine
