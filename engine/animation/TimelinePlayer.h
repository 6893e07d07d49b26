#pragma once
// Plays a timeline on its scene object: time runs from 0 to the duration, and each signal passed is
// sent to the SignalReceiver components of the object bound to its track (the player's own object when
// the track is unbound). Each shot track of a registered type gets a mixer when playing starts, which
// is handed its clips' weights and local times every frame and is destroyed when the playback ends
// (its end, Stop, another asset, the object's deactivation or the player's destruction).
//
// A scene or template authors a player with its timeline inline or by address, and its bindings:
//
//     { "type": "TimelinePlayer", "fields": { "extrapolationMode": 0, "playOnAwake": false,
//       "timeline": { "duration": 2.4, "tracks": [...], "shotTracks": [...] },   (or "asset": "<address>")
//       "bindings": [ { "track": "Shot1", "target": { "ref": 12 } } ] } }
//
// A signal receiver may move the time (a loop back): the signals after it in that advance are not sent.
#include "engine/animation/TimelineAsset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class FieldVisitor;
class SceneObject;
class TimelinePlayer;

// A track's or a shot clip's bound object, by the track's or clip's binding name.
struct TimelineBinding
{
    std::string track;
    Ref<SceneObject> target;

    void Fields(FieldVisitor& f);
};

// One input of a shot track's mixer: a clip at the player's time.
struct TimelineShotInput
{
    // The clip's bound object; null when unbound.
    SceneObject* shot = nullptr;
    float weight = 0.0f;
    double localTime = 0.0;
    double duration = 0.0;
};

class TimelineShotMixer
{
public:
    virtual ~TimelineShotMixer() = default;
    // Playing starts.
    virtual void OnGraphStart() {}
    // Before each frame's ProcessFrame.
    virtual void PrepareFrame() {}
    // One input per clip, in the track's order.
    virtual void ProcessFrame(std::span<const TimelineShotInput> inputs, bool playing, float deltaTime) = 0;
    // The playback ended.
    virtual void OnPlayableDestroy() {}
};

class TimelinePlayer : public Component
{
public:
    using ShotMixerFactory = std::function<std::unique_ptr<TimelineShotMixer>(
        const TimelineShotTrack& track, TimelinePlayer& owner, int inputCount)>;
    static void RegisterShotTrackType(std::string type, ShotMixerFactory factory);
    static void UnregisterShotTrackType(std::string_view type);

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

    void OnCreated() override;
    void OnBegin() override;
    void OnFrame() override;
    // Leaving the hierarchy stops the playback, as Stop does.
    void OnDeactivated() override { Stop(); }
    void OnDestroyed() override { DestroyGraph(); }
    void Fields(FieldVisitor& f);

    // The mixers of the playing graph, in shot-track order (types without a factory are left out).
    size_t MixerCount() const { return shots.size(); }
    TimelineShotMixer* Mixer(size_t i) const { return i < shots.size() ? shots[i].mixer.get() : nullptr; }

private:
    struct ShotTrackState
    {
        std::unique_ptr<TimelineShotMixer> mixer;
        size_t track = 0;
        std::vector<TimelineShotInput> inputs;
    };
    void StartGraph();
    void DestroyGraph();
    void ProcessShots(float deltaTime);
    SceneObject* Bound(std::string_view name) const;

    // The authored timeline becomes the asset when none was given by code.
    void TakeAuthoredAsset();
    void Send(const TimelineTrack& track, const TimelineSignal& signal);
    // Sends the signals in (from, to] ([from, to] with includeFrom); false when a receiver moved the time.
    bool FireBetween(double from, double to, bool includeFrom);

    std::shared_ptr<const TimelineAsset> asset;
    std::vector<TimelineBinding> bindings;
    // As authored: an address, or the timeline itself.
    std::string authoredAddress;
    TimelineAsset authored;
    bool authoredTaken = false;
    double time = 0.0;
    // Counts the jumps of SetTime, so that an advance sees a receiver's jump.
    uint32_t jumps = 0;
    bool playing = false;
    bool fresh = true; // the next advance includes signals at time 0
    std::vector<ShotTrackState> shots;
    bool graphStarted = false;
};

// Registers "TimelinePlayer" for scene and template files.
void RegisterTimelineComponents();

} // namespace Engine
