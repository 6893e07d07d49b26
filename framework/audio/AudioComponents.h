#pragma once
// Scene components that play a sound on their own, and the Android system-volume reader.
#include "framework/audio/GameSoundPlayer.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

#include <cstdint>
#include <string>

namespace Wobbly
{

// Plays a sound id when enabled, after `_delayTime` seconds of game time when that is positive.
class ActivePlaySound : public Engine::Component
{
public:
    bool _is3DAudio = true;    // follows this object; else plays flat
    bool _isDelayPlay = false; // not consulted
    float _delayTime = 0.0f;
    SoundType _soundType = SoundType::None;

    void OnActivated() override;

private:
    void PlayStep();
};

// Plays an interface sound by address when enabled, after `_delay` seconds of real time.
class OnActivateAudioPlayer : public Engine::Component
{
public:
    std::string _audioClip;
    float _delay = 0.0f;

    void OnActivated() override;
};

// Plays an interface sound when the button of its object is clicked or its toggle turns on.
class UIButtonClickAudio : public Engine::Component
{
public:
    std::string _audioClip;

    void OnCreated() override;
    void OnDestroyed() override;

private:
    void PlayClick();

    Engine::Ref<Engine::Button> _cachedButton;
    Engine::Ref<Engine::Toggle> _cachedToggle;
    int _clickListener = 0;
    int _toggleListener = 0;
};

// The Android system stream volume. Nothing in the battle system calls it.
class DeviceAudioManager : public Engine::Component
{
public:
    static constexpr const char* CURRENT_VOLUME = "getStreamVolume";
    static constexpr const char* MAX_VOLUME = "getStreamMaxVolume";
    static constexpr const char* SET_VOLUME = "setStreamVolume";
    static constexpr int STREAM_SYSTEM = 1;

    static DeviceAudioManager* Instance() { return _instance; }

    int GetVolume();
    int GetMaxVolume();
    void SetVolume(int volume);

    void OnCreated() override;
    void OnDestroyed() override;

private:
    static inline DeviceAudioManager* _instance = nullptr;
    int64_t _sAudioManager = 0;
};

} // namespace Wobbly
