#include "framework/audio/SoundSettings.h"

#include "framework/audio/AudioManager.h"
#include "framework/audio/SoundManager.h"
#include "framework/sdk/BackendLinks.h"
#include "framework/storage/LocalStorage.h"
#include "framework/storage/PreferenceKeys.h"

#include <algorithm>

namespace Wobbly
{

using FrameWork::LocalStorage;
namespace Keys = FrameWork::PreferenceKeys;

namespace
{
// The script's values are percentages; anything else is held to the range.
int Percent(int value)
{
    return std::clamp(value, 0, 100);
}
} // namespace

void SoundSettings::SetMain(int value)
{
    _main = Percent(value);
    LocalStorage::SetInt(Keys::SoundMain, _main);
    ApplyMusic();
    ApplySfx();
}

void SoundSettings::SetMusic(int value)
{
    _bgm = Percent(value);
    LocalStorage::SetInt(Keys::SoundBgm, _bgm);
    ApplyMusic();
}

void SoundSettings::SetSFX(int value)
{
    _sfx = Percent(value);
    LocalStorage::SetInt(Keys::SoundSfx, _sfx);
    ApplySfx();
}

void SoundSettings::SetVoice(int value)
{
    _voice = Percent(value);
    LocalStorage::SetInt(Keys::SoundVoice, _voice);
    FrameWork::BackendLinks::Get().AdjustPlaybackSignalVolume(_voice);
}

void SoundSettings::SetMicrophone(int value)
{
    _phone = Percent(value);
    LocalStorage::SetInt(Keys::SoundPhone, _phone);
    FrameWork::BackendLinks::Get().AdjustRecordingSignalVolume(_phone);
}

void SoundSettings::ApplyMusic()
{
    const float volume = static_cast<float>(_main) * 0.01f * static_cast<float>(_bgm) * 0.01f;
    if (SoundManager* sound = SoundManager::Instance())
        sound->SetMusicVolume(volume);
    AudioManager::SetMusicVolume(volume);
}

void SoundSettings::ApplySfx()
{
    const float volume = static_cast<float>(_main) * 0.01f * static_cast<float>(_sfx) * 0.01f;
    if (SoundManager* sound = SoundManager::Instance())
        sound->SetSoundVolume(volume);
    AudioManager::SetSoundVolume(volume);
}

void SoundSettings::Load()
{
    _main = Percent(LocalStorage::GetInt(Keys::SoundMain, 100));
    _bgm = Percent(LocalStorage::GetInt(Keys::SoundBgm, 100));
    _sfx = Percent(LocalStorage::GetInt(Keys::SoundSfx, 100));
    _voice = Percent(LocalStorage::GetInt(Keys::SoundVoice, 100));
    _phone = Percent(LocalStorage::GetInt(Keys::SoundPhone, 100));
    ApplySfx();
    ApplyMusic();
    FrameWork::BackendLinks::Get().AdjustPlaybackSignalVolume(_voice);
    FrameWork::BackendLinks::Get().AdjustRecordingSignalVolume(_phone);
}

void SoundSettings::Flush()
{
    LocalStorage::Save();
}

} // namespace Wobbly
