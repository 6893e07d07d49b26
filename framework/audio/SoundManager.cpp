/*
 * Plays sound effects through a pool of reusable players and background music through one looping
 * source. An effect request picks a random entry from the sound map and takes a free player, whose
 * coroutine waits for the end and hands the player back. A music request either starts at once or
 * leaves a pending clip, which the end-of-frame watch then fades in step by step. The same watch
 * carries changed volumes, flags and mixer levels to the sources. Music state and current levels
 * live in one process-wide record, where the first manager to initialise registers itself; a later
 * one destroys its own object.
 */
#include "framework/audio/SoundManager.h"

#include "framework/audio/AudioManager.h"
#include "framework/storage/LocalStorage.h"
#include "framework/text/StringFormat.h"

#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

using FrameWork::LocalStorage;

namespace
{
// Kept outside the manager so the static accessors work without an instance and Reset can replace
// everything in one assignment. Flags start off and levels at 0, so configured values that differ
// from these are applied on the watch's first pass.
struct ProcessState
{
    SoundManager* instance = nullptr;
    bool alive = true;
    BackgroundMusic backgroundMusic;
    Engine::Ref<Engine::AudioSource> musicSource;
    Engine::Ref<Engine::AudioSource> crossfadeSource;
    float currentMusicVol = 0.0f;
    float currentSfxVol = 0.0f;
    bool musicOn = false;
    bool sfxOn = false;
    // Level a fade works against, copied from _musicVolume when the fade is requested and handed
    // to SetBGMVolume when it ends.
    float musicVolCap = 0.0f;
    // Seconds left of the fade-out. A linear fade counts it back up while the new clip fades in.
    float transitionTime = 0.0f;
    float savedPitch = 1.0f;
};

ProcessState& State()
{
    static ProcessState state;
    return state;
}

std::mutex& Key()
{
    static std::mutex key;
    return key;
}

// Volumes closer than this count as equal, so rounding on the way to decibels and back does not
// make the watch rewrite them every frame.
constexpr float kWatchEpsilon = 0.0001f;

// An empty string is blank too, because all_of holds for an empty range. The lambda takes unsigned
// char since isspace is undefined for negative values.
bool Blank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The mixer of a group with a usable parameter name, else null.
Engine::AudioMixer* MixerOf(const std::shared_ptr<Engine::AudioMixerGroup>& group,
                            const std::string& parameter)
{
    // An unset parameter name counts as no mixer, so callers need only the one null check before
    // reading or writing it.
    if (!group || !group->audioMixer || Blank(parameter))
        return nullptr;
    return group->audioMixer.get();
}

// A straight line rather than a logarithm: 0 gives -80, 0.5 gives -30 and 1 gives 20. FromDecibels
// is the inverse; change both together, or the watch will see a difference after each write.
float ToDecibels(float volume)
{
    return volume * 100.0f - 80.0f;
}

float FromDecibels(float decibels)
{
    return (decibels + 80.0f) / 100.0f;
}

// Puts the clip on the source, starts it and then moves to the given position, which lets a fade
// continue a track where another source had got to. Pitch is held within -3 to 3.
void StartClip(Engine::AudioSource* source, const std::shared_ptr<const Engine::AudioClip>& clip,
               float position, float pitch)
{
    if (!source)
        return;
    source->clip = clip;
    source->Play();
    source->SetPlaybackTime(position);
    source->SetPitch(Engine::Mathf::Clamp(pitch, -3.0f, 3.0f));
}

// Compares names, not pointers. A missing source or clip counts as an empty name, so two missing
// ones match. The linear fade uses this to tell whether it is still fading out the old clip or
// already fading in the new one.
bool SameName(const Engine::AudioSource* source, const std::shared_ptr<const Engine::AudioClip>& clip)
{
    const std::string& a = source && source->clip ? source->clip->name : std::string();
    const std::string& b = clip ? clip->name : std::string();
    return a == b;
}
} // namespace

// The clip travels together with its address; the other fields are plain values.
void SoundManager::SoundEntity::Fields(Engine::FieldVisitor& f)
{
    f.Field("soundType", soundType);
    Engine::AudioClipField(f, "audioClip", audioClip, audioClipAddress);
    f.Field("volumeLow", volumeLow);
    f.Field("volumeHigh", volumeHigh);
    f.Field("pitchLow", pitchLow);
    f.Field("pitchHigh", pitchHigh);
    f.Field("spatialBlend", spatialBlend);
}

// Before initialisation the list is only stored, as Initialise builds the map from it. Afterwards
// the map is rebuilt at once, which also discards clips put in by UpdateSoundEntity.
void SoundManager::UsePlaylist(std::vector<SoundEntity> playlist)
{
    _playlist = std::move(playlist);
    if (_initialized)
        BuildSoundMap();
}

// --- SoundPlayer ---

SoundManager::SoundPlayer::SoundPlayer(Engine::AudioSource* source, IRoutineControl* routines)
    : _audioSource(source), _audioTransform(source ? source->GetTransform() : nullptr), _routines(routines)
{
}

// Starts one playback on this player and leaves its release to the waiter chosen by mode.
// PlaySound has already set volume, pitch and mute on the source.
void SoundManager::SoundPlayer::Play(SoundType type, const SoundEntity& entity, PlayMode mode,
                                     Engine::Vector3 position, Engine::Transform* target,
                                     SoundCallback callback)
{
    // Numbers the playback. A waiter that wakes up late compares its own number with this one and
    // leaves the transform alone if the player has been taken again.
    ++_playback;
    _currentSound = type;
    _currentCallback = std::move(callback);
    if (Engine::AudioSource* source = Source())
    {
        source->clip = entity.audioClip;
        source->spatialBlend = entity.spatialBlend;
    }
    // Clip length in seconds, made non-negative. Without a clip it is 0, and the waiter sleeps for
    // the release margin only.
    _playTime = entity.audioClip ? std::fabs(entity.audioClip->Length()) : 0.0f;
    switch (mode)
    {
    case PlayMode::Tracking:
        _currentRoutine = _routines->StartRoutine(TrackingWaiter(Engine::Ref<Engine::Transform>(target)));
        break;
    case PlayMode::Positioned:
        _currentRoutine = _routines->StartRoutine(PositionedWaiter(position));
        break;
    case PlayMode::Simple:
        _currentRoutine = _routines->StartRoutine(PlainWaiter());
        break;
    default:
        throw InvalidOperationException(FrameWork::StringFormat::Format(
            "Cannot process unknown {0} '{1}'.", {"PlayMode", static_cast<int32_t>(mode)}));
    }
}

// Starts the source, sleeps for the clip's length plus a margin, then polls until the source is
// really silent. The polling covers lowered pitch: a 2 second clip at pitch 0.5 sounds for 4
// seconds, so about half of it is left after the first wait.
Engine::Routine SoundManager::SoundPlayer::PlainWaiter()
{
    _isWaiting = true;
    if (Engine::AudioSource* source = Source())
        source->Play();
    co_await Engine::WaitForSecondsRealtime(_playTime + RELEASE_MARGIN);
    // Source() is asked again on each pass, because the component may have gone while the routine
    // slept.
    while (Source() && Source()->IsPlaying())
        co_await Engine::WaitForSeconds(RETRYRELEASE_WAIT);
    // Must be cleared before CompletePlayback, which throws while a playback is still marked as
    // active.
    _isWaiting = false;
    CompletePlayback();
}

// Moves the player to the position for the length of the plain waiter, then puts it back where it
// was.
Engine::Routine SoundManager::SoundPlayer::PositionedWaiter(Engine::Vector3 position)
{
    Engine::Transform* transform = AudioTransform();
    const Engine::Vector3 remembered = transform ? transform->Position() : Engine::Vector3{};
    const uint32_t playback = _playback;
    if (transform)
        transform->SetPosition(position);
    co_await PlainWaiter();
    // By now CompletePlayback has returned the player to the pool and run the callback. If that
    // callback played another sound on the same player, the number has moved on and restoring
    // would drag the new sound away.
    if (Engine::Transform* t = AudioTransform(); t && playback == _playback)
        t->SetPosition(remembered);
}

// Runs the plain waiter as a second routine and copies the target's position every frame until
// that waiter clears _isWaiting. If the target disappears, the sound stays at its last place and
// plays to its end.
Engine::Routine SoundManager::SoundPlayer::TrackingWaiter(Engine::Ref<Engine::Transform> target)
{
    Engine::Transform* transform = AudioTransform();
    const Engine::Vector3 remembered = transform ? transform->Position() : Engine::Vector3{};
    if (transform && target)
        transform->SetPosition(target->Position());
    const uint32_t playback = _playback;
    _isWaiting = true; // busy from here, before the plain waiter's first step
    // The handle is kept apart from _currentRoutine because StopImmediate has to stop both
    // routines.
    _plainRoutine = _routines->StartRoutine(PlainWaiter());
    // The number check ends this loop when the player was released and taken again between two
    // frames, since _isWaiting would then be true for the new playback.
    while (_isWaiting && playback == _playback)
    {
        if (Engine::Transform* t = AudioTransform(); t && target)
            t->SetPosition(target->Position());
        co_await Engine::NextFrame();
    }
    if (Engine::Transform* t = AudioTransform(); t && playback == _playback)
        t->SetPosition(remembered);
}

// Ends a playback, whether it ran out or was stopped: clears the player's state, announces it free
// and then runs the caller's callback. The listener added in MakePlayer puts the player back in
// the pool.
void SoundManager::SoundPlayer::CompletePlayback()
{
    if (_isWaiting)
        throw InvalidOperationException(
            "Playback completion handling cannot execute. Active playback still registered.");
    // Taken before the player goes back, so a callback that plays again on it keeps its own playback.
    const SoundType sound = _currentSound;
    SoundCallback callback = std::move(_currentCallback);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    _currentCallback = nullptr;
    _currentRoutine = {};
    _plainRoutine = {};
    _currentSound = SoundType::None;
    PlaybackComplete.Invoke(*this);
    if (callback)
        callback(sound);
}

// Cuts a playback short. The callback still runs, through CompletePlayback, just as after a
// natural end. Throws when nothing is active, so callers check first.
void SoundManager::SoundPlayer::StopImmediate(Engine::Vector3 restorePosition)
{
    if (!_isWaiting)
        throw InvalidOperationException("Cannot stop, no active playback is registered.");
    if (Engine::AudioSource* source = Source())
        source->Stop();
    if (Engine::Transform* t = AudioTransform())
        t->SetPosition(restorePosition);
    // The routines are stopped before completion; a waiter left running would complete the same
    // playback a second time or move the transform again.
    _routines->StopRoutine(_currentRoutine);
    if (_plainRoutine)
        _routines->StopRoutine(_plainRoutine);
    _isWaiting = false;
    CompletePlayback();
}

// --- SoundManager ---

SoundManager::SoundManager() = default;

// Clears the shared pointers only if they refer to this object, so destroying a duplicate does not
// unregister the real manager.
SoundManager::~SoundManager()
{
    if (State().instance == this)
        State().instance = nullptr;
    if (GameSoundPlayer::Output() == this)
        GameSoundPlayer::SetOutput(nullptr);
}

// Gives the registered manager, else one found in the scene, else a newly made one. After
// application exit it gives null, which keeps late callers from creating a manager during
// shutdown.
SoundManager* SoundManager::Instance()
{
    ProcessState& s = State();
    if (!s.alive)
        return nullptr;
    if (s.instance)
        return s.instance;
    if (SoundManager* found = Engine::Object::FindObjectOfType<SoundManager>())
        return found;
    std::lock_guard<std::mutex> lock(Key());
    Engine::SceneObject* object = Engine::SceneObject::Create("SoundManager");
    SoundManager* made = object->AddComponent<SoundManager>();
    // If adding the component already ran OnCreated, the registered instance is returned;
    // otherwise the new component itself.
    return s.instance ? s.instance : made;
}

bool SoundManager::Alive()
{
    return State().alive;
}

// Once this is set, Instance returns null and the watch ends at its next wake-up. Reset is what
// sets alive back to true.
void SoundManager::OnApplicationExit()
{
    State().alive = false;
}

void SoundManager::OnApplicationQuit()
{
    OnApplicationExit();
}

// Forgets the shared state without destroying any object. The output is withdrawn first, while the
// old instance pointer is still there to compare with.
void SoundManager::Reset()
{
    ProcessState& s = State();
    if (s.instance && GameSoundPlayer::Output() == s.instance)
        GameSoundPlayer::SetOutput(nullptr);
    s = ProcessState{};
}

void SoundManager::OnCreated()
{
    Initialise();
}

// Registers the first manager, loads its saved settings, prepares the music source and builds the
// map and pool. It runs from OnCreated, or from PlaySound if an effect is requested earlier.
void SoundManager::Initialise()
{
    ProcessState& s = State();
    if (!s.instance)
    {
        s.instance = this;
        _registered = true;
        GetSceneObject()->SetName("SoundManager");
        // Despite the key's name, 1 is stored for music on and 0 for muted. The effects key works
        // the same way.
        if (LocalStorage::Contains(BgMusicMuteKey))
            _musicOn = LocalStorage::GetInt(BgMusicMuteKey, 1) != 0;
        // With _useMusicVolOnStart set, the configured volume is kept and the saved one is not
        // loaded into _musicVolume.
        if (!_useMusicVolOnStart && LocalStorage::Contains(BgMusicVolKey))
            _musicVolume = LocalStorage::GetFloat(BgMusicVolKey, _musicVolume);
        if (LocalStorage::Contains(SoundFxMuteKey))
            _soundFxOn = LocalStorage::GetInt(SoundFxMuteKey, 1) != 0;
        if (!_useSfxVolOnStart && LocalStorage::Contains(SoundFxVolKey))
            _soundFxVolume = LocalStorage::GetFloat(SoundFxVolKey, _soundFxVolume);
        if (!s.musicSource)
        {
            // An audio source already present on the object is reused for music before a new one
            // is added.
            Engine::AudioSource* source = GetSceneObject()->GetComponent<Engine::AudioSource>();
            s.musicSource = source ? source : GetSceneObject()->AddComponent<Engine::AudioSource>();
        }
        ConfigureMusicSource(*s.musicSource);
        Engine::Object::KeepAcrossLoads(GetSceneObject());
        GameSoundPlayer::SetOutput(this);
    }
    else if (s.instance != this)
    {
        // Another manager is registered. This one returns before building a map or pool, and
        // _registered stays false, so it neither starts the watch nor saves settings.
        Engine::Object::Destroy(GetSceneObject());
        return;
    }
    // The map and the first players are made once. The flag also tells UsePlaylist that it must
    // rebuild the map itself.
    if (!_initialized)
    {
        BuildSoundMap();
        GrowPool(_initialPoolSize);
        _initialized = true;
    }
}

// Starts the watch on the registered manager only, and not again while it is already running.
void SoundManager::OnBegin()
{
    if (_registered && State().musicSource && !_watch.IsRunning())
        _watch = Engine::Component::StartRoutine(Watch());
}

void SoundManager::OnDestroyed()
{
    StopAllRoutines();
    // A duplicate must not save here: its own default volumes and flags would overwrite the stored
    // ones.
    if (_registered)
        SaveAllPreferences();
}

// Makes a source flat, looping and started only by code. It serves the main music source and the
// temporary second one of a crossfade, whose volume PlayBGM sets again straight afterwards.
void SoundManager::ConfigureMusicSource(Engine::AudioSource& source)
{
    source.outputAudioMixerGroup = _musicMixerGroup;
    source.playOnAwake = false;
    source.spatialBlend = 0.0f;
    source.rolloffMode = Engine::AudioRolloffMode::Linear;
    source.loop = true;
    source.SetVolume(LocalStorage::Contains(BgMusicVolKey)
                         ? LocalStorage::GetFloat(BgMusicVolKey, _musicVolume)
                         : _musicVolume);
    source.mute = !_musicOn;
}

// Groups playable entries by sound type; several entries of one type become variants to choose
// from at random. With three entries for Jump, one of them lacking a clip, two variants remain.
void SoundManager::BuildSoundMap()
{
    _soundMap.clear();
    for (const SoundEntity& entity : _playlist)
        if (entity.soundType != SoundType::None && entity.audioClip)
            _soundMap[entity.soundType].push_back(entity);
}

void SoundManager::GrowPool(int count)
{
    if (!_stackMade)
    {
        // Reserves room once, on the first call: an initial size of 5 gives room for 10 players if
        // the pool may grow, else for 5. This is storage only; the loop below makes the players. A
        // negative size is treated as 0.
        const int room = std::max(count, _initialPoolSize) * (_canGrowPool ? 2 : 1);
        _soundPlayerPool.reserve(static_cast<size_t>(std::max(room, 0)));
        _stackMade = true;
    }
    for (int i = 0; i < count; ++i)
        MakePlayer();
}

// Makes a child object with its own audio source and wraps it in a free player. _players owns each
// player, while _soundPlayerPool holds plain pointers to those not in use.
void SoundManager::MakePlayer()
{
    ++_soundPlayerNameIndex;
    Engine::SceneObject* child =
        Engine::SceneObject::Create(SOUNDPLAYER_GO_NAMEBASE + std::to_string(_soundPlayerNameIndex));
    child->GetTransform()->SetParent(GetTransform(), false);
    auto* source = child->AddComponent<Engine::AudioSource>();
    source->playOnAwake = false;
    // The distances are copied when the player is made, so later changes to these members do not
    // reach players that already exist.
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    source->rolloffMode = Engine::AudioRolloffMode::Linear;
    auto player = std::make_unique<SoundPlayer>(source, this);
    // This is how a player gets back into the pool. It runs inside CompletePlayback, before the
    // caller's callback, so that callback can already take the same player.
    player->PlaybackComplete.AddListener([this](SoundPlayer& p) { _soundPlayerPool.push_back(&p); });
    _soundPlayerPool.push_back(player.get());
    _players.push_back(std::move(player));
}

// Gives the players the component's own routines through the IRoutineControl interface, so
// StopAllRoutines on the manager ends their waiters too.
Engine::RoutineHandle SoundManager::StartRoutine(Engine::Routine routine)
{
    return Engine::Component::StartRoutine(std::move(routine));
}

void SoundManager::StopRoutine(const Engine::RoutineHandle& handle)
{
    Engine::Component::StopRoutine(handle);
}

// --- effects ---

Engine::AudioSource* SoundManager::Play(SoundType type, SoundCallback callback)
{
    return PlaySound(type, PlayMode::Simple, 1.0f, 1.0f, {}, nullptr, std::move(callback));
}

Engine::AudioSource* SoundManager::Play(SoundType type, Engine::Transform* targetTransform,
                                        SoundCallback callback)
{
    return PlaySound(type, PlayMode::Tracking, 1.0f, 1.0f, {}, targetTransform, std::move(callback));
}

Engine::AudioSource* SoundManager::Play(SoundType type, Engine::Vector3 position, SoundCallback callback)
{
    return PlaySound(type, PlayMode::Positioned, 1.0f, 1.0f, position, nullptr, std::move(callback));
}

Engine::AudioSource* SoundManager::Play(SoundType type, float volumeMultiplier, float pitchMultiplier,
                                        SoundCallback callback)
{
    return PlaySound(type, PlayMode::Simple, volumeMultiplier, pitchMultiplier, {}, nullptr,
                     std::move(callback));
}

Engine::AudioSource* SoundManager::Play(SoundType type, float volumeMultiplier, float pitchMultiplier,
                                        Engine::Vector3 position, SoundCallback callback)
{
    return PlaySound(type, PlayMode::Positioned, volumeMultiplier, pitchMultiplier, position, nullptr,
                     std::move(callback));
}

Engine::AudioSource* SoundManager::Play(SoundType type, float volumeMultiplier, float pitchMultiplier,
                                        Engine::Transform* targetTransform, SoundCallback callback)
{
    return PlaySound(type, PlayMode::Tracking, volumeMultiplier, pitchMultiplier, {}, targetTransform,
                     std::move(callback));
}

// Common path of all effect overloads. Returns null, without calling the callback, for None, for a
// type with no entries, or when every player is busy and the pool may not grow.
Engine::AudioSource* SoundManager::PlaySound(SoundType type, PlayMode mode, float volumeMultiplier,
                                             float pitchMultiplier, Engine::Vector3 position,
                                             Engine::Transform* target, SoundCallback callback)
{
    if (!_initialized)
        Initialise();
    if (type == SoundType::None)
        return nullptr;
    auto it = _soundMap.find(type);
    if (it == _soundMap.end() || it->second.empty())
        return nullptr;
    if (_soundPlayerPool.empty())
    {
        if (!_canGrowPool)
            return nullptr;
        GrowPool(1);
    }
    // Taken from the back, so the player released last is used first. From here until completion
    // it is absent from the free pool.
    SoundPlayer* player = _soundPlayerPool.back();
    _soundPlayerPool.pop_back();
    const std::vector<SoundEntity>& entries = it->second;
    // Relies on the integer Range leaving out its upper bound; with 3 entries the index must be 0,
    // 1 or 2.
    const SoundEntity& entity =
        entries[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(entries.size())))];
    if (Engine::AudioSource* source = player->Source())
    {
        // Effects level times multiplier times a random value from the entry's range: 0.5 * 1 *
        // (0.8 to 1.0) gives 0.4 to 0.5. A multiplier that is NaN or infinite counts as 1.
        const float volume = State().currentSfxVol *
                             (std::isfinite(volumeMultiplier) ? volumeMultiplier : 1.0f) *
                             Engine::Random::Range(entity.volumeLow, entity.volumeHigh);
        const float pitch = (std::isfinite(pitchMultiplier) ? pitchMultiplier : 1.0f) *
                            Engine::Random::Range(entity.pitchLow, entity.pitchHigh);
        source->SetVolume(volume);
        source->SetPitch(Engine::Mathf::Clamp(pitch, -3.0f, 3.0f));
        // Set on every playback, because SetSFXVolume and ToggleSFXMute visit free players only
        // and a busy one may have missed a change.
        source->mute = !_soundFxOn;
    }
    try
    {
        player->Play(type, entity, mode, position, target, std::move(callback));
    }
    catch (...)
    {
        _soundPlayerPool.push_back(player); // an unknown mode leaves the player free
        throw;
    }
    return player->Source();
}

// Entry point for GameSoundPlayer. It turns the optional pointers into one of the overloads above;
// follow takes precedence over position when both are given.
Engine::AudioSource* SoundManager::Play(SoundType sound, std::string_view name,
                                        const Engine::Vector3* position, Engine::Transform* follow,
                                        std::function<void()> finished)
{
    if (sound == SoundType::None)
    {
        // A sound named by text is an interface sound by address.
        if (!name.empty())
            AudioManager::PlaySound3D(name, position ? *position : Engine::Vector3{}, 0);
        // A named sound goes to AudioManager, so there is no source to return, and finished is not
        // called on this path.
        return nullptr;
    }
    SoundCallback callback;
    // Wrapped only when set. Wrapping an empty function would give a callback that looks valid and
    // throws when called.
    if (finished)
        callback = [f = std::move(finished)](SoundType) { f(); };
    if (follow)
        return Play(sound, follow, std::move(callback));
    if (position)
        return Play(sound, *position, std::move(callback));
    return Play(sound, std::move(callback));
}

// Goes through all players, not the free pool, since the ones to pause are exactly those in use.
void SoundManager::PauseAllSFX()
{
    for (const auto& p : _players)
        if (p->IsPlaying() && p->Source())
            p->Source()->Pause();
}

void SoundManager::ResumeAllSFX()
{
    for (const auto& p : _players)
        if (p->IsPlaying() && p->Source())
            p->Source()->UnPause();
}

void SoundManager::StopAllSFX()
{
    // StopImmediate throws on an idle player, hence the check. Passing the current position leaves
    // each player where its sound was, and each stopped sound's callback runs.
    for (const auto& p : _players)
        if (p->IsPlaying())
            p->StopImmediate(p->AudioTransform() ? p->AudioTransform()->Position() : Engine::Vector3{});
}

// --- music ---

void SoundManager::PlayBGM(std::shared_ptr<const Engine::AudioClip> clip, MusicTransition transition,
                           float duration, float volume, float pitch, float position)
{
    // A null clip or the one already current is ignored, so asking again for the same track does
    // not restart it.
    ProcessState& s = State();
    if (!clip || clip == s.backgroundMusic.CurrentClip)
        return;
    // Starts at once for Swift, for a duration of zero or less, and when there is no current track
    // to fade from. This also cancels a running fade by clearing the pending clip and destroying
    // the second source.
    if (transition == MusicTransition::Swift || duration <= 0.0f || !s.backgroundMusic.CurrentClip)
    {
        StartClip(s.musicSource.Get(), clip, position, pitch);
        s.backgroundMusic.NextClip = nullptr;
        s.backgroundMusic.CurrentClip = clip;
        if (s.crossfadeSource)
            Engine::Object::Destroy(s.crossfadeSource.Get());
        s.crossfadeSource = nullptr;
        SetBGMVolume(volume);
        return;
    }
    // One fade at a time: while a clip is pending, further fade requests are ignored.
    if (s.backgroundMusic.NextClip)
        return;
    s.backgroundMusic.MusicTransition = transition;
    s.backgroundMusic.TransitionDuration = duration;
    s.transitionTime = duration;
    s.musicVolCap = _musicVolume;
    // Setting the pending clip is what hands the work to the watch. CurrentClip keeps naming the
    // old track until the fade has finished.
    s.backgroundMusic.NextClip = clip;
    if (transition == MusicTransition::CrossFade && !s.crossfadeSource)
    {
        Engine::AudioSource* second = GetSceneObject()->AddComponent<Engine::AudioSource>();
        ConfigureMusicSource(*second);
        // Starts with what the old track leaves free below the cap. With cap and current volume
        // both 0.8 that is 0, so the new track begins silent.
        second->SetVolume(Engine::Mathf::Clamp01(s.musicVolCap - s.currentMusicVol));
        second->priority = 0;
        s.crossfadeSource = second;
        StartClip(second, clip, 0.0f, pitch);
    }
}

void SoundManager::PlayBGM(std::shared_ptr<const Engine::AudioClip> clip, MusicTransition transition,
                           float duration, float volume)
{
    PlayBGM(std::move(clip), transition, duration, volume, 1.0f, 0.0f);
}

void SoundManager::PlayBGM(std::shared_ptr<const Engine::AudioClip> clip, MusicTransition transition,
                           float duration)
{
    PlayBGM(std::move(clip), transition, duration, _musicVolume, 1.0f, 0.0f);
}

void SoundManager::PlayBGM(std::shared_ptr<const Engine::AudioClip> clip, MusicTransition transition)
{
    PlayBGM(std::move(clip), transition, 1.0f, _musicVolume, 1.0f, 0.0f);
}

void SoundManager::PlayBGM(std::shared_ptr<const Engine::AudioClip> clip)
{
    PlayBGM(std::move(clip), MusicTransition::Swift, 1.0f, _musicVolume, 1.0f, 0.0f);
}

// Picks one of the type's variants at random and plays it as music. Only the clip is used; volume
// and pitch come from the arguments, not from the entry.
void SoundManager::PlayBGM(SoundType type, MusicTransition transition, float duration, float volume,
                           float pitch, float position)
{
    auto it = _soundMap.find(type);
    if (it == _soundMap.end() || it->second.empty())
        return;
    const SoundEntity& entity =
        it->second[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(it->second.size())))];
    // The map can hold an entry without a clip, because UpdateSoundEntity stores whatever clip it
    // is given.
    if (entity.audioClip)
        PlayBGM(entity.audioClip, transition, duration, volume, pitch, position);
}

// Stops the source but leaves CurrentClip as it is.
void SoundManager::StopBGM()
{
    if (Engine::AudioSource* m = State().musicSource.Get(); m && m->IsPlaying())
        m->Stop();
}

void SoundManager::PauseBGM()
{
    if (Engine::AudioSource* m = State().musicSource.Get(); m && m->IsPlaying())
        m->Pause();
}

void SoundManager::ResumeBGM()
{
    if (Engine::AudioSource* m = State().musicSource.Get(); m && !m->IsPlaying())
        m->UnPause();
}

std::shared_ptr<const Engine::AudioClip> SoundManager::CurrentMusicClip()
{
    return State().backgroundMusic.CurrentClip;
}

bool SoundManager::IsMusicPlaying()
{
    const Engine::AudioSource* m = State().musicSource.Get();
    return m && m->IsPlaying();
}

const BackgroundMusic& SoundManager::Music()
{
    return State().backgroundMusic;
}

Engine::AudioSource* SoundManager::MusicSource()
{
    return State().musicSource.Get();
}

Engine::AudioSource* SoundManager::CrossfadeSource()
{
    return State().crossfadeSource.Get();
}

// --- volumes and flags ---

void SoundManager::ToggleMute(bool on)
{
    ToggleBGMMute(on);
    ToggleSFXMute(on);
}

// Writes the volume to every place that holds it: the member, the shared level, the source and the
// mixer. Keeping them equal is what stops the watch from seeing a difference.
void SoundManager::SetBGMVolume(float volume)
{
    // NaN is turned away here because clamping would not reliably remove it.
    if (!std::isfinite(volume))
        return;
    volume = Engine::Mathf::Clamp01(volume);
    _musicVolume = volume;
    State().currentMusicVol = volume;
    if (Engine::AudioSource* m = State().musicSource.Get())
        m->SetVolume(volume);
    if (Engine::AudioMixer* mixer = MixerOf(_musicMixerGroup, _volumeOfMusicMixer))
        mixer->SetFloat(_volumeOfMusicMixer, ToDecibels(volume));
}

// Same as for music, but the sources reached are those of free players. A sound already playing
// keeps the volume it was started with.
void SoundManager::SetSFXVolume(float volume)
{
    if (!std::isfinite(volume))
        return;
    volume = Engine::Mathf::Clamp01(volume);
    _soundFxVolume = volume;
    State().currentSfxVol = volume;
    for (SoundPlayer* p : _soundPlayerPool)
        if (Engine::AudioSource* source = p->Source())
        {
            source->SetVolume(volume);
            source->mute = !_soundFxOn;
        }
    if (Engine::AudioMixer* mixer = MixerOf(_soundFxMixerGroup, _volumeOfSFXMixer))
        mixer->SetFloat(_volumeOfSFXMixer, ToDecibels(volume));
}

// The argument is true for music on; the source's mute flag is therefore its opposite.
void SoundManager::ToggleBGMMute(bool on)
{
    _musicOn = on;
    State().musicOn = on;
    if (Engine::AudioSource* m = State().musicSource.Get())
        m->mute = !on;
}

void SoundManager::ToggleSFXMute(bool on)
{
    _soundFxOn = on;
    State().sfxOn = on;
    for (SoundPlayer* p : _soundPlayerPool)
        if (Engine::AudioSource* source = p->Source())
            source->mute = !on;
}

float SoundManager::CurrentMusicVolume()
{
    return State().currentMusicVol;
}

float SoundManager::CurrentSfxVolume()
{
    return State().currentSfxVol;
}

// --- clip replacement ---

void SoundManager::UpdateSoundEntity(SoundType type, std::shared_ptr<const Engine::AudioClip> clip,
                                     float spatialBlend)
{
    SoundEntity entity;
    entity.soundType = type;
    entity.audioClip = std::move(clip);
    entity.spatialBlend = spatialBlend;
    UpdateSoundEntity(entity);
}

// If the type has entries, only the first one's clip is replaced and its volume and pitch ranges
// stay; otherwise the whole entity is added. The playlist is not touched, so the next rebuild of
// the map undoes this.
void SoundManager::UpdateSoundEntity(const SoundEntity& entity)
{
    std::vector<SoundEntity>& entries = _soundMap[entity.soundType];
    if (!entries.empty())
        entries.front().audioClip = entity.audioClip;
    else
        entries.push_back(entity);
}

// --- preferences ---

void SoundManager::SaveAllPreferences()
{
    LocalStorage::SetFloat(SoundFxVolKey, _soundFxVolume);
    LocalStorage::SetFloat(BgMusicVolKey, _musicVolume);
    LocalStorage::SetInt(SoundFxMuteKey, _soundFxOn ? 1 : 0);
    LocalStorage::SetInt(BgMusicMuteKey, _musicOn ? 1 : 0);
    LocalStorage::Save();
}

void SoundManager::SaveBGMPreferences()
{
    LocalStorage::SetInt(BgMusicMuteKey, _musicOn ? 1 : 0);
    LocalStorage::SetFloat(BgMusicVolKey, _musicVolume);
    LocalStorage::Save();
}

void SoundManager::SaveSFXPreferences()
{
    LocalStorage::SetInt(SoundFxMuteKey, _soundFxOn ? 1 : 0);
    LocalStorage::SetFloat(SoundFxVolKey, _soundFxVolume);
    LocalStorage::Save();
}

// Removes the stored values only. The running settings stay, and the registered manager writes
// them again when it is destroyed.
void SoundManager::ClearAllPreferences()
{
    LocalStorage::Delete(SoundFxVolKey);
    LocalStorage::Delete(BgMusicVolKey);
    LocalStorage::Delete(SoundFxMuteKey);
    LocalStorage::Delete(BgMusicMuteKey);
    LocalStorage::Save();
}

// --- the watch ---

Engine::Routine SoundManager::Watch()
{
    ProcessState& s = State();
    while (true)
    {
        co_await Engine::WaitForEndOfFrame();
        if (!s.alive)
            co_return;
        Engine::AudioSource* music = s.musicSource.Get();
        Engine::AudioMixer* musicMixer = MixerOf(_musicMixerGroup, _volumeOfMusicMixer);
        float musicDecibels = 0.0f;
        // False when there is no mixer or it does not know the parameter. The decibel value is
        // used only when this is true; its initial 0 would otherwise read as volume 0.8.
        const bool musicParam = musicMixer && musicMixer->GetFloat(_volumeOfMusicMixer, musicDecibels);
        // Mute should be the opposite of the on flag, so equal values mean they disagree. The
        // source's volume is left out on purpose: a fade changes it every frame and must not be
        // undone here.
        bool musicDiffers = s.musicOn != _musicOn || (music && music->mute == s.musicOn) ||
                            std::fabs(s.currentMusicVol - _musicVolume) >= kWatchEpsilon;
        if (musicParam && std::fabs(s.currentMusicVol - FromDecibels(musicDecibels)) >= kWatchEpsilon)
            musicDiffers = true;
        if (musicDiffers)
        {
            // The configured flag wins; a volume or mixer difference alone never flips it.
            ToggleBGMMute(_musicOn);
            if (std::fabs(s.currentMusicVol - _musicVolume) >= kWatchEpsilon)
                s.currentMusicVol = _musicVolume;
            // The mixer is read last and wins over _musicVolume. A parameter at -30 gives 0.5,
            // which SetBGMVolume then writes to the member, the shared level and the source.
            if (musicParam)
                s.currentMusicVol = FromDecibels(musicDecibels);
            SetBGMVolume(s.currentMusicVol);
        }

        Engine::AudioMixer* sfxMixer = MixerOf(_soundFxMixerGroup, _volumeOfSFXMixer);
        float sfxDecibels = 0.0f;
        const bool sfxParam = sfxMixer && sfxMixer->GetFloat(_volumeOfSFXMixer, sfxDecibels);
        // Same comparison as for music, without a look at the players' own mute flags, which are
        // set anew on every playback.
        bool sfxDiffers =
            s.sfxOn != _soundFxOn || std::fabs(s.currentSfxVol - _soundFxVolume) >= kWatchEpsilon;
        if (sfxParam && std::fabs(s.currentSfxVol - FromDecibels(sfxDecibels)) >= kWatchEpsilon)
            sfxDiffers = true;
        if (sfxDiffers)
        {
            ToggleSFXMute(_soundFxOn);
            if (std::fabs(s.currentSfxVol - _soundFxVolume) >= kWatchEpsilon)
                s.currentSfxVol = _soundFxVolume;
            if (sfxParam)
                s.currentSfxVol = FromDecibels(sfxDecibels);
            SetSFXVolume(s.currentSfxVol);
        }

        // A second source exists only during a crossfade, so its presence selects the kind of
        // step.
        if (s.crossfadeSource)
            CrossFadeStep();
        else if (s.backgroundMusic.NextClip)
            LinearFadeStep();
    }
}

// Lowers the main source and raises the second so that their volumes add up to the cap. With a cap
// of 0.8, a duration of 2 and 1.5 seconds left, the fraction is 0.75 and the volumes are 0.6 and
// 0.2.
void SoundManager::CrossFadeStep()
{
    ProcessState& s = State();
    Engine::AudioSource* music = s.musicSource.Get();
    Engine::AudioSource* second = s.crossfadeSource.Get();
    if (!music || !second || s.backgroundMusic.MusicTransition != MusicTransition::CrossFade ||
        SameName(music, s.backgroundMusic.NextClip))
        return;
    s.transitionTime -= Engine::Time::DeltaTime();
    const float fraction =
        s.backgroundMusic.TransitionDuration > 0.0f
            ? Engine::Mathf::Clamp01(s.transitionTime / s.backgroundMusic.TransitionDuration)
            : 0.0f;
    music->SetVolume(Engine::Mathf::Lerp(0.0f, s.musicVolCap, fraction));
    second->SetVolume(Engine::Mathf::Clamp01(s.musicVolCap - music->Volume()));
    // Keeps the second source in step if music is switched off or on during the fade.
    second->mute = music->mute;
    // The old track is silent, so the main source takes over the new one. With a cap of 0 this is
    // already true on the first step.
    if (music->Volume() <= 0.0f)
    {
        SetBGMVolume(s.musicVolCap);
        std::shared_ptr<const Engine::AudioClip> next = s.backgroundMusic.NextClip;
        // Position and pitch are read from the second source, so this must come before it is
        // destroyed; the track then continues instead of starting over.
        StartClip(music, next, second->PlaybackTime(), second->Pitch());
        s.backgroundMusic.NextClip = nullptr;
        s.backgroundMusic.CurrentClip = next;
        Engine::Object::Destroy(second);
        s.crossfadeSource = nullptr;
    }
}

// Fades the old track out and then the new one in on the same source, each over the full duration.
// With a duration of 1 and frames of 0.25 seconds, four steps lead down to the swap and four more
// back up to the cap.
void SoundManager::LinearFadeStep()
{
    ProcessState& s = State();
    Engine::AudioSource* music = s.musicSource.Get();
    if (!music || s.backgroundMusic.MusicTransition != MusicTransition::LinearFade)
        return;
    const float duration = s.backgroundMusic.TransitionDuration;
    // Reads transitionTime at the moment of the call, so it has to be called after the time was
    // advanced. The same formula serves both halves.
    auto volumeAt = [&]
    {
        const float fraction = duration > 0.0f ? Engine::Mathf::Clamp01(s.transitionTime / duration) : 0.0f;
        return Engine::Mathf::Lerp(0.0f, s.musicVolCap, fraction);
    };
    if (!SameName(music, s.backgroundMusic.NextClip))
    {
        s.transitionTime -= Engine::Time::DeltaTime();
        music->SetVolume(volumeAt());
        if (music->Volume() <= 0.0f)
        {
            // The last step can overshoot, for example from 0.1 to -0.15 with a frame of 0.25.
            // Without this the fade-in would begin with a silent delay.
            s.transitionTime = 0.0f;
            music->SetVolume(0.0f);
            // From the next frame on the names match, which moves the fade into its second half.
            StartClip(music, s.backgroundMusic.NextClip, 0.0f, music->Pitch());
        }
        return;
    }
    s.transitionTime += Engine::Time::DeltaTime();
    music->SetVolume(volumeAt());
    // The fade-in has reached the cap: settle the volume everywhere, then make the pending clip
    // the current one so that a new fade can be requested.
    if (music->Volume() >= s.musicVolCap)
    {
        SetBGMVolume(s.musicVolCap);
        std::shared_ptr<const Engine::AudioClip> next = s.backgroundMusic.NextClip;
        // The playback time is read before the call, so the restart goes on from the same place,
        // now with savedPitch.
        StartClip(music, next, music->PlaybackTime(), s.savedPitch);
        s.backgroundMusic.NextClip = nullptr;
        s.backgroundMusic.CurrentClip = next;
    }
}

} // namespace Wobbly
