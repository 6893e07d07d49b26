#pragma once
// Plays a timeline on its scene object: time runs from 0 to the duration, and each signal passed is
// sent to the SignalReceiver components of the object bound to its track (the player's own object when
// the track is unbound).
#include "engine/animation/TimelineAsset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class SceneObject;

class TimelinePlayer : public Component
{
public:
    enum class WrapMode : int32_t
    {
        None = 0, // stops at the end
        Hold = 1, // stays at the end, still playing
        Loop = 2,
    };
    enum class PlayState : int32_t
    {
        Paused = 0, // stopped or paused
        Playing = 1,
    };

    void SetAsset(std::shared_ptr<const TimelineAsset> asset);
    const std::shared_ptr<const TimelineAsset>& Asset() const { return asset; }
    void SetBinding(std::string_view trackName, SceneObject* target);

    bool playOnAwake = false;
    WrapMode extrapolationMode = WrapMode::None;

    void Play();
    void Pause();
    // Back to time 0, not playing.
    void Stop();
    PlayState State() const { return playing ? PlayState::Playing : PlayState::Paused; }
    double Duration() const { return asset ? static_cast<double>(asset->duration) : 0.0; }
    double Time() const { return time; }
    // Jumps without sending the signals in between.
    void SetTime(double t);

    void Advance(float deltaTime);

    void OnBegin() override;
    void OnFrame() override;

private:
    void Send(const TimelineTrack& track, size_t trackIndex, const TimelineSignal& signal);
    void FireBetween(double from, double to, bool includeFrom);

    std::shared_ptr<const TimelineAsset> asset;
    std::vector<std::pair<std::string, Ref<SceneObject>>> bindings;
    double time = 0.0;
    bool playing = false;
    bool fresh = true; // the next advance includes signals at time 0
};

} // namespace Engine
