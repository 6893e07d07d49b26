#pragma once
// The preference keys the system reads and writes, with their kinds noted.
namespace FrameWork::PreferenceKeys
{

inline constexpr const char* BGMVol = "BGMVol";                                 // float
inline constexpr const char* SFXVol = "SFXVol";                                 // float
inline constexpr const char* BGMMute = "BGMMute";                               // int, 1 while music is on
inline constexpr const char* SFXMute = "SFXMute";                               // int, 1 while effects are on
inline constexpr const char* EnableMusic = "settings.enable_music";             // int, default 1
inline constexpr const char* EnableSound = "settings.enable_sound";             // int, default 1
inline constexpr const char* MusicVolume = "settings.music_volume";             // float, default 1.0
inline constexpr const char* SoundVolume = "settings.sound_volume";             // float, default 1.0
inline constexpr const char* SoundMain = "SOUND_MAIN";                          // int percent, default 100
inline constexpr const char* SoundBgm = "SOUND_BGM";                            // int percent, default 100
inline constexpr const char* SoundSfx = "SOUND_SFX";                            // int percent, default 100
inline constexpr const char* SoundVoice = "SOUND_VOICE";                        // int percent, default 100
inline constexpr const char* SoundPhone = "SOUND_PHONE";                        // int percent, default 100
inline constexpr const char* SpeakerState = "SPEAKER_STATE";                    // int, default 0
inline constexpr const char* MicrophoneState = "MICROPHONE_STATE";              // int, default 1
inline constexpr const char* DeviceUniqueIdentifier = "DeviceUniqueIdentifier"; // string
inline constexpr const char* LanguageTypeSuffix = "_LanguageType"; // after the package id; int, default -1
inline constexpr const char* GameMusic = "GAME_MUSIC";             // float, default 0.5

} // namespace FrameWork::PreferenceKeys
