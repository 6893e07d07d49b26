#include "engine/audio/AudioSource.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/audio/AudioListener.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
float gMasterVolume = 1.0f;
bool gListenerPaused = false;

std::vector<Ref<AudioSource>>& Sources()
{
    static std::vector<Ref<AudioSource>> sources;
    return sources;
}

// Advances a play position; false once a clip that does not loop has ended.
bool Advance(float& time, float length, float step, bool loop)
{
    time += step;
    if (time < length)
        return true;
    if (!loop || length <= 0.0f)
        return false;
    time = std::fmod(time, length);
    return true;
}
} // namespace

float AudioListener::Volume()
{
    return gMasterVolume;
}

void AudioListener::SetVolume(float volume)
{
    if (std::isfinite(volume))
        gMasterVolume = Mathf::Clamp01(volume);
}

bool AudioListener::Pause()
{
    return gListenerPaused;
}

void AudioListener::SetPause(bool paused)
{
    gListenerPaused = paused;
}

void AudioListener::Reset()
{
    gMasterVolume = 1.0f;
    gListenerPaused = false;
}

void AudioSource::SetVolume(float volume)
{
    if (std::isfinite(volume))
        volume_ = Mathf::Clamp01(volume);
}

void AudioSource::SetPitch(float pitch)
{
    if (std::isfinite(pitch))
        pitch_ = Mathf::Clamp(pitch, 0.0f, 3.0f);
}

void AudioSource::Play()
{
    if (!clip || !IsActiveAndEnabled())
        return;
    if (!(playing_ && paused_))
        time_ = 0.0f;
    playing_ = true;
    paused_ = false;
    startFrame_ = Engine::Time::FrameCount();
}

void AudioSource::Pause()
{
    if (playing_)
        paused_ = true;
}

void AudioSource::UnPause()
{
    paused_ = false;
}

void AudioSource::Stop()
{
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale)
{
    if (!oneShot || !IsActiveAndEnabled())
        return;
    oneShots_.push_back({std::move(oneShot),
                         std::isfinite(volumeScale) ? Mathf::Max(volumeScale, 0.0f) : 1.0f, 0.0f,
                         Engine::Time::FrameCount()});
}

void AudioSource::SetPlaybackTime(float seconds)
{
    if (std::isfinite(seconds))
        time_ = Mathf::Clamp(seconds, 0.0f, clip ? clip->Length() : 0.0f);
}

float AudioSource::Effective(float scale) const
{
    return mute ? 0.0f : volume_ * scale * gMasterVolume;
}

void AudioSource::OnActivated()
{
    auto& sources = Sources();
    if (std::find(sources.begin(), sources.end(), this) == sources.end())
        sources.emplace_back(this);
    if (playOnAwake)
        Play();
}

void AudioSource::OnDeactivated()
{
    Stop();
    std::erase_if(Sources(), [this](const Ref<AudioSource>& s) { return !s || s == this; });
}

void AudioSource::OnFrame()
{
    if (gListenerPaused && !ignoreListenerPause)
        return;
    const int32_t frame = Engine::Time::FrameCount();
    const float step = Engine::Time::UnscaledDeltaTime() * pitch_;
    if (playing_ && !paused_ && frame != startFrame_ && clip && !Advance(time_, clip->Length(), step, loop))
    {
        playing_ = false;
        time_ = 0.0f;
    }
    std::erase_if(oneShots_, [frame, step](OneShot& s)
                  { return s.startFrame != frame && !Advance(s.time, s.clip->Length(), step, false); });
}

std::vector<PlayingSound> AudioSource::Playing()
{
    std::vector<PlayingSound> result;
    std::erase_if(Sources(), [](const Ref<AudioSource>& s) { return !s; });
    for (const Ref<AudioSource>& ref : Sources())
    {
        const AudioSource* s = ref.Get();
        const Vector3 position = s->GetTransform()->Position();
        if (s->IsPlaying())
            result.push_back({s, s->clip, s->Effective(1.0f), s->time_, false, position});
        for (const OneShot& o : s->oneShots_)
            result.push_back({s, o.clip, s->Effective(o.volumeScale), o.time, true, position});
    }
    return result;
}

void AudioSource::Fields(FieldVisitor& f)
{
    AudioClipField(f, "clip", clip, clipAddress_);
    f.Field("loop", loop);
    f.Field("mute", mute);
    f.Field("playOnAwake", playOnAwake);
    f.Field("ignoreListenerPause", ignoreListenerPause);
    f.Field("spatialBlend", spatialBlend);
    f.Field("priority", priority);
    f.Field("minDistance", minDistance);
    f.Field("maxDistance", maxDistance);
    float volume = volume_;
    f.Field("volume", volume);
    SetVolume(volume);
    float pitch = pitch_;
    f.Field("pitch", pitch);
    SetPitch(pitch);
}

void RegisterAudioComponents()
{
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<AudioListener>("AudioListener");
}

} // namespace Engine
