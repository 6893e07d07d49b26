// The headless client's sound: it starts the phone's sound service with the shipped playlist, runs the
// audio manager's frame step on the direct road (the phone road's shell runs it there), and passes the
// gameplay sounds on to the service, counting them. There is no audio device: the engine's audio model
// plays them. What it hears is written in the client's lines, never once a frame:
//
//   client 1001: sound service started playlist=22 sounds
//   client 1001: music playing Bgm_Play               (each time the music source takes a new clip)
//   client 1001: sound played collide id=2002         (the first play of each sound id)
//   client 1001: sounds in the level played=41 without clip=12   (at each level's end)
//
// Main thread only.
#pragma once

#include "engine/scene/Ref.h"
#include "framework/audio/GameSoundPlayer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
struct AudioClip;
}

namespace Wobbly
{

class SoundManager;

class ClientSound final : public ISoundOutput
{
public:
    using Output = std::function<void(const std::string& line)>;

    // `name` leads each line ("client <name>: ..."); stdout when no output is given.
    explicit ClientSound(std::string name, Output output = {});
    ~ClientSound() override;
    ClientSound(const ClientSound&) = delete;
    ClientSound& operator=(const ClientSound&) = delete;

    // Makes the sound service, hands it the playlist and takes the gameplay sounds' way to it. False
    // when the service cannot be made (the process is ending).
    bool Start();
    // Once a frame before the engine frame; `stepAudioManager` when no shell runs the audio manager.
    void Frame(bool stepAudioManager);

    int32_t Played() const { return _played; }
    int32_t WithoutClip() const { return _withoutClip; }

    // ISoundOutput
    Engine::AudioSource* Play(SoundType sound, std::string_view name, const Engine::Vector3* position,
                              Engine::Transform* follow, std::function<void()> finished) override;

private:
    void Line(const std::string& text) const;
    void LevelOver();

    std::string _name;
    Output _output;
    bool _started = false;
    Engine::Ref<SoundManager> _manager;
    const Engine::AudioClip* _music = nullptr;
    // The sound ids already reported, by id.
    std::vector<bool> _reported;
    int32_t _played = 0;
    int32_t _withoutClip = 0;
    std::function<void()> _unsubscribe;
};

} // namespace Wobbly
