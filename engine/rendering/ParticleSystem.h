#pragma once
// A particle system as a state machine over time: playing (emitting), paused, or stopped; after a stop
// that keeps the particles they live out `startLifetime`. Nothing simulates particles. The time runs on
// game time (or unscaled time) from the frame after Play. Play, Pause, Stop and Clear reach the
// particle systems of the active descendants too unless told otherwise.
#include "engine/rendering/Renderer.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{

class FieldVisitor;

enum class ParticleSystemStopBehavior : int32_t
{
    StopEmittingAndClear = 0,
    StopEmitting = 1,
};

// The renderer of the particle system on the same object.
class ParticleSystemRenderer final : public Renderer
{
public:
    // Where particles may be, in the object's space.
    Bounds bounds{Vector3::Zero(), Vector3::One()};

protected:
    Bounds LocalBounds() const override { return bounds; }
};

class ParticleSystem final : public Component
{
public:
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    bool useUnscaledTime = false;

    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped && aliveFor_ <= 0.0f; }
    bool IsEmitting() const { return state_ == State::Playing; }
    // Emitting, paused, or stopped with particles still alive.
    bool IsAlive() const { return state_ != State::Stopped || aliveFor_ > 0.0f; }
    // Seconds into the current cycle.
    float PlaybackTime() const { return time_; }

    ParticleSystemRenderer* GetRenderer() const;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

    void Fields(FieldVisitor& f);

private:
    enum class State : int32_t
    {
        Stopped,
        Playing,
        Paused,
    };
    template <typename F> void ForEach(bool withChildren, F&& f);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);

    State state_ = State::Stopped;
    float time_ = 0.0f;
    float aliveFor_ = 0.0f;
    int32_t startFrame_ = -1;
};

} // namespace Engine
