#pragma once
// A sound output that records what was played, for tests.
#include "framework/audio/GameSoundPlayer.h"

#include <string>
#include <vector>

namespace Wobbly
{

class RecordingSoundOutput : public ISoundOutput
{
public:
    struct Played
    {
        SoundType sound = SoundType::None;
        std::string name;
        bool placed = false;
        Engine::Vector3 position{};
        Engine::Transform* follow = nullptr;
    };
    std::vector<Played> played;

    RecordingSoundOutput() { GameSoundPlayer::SetOutput(this); }
    ~RecordingSoundOutput() override
    {
        if (GameSoundPlayer::Output() == this)
            GameSoundPlayer::SetOutput(nullptr);
    }
    Engine::AudioSource* Play(SoundType sound, std::string_view name, const Engine::Vector3* position,
                              Engine::Transform* follow, std::function<void()>) override
    {
        played.push_back({sound, std::string(name), position != nullptr,
                          position ? *position : Engine::Vector3{}, follow});
        return nullptr;
    }
    std::size_t Count(SoundType sound) const
    {
        std::size_t n = 0;
        for (const Played& p : played)
            n += p.sound == sound;
        return n;
    }
};

} // namespace Wobbly
