#pragma once
// The clip player: named clip states, one played at a time by name (playing one stops the others),
// each with its own speed and time, sampled at once on request. Clip events, the clip-end event among
// them, go to the object's components (AnimationEventReceiver).
#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

struct ClipAnimationState
{
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    float time = 0.0f; // seconds into the clip (grows past the end on looping clips)
    bool enabled = false;

    float Length() const { return clip ? clip->length : 0.0f; }
    float NormalizedTime() const { return Length() > 0.0f ? time / Length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * Length(); }
};

class ClipAnimation : public Component
{
public:
    // Adds (or replaces) a state; the first added clip becomes the default clip.
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string_view name);
    void AddClip(std::shared_ptr<const AnimationClip> clip) { AddClip(clip, clip ? clip->name : ""); }
    void RemoveClip(std::string_view name);
    int32_t GetClipCount() const { return static_cast<int32_t>(states.size()); }
    // The state of that name, or null.
    ClipAnimationState* GetState(std::string_view name);
    std::vector<ClipAnimationState>& States() { return states; }

    // The clip Play() plays.
    std::shared_ptr<const AnimationClip> clip;
    bool playAutomatically = true;

    // Plays the state, stopping all others; a state that was not playing starts from time 0.
    bool Play(std::string_view name);
    bool Play();
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Poses the object from every playing state now.
    void Sample();

    // Advances the playing states: events, end of non-looping clips (they stop), poses.
    void Advance(float deltaTime);

    void OnBegin() override;
    void OnFrame() override;

private:
    std::vector<ClipAnimationState> states;
};

} // namespace Engine
