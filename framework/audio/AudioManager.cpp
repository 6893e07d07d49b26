/*
 * Plays sounds named by asset address through pooled Audio handles and keeps the sound and music
 * preferences. PlaySound2D and PlaySound3D go through Start, which takes a handle, begins its load
 * and files it under its name; playback follows once the clip is there, and the per-frame Update
 * releases finished or stopped sounds. The static functions share one state, which SetUp fills on
 * first need. Music is loaded here but handed to SoundManager, so it has no handle.
 */
#include "framework/audio/AudioManager.h"

#include "framework/audio/SoundManager.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/pool/ReferencePool.h"
#include "framework/routine/RoutineManager.h"
#include "framework/storage/LocalStorage.h"
#include "framework/storage/PreferenceKeys.h"
#include "framework/time/TickManager.h"

#include "engine/scene/Transform.h"

#include <cmath>
#include <vector>

namespace Wobbly
{

using FrameWork::LocalStorage;
namespace Keys = FrameWork::PreferenceKeys;

namespace
{
// What the static AudioManager functions share. The pointers in sounds are on loan from the
// reference pool and go back through Release, in Update or Reset.
struct ManagerState
{
    bool setUp = false;
    int32_t _sNextSoundId = 1;
    std::map<std::string, Audio*, std::less<>> sounds;
    std::set<std::string, std::less<>> removals;
    Engine::Ref<Engine::SceneObject> root;
    bool enableMusic = true;
    bool enableSound = true;
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
};

ManagerState& M()
{
    static ManagerState state;
    return state;
}

constexpr float kVolumeStep = 0.01f;
} // namespace

// --- Audio ---

bool Audio::Init(int32_t id, std::string_view resName, int32_t delay, Engine::Transform* parent)
{
    // A handle back from the pool still has its object and source, so they are renamed and
    // switched on again instead of created.
    if (!_object)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(resName);
        _object = object;
        Engine::AudioSource* source = object->AddComponent<Engine::AudioSource>();
        source->playOnAwake = false;
        _source = source;
    }
    else
    {
        _object->SetName(resName);
        _object->SetActive(true);
    }
    if (parent)
        _object->GetTransform()->SetParent(parent, false);
    _id = id;
    _volume = 1.0f;
    _name = std::string(resName);
    _delay = delay;
    _isLoading = true;
    // Marks this use of the handle. A callback that captured 3 does nothing once a later Init or
    // Clear has made it 4.
    const uint32_t generation = ++_generation;
    FrameWork::ResourceLoader::LoadAsync<Engine::AudioClip>(
        _name,
        [this, token = std::weak_ptr<int>(_token), generation](std::shared_ptr<const Engine::AudioClip> clip)
        {
            // The token is tested first: if the handle is gone, reading _generation through this
            // would touch freed memory.
            if (!token.expired() && generation == _generation)
                OnLoaded(std::move(clip));
        });
    return true;
}

bool Audio::Init(int32_t id, std::string_view resName, int32_t delay, Engine::Transform* parent,
                 Engine::Vector3 pos)
{
    Init(id, resName, delay, parent);
    if (_object)
        _object->GetTransform()->SetLocalPosition(pos);
    return true;
}

void Audio::OnLoaded(std::shared_ptr<const Engine::AudioClip> clip)
{
    // A failed load ends as neither loading nor playing, which Update reports as finished, so the
    // handle gets released.
    if (!clip)
    {
        _isPlaying = false;
        _loop = false;
        _isLoading = false;
        return;
    }
    _clip = clip;
    if (_source)
        _source->clip = clip;
    // Lifetime in milliseconds: a 1.5 s clip with no delay gives 1500 + 0 + 100 = 1600.
    _duration = static_cast<int64_t>(std::trunc(clip->Length() * 1000.0f)) + _delay + 100;
    _isLoading = false;
    // Play was called during the load and could only record its request in _isPlaying and _loop.
    if (_isPlaying)
        Start();
}

void Audio::Play(bool loop)
{
    _isPlaying = true;
    _loop = loop;
    if (_isLoading || !_clip)
        return;
    if (_delay >= 1)
    {
        const uint32_t generation = _generation;
        FrameWork::RoutineManager::Delay(static_cast<float>(_delay) / 1000.0f,
                                         [this, token = std::weak_ptr<int>(_token), generation]
                                         {
                                             // Clear or a new Init changes the generation and Stop
                                             // lowers _isPlaying; in each case the late start is
                                             // dropped.
                                             if (!token.expired() && generation == _generation && _isPlaying)
                                                 Start();
                                         });
    }
    else
    {
        Start();
    }
}

void Audio::Start()
{
    if (!_source)
        return;
    _source->loop = _loop;
    _source->SetVolume(_volume);
    _source->Play();
    _elapsedTick = 0;
}

void Audio::Stop()
{
    if (!_isPlaying)
        return;
    if (_source)
        _source->Stop();
    _isPlaying = false;
    _loop = false;
}

void Audio::SetVolume(float volume)
{
    // Kept even without a clip, because Start passes _volume to the source later.
    _volume = volume;
    if (_clip && _source)
        _source->SetVolume(volume);
}

bool Audio::Update()
{
    // A loading sound must not count as finished, and a looping one runs until Stop clears _loop.
    if (_isLoading || _loop)
        return false;
    if (!_isPlaying)
        return true;
    _elapsedTick += Framework::TickManager::DeltaTick();
    // Strictly greater: at 1600 of 1600 the sound stays, at 1800 it goes.
    return _elapsedTick > _duration;
}

void Audio::Clear()
{
    Stop();
    if (_object)
    {
        if (_source)
            _source->clip = nullptr;
        _object->SetActive(false);
    }
    _clip = nullptr;
    _isLoading = false;
    _duration = 0;
    _elapsedTick = 0;
    _id = 0;
    // Outdates a load or delayed start still pending, which would otherwise act on a handle that
    // has been given back.
    ++_generation;
}

// --- AudioManager ---

void AudioManager::SetUp()
{
    ManagerState& m = M();
    if (m.setUp)
        return;
    m.setUp = true;
    m._sNextSoundId = 1;
    m.sounds.clear();
    m.removals.clear();
    Engine::SceneObject* root = Engine::SceneObject::Create("Audio");
    Engine::Object::KeepAcrossLoads(root);
    m.root = root;
    // A missing key means on; a stored value other than 1 means off.
    m.enableMusic = LocalStorage::GetInt(Keys::EnableMusic, 1) == 1;
    m.enableSound = LocalStorage::GetInt(Keys::EnableSound, 1) == 1;
    m.musicVolume = LocalStorage::GetFloat(Keys::MusicVolume, 1.0f);
    m.soundVolume = LocalStorage::GetFloat(Keys::SoundVolume, 1.0f);
}

void AudioManager::Reset()
{
    ManagerState& m = M();
    // The handles return to the pool first, so that RemoveAll comes after the last of them. The
    // fresh state has setUp false, so the next use reads the preferences again.
    for (auto& [name, audio] : m.sounds)
        Framework::ReferencePool::Release(audio);
    m = ManagerState{};
    Framework::ReferencePool::RemoveAll<Audio>();
}

Engine::SceneObject* AudioManager::Root()
{
    SetUp();
    return M().root.Get();
}

void AudioManager::PlayMusic(std::string_view resName, bool replaceSame)
{
    (void)replaceSame;
    if (resName.empty() || !Root())
        return;
    FrameWork::ResourceLoader::LoadAsync<Engine::AudioClip>(
        resName,
        [](std::shared_ptr<const Engine::AudioClip> clip)
        {
            if (!clip)
                return;
            // Looked up when the clip arrives, not at the request; without a service at that
            // moment nothing plays.
            if (SoundManager* sound = SoundManager::Instance())
                sound->PlayBGM(clip, MusicTransition::CrossFade, kMusicCrossFade, sound->MusicVolume(), 1.0f,
                               0.0f);
        });
}

int32_t AudioManager::Start(std::string_view resName, float delay, const Engine::Vector3* pos)
{
    Engine::SceneObject* root = Root();
    if (!root || resName.empty())
        return 0;
    ManagerState& m = M();
    // One sound per name: a second request returns the present sound's id, and its own delay and
    // position are ignored.
    if (Audio* existing = Find(resName))
        return existing->Id();
    Audio* audio = Framework::ReferencePool::Acquire<Audio>();
    const int32_t id = m._sNextSoundId++;
    // NaN and infinities become no delay and negatives are raised to 0; 0.25 s gives 250 ms.
    const float ms = std::isfinite(delay) ? delay * 1000.0f : 0.0f;
    const int32_t delayMs = static_cast<int32_t>(std::fmax(ms, 0.0f));
    if (pos)
        audio->Init(id, resName, delayMs, root->GetTransform(), *pos);
    else
        audio->Init(id, resName, delayMs, root->GetTransform());
    audio->Play(false);
    audio->SetVolume(FinalSoundVolume());
    m.sounds.emplace(std::string(resName), audio);
    return id;
}

int32_t AudioManager::PlaySound2D(std::string_view resName, float delay)
{
    return Start(resName, delay, nullptr);
}

int32_t AudioManager::PlaySound3D(std::string_view resName, Engine::Vector3 pos, float delay)
{
    return Start(resName, delay, &pos);
}

void AudioManager::StopSound(std::string_view name)
{
    // Only notes the name; the sound stays in the map, and findable, until the next Update.
    M().removals.emplace(name);
}

void AudioManager::Update()
{
    ManagerState& m = M();
    // Names are collected first, because erasing the current entry inside this loop would
    // invalidate its iterator.
    for (auto& [name, audio] : m.sounds)
        if (audio->Update())
            m.removals.insert(name);
    for (const std::string& name : m.removals)
    {
        auto it = m.sounds.find(name);
        if (it == m.sounds.end())
            continue;
        Framework::ReferencePool::Release(it->second);
        m.sounds.erase(it);
    }
    m.removals.clear();
}

Audio* AudioManager::Find(std::string_view name)
{
    ManagerState& m = M();
    auto it = m.sounds.find(name);
    return it == m.sounds.end() ? nullptr : it->second;
}

int AudioManager::Count()
{
    return static_cast<int>(M().sounds.size());
}

bool AudioManager::EnableMusic()
{
    SetUp();
    return M().enableMusic;
}

void AudioManager::SetEnableMusic(bool enable)
{
    SetUp();
    if (M().enableMusic == enable)
        return;
    M().enableMusic = enable;
    LocalStorage::SetInt(Keys::EnableMusic, enable ? 1 : 0);
}

bool AudioManager::EnableSound()
{
    SetUp();
    return M().enableSound;
}

void AudioManager::SetEnableSound(bool enable)
{
    SetUp();
    if (M().enableSound == enable)
        return;
    M().enableSound = enable;
    LocalStorage::SetInt(Keys::EnableSound, enable ? 1 : 0);
    ApplySound();
}

float AudioManager::MusicVolume()
{
    SetUp();
    return M().musicVolume;
}

void AudioManager::SetMusicVolume(float volume)
{
    SetUp();
    // Compared with the value held, not the last request: from 0.5, 0.505 is ignored and 0.511
    // accepted. Non-finite input never reaches the preferences.
    if (!std::isfinite(volume) || std::fabs(volume - M().musicVolume) < kVolumeStep)
        return;
    M().musicVolume = volume;
    LocalStorage::SetFloat(Keys::MusicVolume, volume);
}

float AudioManager::SoundVolume()
{
    SetUp();
    return M().soundVolume;
}

void AudioManager::SetSoundVolume(float volume)
{
    SetUp();
    if (!std::isfinite(volume) || std::fabs(volume - M().soundVolume) < kVolumeStep)
        return;
    M().soundVolume = volume;
    LocalStorage::SetFloat(Keys::SoundVolume, volume);
    // Sounds already present follow at once; while sound is switched off they get 0 and the new
    // volume is just stored.
    ApplySound();
}

float AudioManager::FinalMusicVolume()
{
    return EnableMusic() ? MusicVolume() : 0.0f;
}

float AudioManager::FinalSoundVolume()
{
    // The switch leaves the volume itself untouched, so turning sound on again restores it.
    return EnableSound() ? SoundVolume() : 0.0f;
}

void AudioManager::ApplySound()
{
    const float volume = FinalSoundVolume();
    for (auto& [name, audio] : M().sounds)
        audio->SetVolume(volume);
}

} // namespace Wobbly
