#pragma once
// The phone's sound service: effects by sound id through a pool of reusable players, and one music
// source that switches tracks at once, by a linear fade or by a cross-fade. One manager per process,
// made on first use and kept across scene loads; it registers itself as GameSoundPlayer's output.
// Volumes and on flags live in the preference store under "BGMVol", "SFXVol", "BGMMute" and
// "SFXMute" (the two "Mute" keys hold the on flag). Main thread only.
#include "framework/audio/GameSoundPlayer.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIEvent.h"

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace Wobbly
{

enum class MusicTransition : int32_t
{
    Swift = 0,
    LinearFade = 1,
    CrossFade = 2,
};

struct BackgroundMusic
{
    std::shared_ptr<const Engine::AudioClip> CurrentClip;
    // Set only while a transition runs.
    std::shared_ptr<const Engine::AudioClip> NextClip;
    ::Wobbly::MusicTransition MusicTransition = ::Wobbly::MusicTransition::Swift;
    float TransitionDuration = 0.0f;
};

// Where a player runs its waits: the manager.
class IRoutineControl
{
public:
    virtual ~IRoutineControl() = default;
    virtual Engine::RoutineHandle StartRoutine(Engine::Routine routine) = 0;
    virtual void StopRoutine(const Engine::RoutineHandle& handle) = 0;
};

// Thrown for the three misuses of a player and an unknown play mode.
class InvalidOperationException : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

using SoundCallback = std::function<void(SoundType)>;

class SoundManager : public Engine::Component, public IRoutineControl, public ISoundOutput
{
public:
    struct SoundEntity
    {
        SoundType soundType = SoundType::None;
        std::shared_ptr<const Engine::AudioClip> audioClip;
        float volumeLow = 1.0f;
        float volumeHigh = 1.0f;
        float pitchLow = 1.0f;
        float pitchHigh = 1.0f;
        float spatialBlend = 0.0f;
        std::string audioClipAddress; // where the clip was loaded from

        void Fields(Engine::FieldVisitor& f);
    };

    // The authored list of entities (content "audio/SoundPlaylist").
    struct Playlist
    {
        std::vector<SoundEntity> entities;

        void Fields(Engine::FieldVisitor& f) { f.Field("entities", entities); }
    };
    static constexpr const char* kPlaylistAddress = "audio/SoundPlaylist";

    enum class PlayMode : int32_t
    {
        Simple = 0,
        Positioned = 1,
        Tracking = 2,
    };

    class SoundPlayer
    {
    public:
        SoundPlayer(Engine::AudioSource* source, IRoutineControl* routines);

        Engine::UIEvent<SoundPlayer&> PlaybackComplete;

        bool IsPlaying() const { return _isWaiting; }
        SoundType CurrentSoundType() const { return _currentSound; }
        Engine::AudioSource* Source() const { return _audioSource.Get(); }
        Engine::Transform* AudioTransform() const { return _audioTransform.Get(); }

        // Starts a playback of the clip; the source's volume, pitch and mute are set by the caller.
        void Play(SoundType type, const SoundEntity& entity, PlayMode mode, Engine::Vector3 position,
                  Engine::Transform* target, SoundCallback callback);
        // Ends the playback now and puts the player's object at restorePosition.
        void StopImmediate(Engine::Vector3 restorePosition);
        // Puts a free player back and calls the playback's callback; throws while the player is busy.
        void CompletePlayback();

    private:
        Engine::Routine PlainWaiter();
        Engine::Routine PositionedWaiter(Engine::Vector3 position);
        Engine::Routine TrackingWaiter(Engine::Ref<Engine::Transform> target);

        Engine::Ref<Engine::AudioSource> _audioSource;
        Engine::Ref<Engine::Transform> _audioTransform;
        IRoutineControl* _routines = nullptr;
        SoundType _currentSound = SoundType::None;
        SoundCallback _currentCallback;
        Engine::RoutineHandle _currentRoutine;
        Engine::RoutineHandle _plainRoutine; // the plain waiter a tracking waiter started
        float _playTime = 0.0f;
        uint32_t _playback =
            0; // counts playbacks, so a tracking wait of an earlier one leaves a reused player alone
        bool _isWaiting = false;
    };

    static constexpr float RELEASE_MARGIN = 0.05f;
    static constexpr float RETRYRELEASE_WAIT = 0.1f;
    static constexpr const char* SOUNDPLAYER_GO_NAMEBASE = "SoundPlayer";
    static constexpr const char* BgMusicVolKey = "BGMVol";
    static constexpr const char* SoundFxVolKey = "SFXVol";
    static constexpr const char* BgMusicMuteKey = "BGMMute";
    static constexpr const char* SoundFxMuteKey = "SFXMute";

    // --- configuration (authored; read at initialisation) ---
    bool _musicOn = true;
    float _musicVolume = 1.0f;
    bool _useMusicVolOnStart = false;
    std::shared_ptr<Engine::AudioMixerGroup> _musicMixerGroup;
    std::string _volumeOfMusicMixer;
    bool _soundFxOn = true;
    float _soundFxVolume = 1.0f;
    bool _useSfxVolOnStart = false;
    std::shared_ptr<Engine::AudioMixerGroup> _soundFxMixerGroup;
    std::string _volumeOfSFXMixer;
    int _initialPoolSize = 10;
    bool _canGrowPool = true;
    std::vector<SoundEntity> _playlist;
    float minDistance = 1.0f;
    float maxDistance = 25.0f;

    SoundManager();
    ~SoundManager() override;

    // Null once the application exits; else the registered manager, one found in the scenes, or a new one.
    static SoundManager* Instance();
    static bool Alive();

    // --- effects: each returns the source that plays, or null ---
    Engine::AudioSource* Play(SoundType type, SoundCallback callback = {});
    Engine::AudioSource* Play(SoundType type, Engine::Transform* targetTransform,
                              SoundCallback callback = {});
    Engine::AudioSource* Play(SoundType type, Engine::Vector3 position, SoundCallback callback = {});
    Engine::AudioSource* Play(SoundType type, float volumeMultiplier, float pitchMultiplier,
                              SoundCallback callback = {});
    Engine::AudioSource* Play(SoundType type, float volumeMultiplier, float pitchMultiplier,
                              Engine::Vector3 position, SoundCallback callback = {});
    Engine::AudioSource* Play(SoundType type, float volumeMultiplier, float pitchMultiplier,
                              Engine::Transform* targetTransform, SoundCallback callback = {});
    // The general form; an unknown mode throws InvalidOperationException.
    Engine::AudioSource* PlaySound(SoundType type, PlayMode mode, float volumeMultiplier,
                                   float pitchMultiplier, Engine::Vector3 position, Engine::Transform* target,
                                   SoundCallback callback);

    // The busy players.
    void PauseAllSFX();
    void ResumeAllSFX();
    void StopAllSFX();

    // --- music ---
    void PlayBGM(std::shared_ptr<const Engine::AudioClip> clip, MusicTransition transition, float duration,
                 float volume, float pitch, float position);
    void PlayBGM(std::shared_ptr<const Engine::AudioClip> clip, MusicTransition transition, float duration,
                 float volume);
    void PlayBGM(std::shared_ptr<const Engine::AudioClip> clip, MusicTransition transition, float duration);
    void PlayBGM(std::shared_ptr<const Engine::AudioClip> clip, MusicTransition transition);
    void PlayBGM(std::shared_ptr<const Engine::AudioClip> clip);
    void PlayBGM(SoundType type, MusicTransition transition, float duration, float volume, float pitch,
                 float position);
    void StopBGM();
    void PauseBGM();
    void ResumeBGM();
    static std::shared_ptr<const Engine::AudioClip> CurrentMusicClip();
    static bool IsMusicPlaying();
    static const BackgroundMusic& Music();
    static Engine::AudioSource* MusicSource();
    static Engine::AudioSource* CrossfadeSource();

    // --- volumes and flags (the toggles take the on flag) ---
    float MusicVolume() const { return _musicVolume; }
    void SetMusicVolume(float volume) { SetBGMVolume(volume); }
    float SoundVolume() const { return _soundFxVolume; }
    void SetSoundVolume(float volume) { SetSFXVolume(volume); }
    bool IsMusicOn() const { return _musicOn; }
    void SetIsMusicOn(bool on) { ToggleBGMMute(on); }
    bool IsSoundOn() const { return _soundFxOn; }
    void SetIsSoundOn(bool on) { ToggleSFXMute(on); }
    bool IsMasterMute() const { return !_musicOn && !_soundFxOn; }
    void SetIsMasterMute(bool mute) { ToggleMute(!mute); }
    void ToggleMute(bool on);
    void SetBGMVolume(float volume);
    void SetSFXVolume(float volume);
    void ToggleBGMMute(bool on);
    void ToggleSFXMute(bool on);
    // The applied values.
    static float CurrentMusicVolume();
    static float CurrentSfxVolume();

    // Replaces the authored list and the sound map built from it.
    void UsePlaylist(std::vector<SoundEntity> playlist);

    // --- clip replacement ---
    void UpdateSoundEntity(SoundType type, std::shared_ptr<const Engine::AudioClip> clip, float spatialBlend);
    void UpdateSoundEntity(const SoundEntity& entity);

    // --- preferences ---
    void SaveAllPreferences();
    void SaveBGMPreferences();
    void SaveSFXPreferences();
    void ClearAllPreferences();

    // The players made so far (free and busy), in the order they were made.
    const std::vector<std::unique_ptr<SoundPlayer>>& Players() const { return _players; }
    int FreePlayerCount() const { return static_cast<int>(_soundPlayerPool.size()); }

    // IRoutineControl
    Engine::RoutineHandle StartRoutine(Engine::Routine routine) override;
    void StopRoutine(const Engine::RoutineHandle& handle) override;

    // ISoundOutput: GameSoundPlayer's calls.
    Engine::AudioSource* Play(SoundType sound, std::string_view name, const Engine::Vector3* position,
                              Engine::Transform* follow, std::function<void()> finished) override;

    void OnCreated() override;
    void OnBegin() override;
    void OnDestroyed() override;
    void OnApplicationQuit() override;

    // Clears `alive`: from then on Instance is null and the watch ends.
    static void OnApplicationExit();
    // Forgets the process-wide state, for a fresh runtime.
    static void Reset();

private:
    void Initialise();
    void BuildSoundMap();
    void GrowPool(int count);
    void MakePlayer();
    void ConfigureMusicSource(Engine::AudioSource& source);
    Engine::Routine Watch();
    void CrossFadeStep();
    void LinearFadeStep();

    std::unordered_map<SoundType, std::vector<SoundEntity>> _soundMap;
    std::vector<SoundPlayer*> _soundPlayerPool; // the free stack; top at the back
    std::vector<std::unique_ptr<SoundPlayer>> _players;
    bool _initialized = false;
    bool _registered = false;
    bool _stackMade = false;
    int _soundPlayerNameIndex = 0;
    Engine::RoutineHandle _watch;
};

} // namespace Wobbly
