#pragma once
// A sound source: plays a clip (and one-shots over it) on unscaled time, so sounds go on when game
// time is slowed or stopped. A source started in a frame counts time from the next frame. A clip that
// does not loop stops at its end; disabling the source stops it. Nothing is heard: the model keeps
// what plays, where and how loud, for tests and for an output that may play it.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class AudioSource;
class FieldVisitor;

// How a placed source grows quieter between its minimum and maximum distance.
enum class AudioRolloffMode : int32_t
{
    Logarithmic = 0,
    Linear = 1,
};

struct PlayingSound
{
    const AudioSource* source = nullptr;
    std::shared_ptr<const AudioClip> clip;
    // Source volume x one-shot scale x master volume; 0 while muted.
    float volume = 0.0f;
    float time = 0.0f; // seconds into the clip
    bool oneShot = false;
    Vector3 position;
};

class AudioSource final : public Component
{
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    bool ignoreListenerPause = false;
    // 0 plays flat, 1 fully placed in the world.
    float spatialBlend = 0.0f;
    // 0 is the most important, 256 the least; kept for an output that must drop sources.
    int priority = 128;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    float Volume() const { return volume_; }
    // Clamped to 0..1; a non-finite value is refused.
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    // Speed of play, clamped to 0..3; a non-finite value is refused.
    void SetPitch(float pitch);

    // From the start (or on from a pause).
    void Play();
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot.
    void Stop();
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);

    // The clip plays (not paused).
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }
    float PlaybackTime() const { return time_; }
    void SetPlaybackTime(float seconds);

    // What every enabled source of an active object plays, in the order the sources were enabled.
    static std::vector<PlayingSound> Playing();

    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

    void Fields(FieldVisitor& f);

private:
    struct OneShot
    {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.0f;
        float time = 0.0f;
        int32_t startFrame = 0;
    };
    float Effective(float scale) const;

    std::vector<OneShot> oneShots_;
    std::string clipAddress_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float time_ = 0.0f;
    int32_t startFrame_ = 0;
    bool playing_ = false;
    bool paused_ = false;
};

void RegisterAudioComponents();

} // namespace Engine
