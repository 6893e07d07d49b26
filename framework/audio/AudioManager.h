#pragma once
// Interface sounds and level music named by asset address. Sounds live under one persistent root
// object "Audio", are looked up by name and are released once per frame after they finish (the
// start-up shell calls Update before the frame clock advances). Level music is loaded by address and
// handed to the sound service with a 0.5 s cross-fade. The music switch and volume are stored only:
// the music plays on the sound service at its own volume, which the sound settings set alike.
// Main thread only.
#include "framework/pool/IReference.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace Wobbly
{

// One sound of the audio manager, a handle from the reference pool; its object stays for the next one.
class Audio : public Framework::IReference
{
public:
    bool Init(int32_t id, std::string_view resName, int32_t delay, Engine::Transform* parent);
    bool Init(int32_t id, std::string_view resName, int32_t delay, Engine::Transform* parent,
              Engine::Vector3 pos);
    void Play(bool loop);
    void Stop();
    void SetVolume(float volume);
    // True once the sound is finished.
    bool Update();
    bool SameWith(std::string_view resName) const { return _name == resName; }
    void Clear() override;

    int32_t Id() const { return _id; }
    const std::string& Name() const { return _name; }
    bool IsPlaying() const { return _isPlaying; }
    bool IsLoading() const { return _isLoading; }
    float Volume() const { return _volume; }
    int64_t Duration() const { return _duration; }
    Engine::SceneObject* Object() const { return _object.Get(); }
    Engine::AudioSource* Source() const { return _source.Get(); }

private:
    void OnLoaded(std::shared_ptr<const Engine::AudioClip> clip);
    void Start();

    Engine::Ref<Engine::SceneObject> _object;
    Engine::Ref<Engine::AudioSource> _source;
    std::shared_ptr<const Engine::AudioClip> _clip;
    std::string _name;
    int32_t _id = 0;
    int32_t _delay = 0; // milliseconds
    int64_t _duration = 0;
    int64_t _elapsedTick = 0;
    uint32_t _generation = 0; // a load of an earlier sound does not reach a reused handle
    std::shared_ptr<int> _token = std::make_shared<int>(0); // nor one of a handle that is gone
    float _volume = 1.0f;
    bool _isPlaying = false;
    bool _loop = false;
    bool _isLoading = false;
};

class AudioManager
{
public:
    static constexpr float kMusicCrossFade = 0.5f;

    // Loads the clip by address and plays it on the sound service with a cross-fade; `replaceSame`
    // has no effect.
    static void PlayMusic(std::string_view resName, bool replaceSame = false);
    // The sound's id, the id of a sound of that name already present, or 0 (no root, no name).
    static int32_t PlaySound2D(std::string_view resName, float delay = 0.0f);
    static int32_t PlaySound3D(std::string_view resName, Engine::Vector3 pos, float delay = 0.0f);
    static void StopSound(std::string_view name);
    static void Update();

    static bool EnableMusic();
    static void SetEnableMusic(bool enable);
    static bool EnableSound();
    static void SetEnableSound(bool enable);
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    static float SoundVolume();
    static void SetSoundVolume(float volume);
    static float FinalMusicVolume();
    static float FinalSoundVolume();

    // The sound of that name, or null.
    static Audio* Find(std::string_view name);
    static int Count();
    static Engine::SceneObject* Root();

    // Forgets every sound and the set-up, for a fresh runtime.
    static void Reset();

private:
    static void SetUp();
    static int32_t Start(std::string_view resName, float delay, const Engine::Vector3* pos);
    static void ApplySound();
};

} // namespace Wobbly
