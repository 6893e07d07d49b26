/*
 * Turns activation, clicks and toggles into calls to the sound players, and reaches Android's
 * audio service through the bridge. Delays are handed to the routine manager, and the listeners
 * registered in OnCreated are taken off again in OnDestroyed.
 */
#include "framework/audio/AudioComponents.h"

#include "framework/audio/AudioManager.h"
#include "framework/routine/RoutineManager.h"
#include "framework/sdk/AndroidBridge.h"

#include <algorithm>

namespace Wobbly
{

void ActivePlaySound::OnActivated()
{
    if (_delayTime > 0.0f)
    {
        if (FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance())
            runner->DelayCall(_delayTime,
                              [self = Engine::Ref<ActivePlaySound>(this)]
                              {
                                  // The component may be destroyed during the delay, so the
                                  // callback goes through a Ref instead of a bare this.
                                  if (self)
                                      self->PlayStep();
                              });
        return;
    }
    PlayStep();
}

void ActivePlaySound::PlayStep()
{
    if (_soundType == SoundType::None)
        return;
    if (_is3DAudio)
        GameSoundPlayer::Play(_soundType, GetTransform());
    else
        GameSoundPlayer::Play(_soundType);
}

void OnActivateAudioPlayer::OnActivated()
{
    // Captures the clip name alone, so the sound still plays if this component is gone by then.
    FrameWork::RoutineManager::Delay(_delay, [clip = _audioClip] { AudioManager::PlaySound2D(clip, 0.0f); });
}

void UIButtonClickAudio::OnCreated()
{
    _cachedButton = GetComponent<Engine::Button>();
    _cachedToggle = GetComponent<Engine::Toggle>();
    if (_cachedButton)
        _clickListener = _cachedButton->onClick.AddListener([this] { PlayClick(); });
    if (_cachedToggle)
        _toggleListener = _cachedToggle->onValueChanged.AddListener(
            [this](bool on)
            {
                if (on)
                    PlayClick();
            });
}

void UIButtonClickAudio::OnDestroyed()
{
    // The listeners capture this, so they must come off before the component goes, by the ids
    // OnCreated got.
    if (_cachedButton)
        _cachedButton->onClick.RemoveListener(_clickListener);
    if (_cachedToggle)
        _cachedToggle->onValueChanged.RemoveListener(_toggleListener);
    _cachedButton = nullptr;
    _cachedToggle = nullptr;
}

void UIButtonClickAudio::PlayClick()
{
    if (!_audioClip.empty())
        AudioManager::PlaySound2D(_audioClip, 0.0f);
}

void DeviceAudioManager::OnCreated()
{
    _instance = this;
    _sAudioManager = FrameWork::AndroidBridge::Get().GetSystemService("audio");
}

void DeviceAudioManager::OnDestroyed()
{
    // A later component may have taken the slot in OnCreated; its pointer is then left alone.
    if (_instance == this)
        _instance = nullptr;
}

int DeviceAudioManager::GetVolume()
{
    return FrameWork::AndroidBridge::Get().CallInt(_sAudioManager, CURRENT_VOLUME, {STREAM_SYSTEM});
}

int DeviceAudioManager::GetMaxVolume()
{
    return FrameWork::AndroidBridge::Get().CallInt(_sAudioManager, MAX_VOLUME, {STREAM_SYSTEM});
}

void DeviceAudioManager::SetVolume(int volume)
{
    // The request is capped at the stream's maximum: 20 with a maximum of 15 sends 15. The last
    // argument is Android's flags, here none.
    FrameWork::AndroidBridge::Get().CallInt(_sAudioManager, SET_VOLUME,
                                            {STREAM_SYSTEM, std::min(volume, GetMaxVolume()), 0});
}

} // namespace Wobbly
