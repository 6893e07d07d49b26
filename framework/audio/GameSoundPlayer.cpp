/*
 * Forwards each sound request to the one ISoundOutput registered for the process and does nothing
 * while none is set. The calls differ in what they pass on: no place, a fixed position, a
 * transform to follow, or a name with SoundType::None. Without an output, the finished callback is
 * dropped uncalled.
 */
#include "framework/audio/GameSoundPlayer.h"

namespace Wobbly
{
namespace
{
// Returns the static pointer by reference, so SetOutput assigns the same variable that Output
// reads.
ISoundOutput*& Registered()
{
    static ISoundOutput* output = nullptr;
    return output;
}
} // namespace

ISoundOutput* GameSoundPlayer::Output()
{
    return Registered();
}

void GameSoundPlayer::SetOutput(ISoundOutput* output)
{
    Registered() = output;
}

Engine::AudioSource* GameSoundPlayer::Play(SoundType sound, std::function<void()> finished)
{
    if (ISoundOutput* out = Output())
        return out->Play(sound, {}, nullptr, nullptr, std::move(finished));
    return nullptr;
}

void GameSoundPlayer::Play(SoundType sound, Engine::Vector3 position, std::function<void()> finished)
{
    if (ISoundOutput* out = Output())
        out->Play(sound, {}, &position, nullptr, std::move(finished));
}

Engine::AudioSource* GameSoundPlayer::Play(SoundType sound, Engine::Transform* follow,
                                           std::function<void()> finished)
{
    if (ISoundOutput* out = Output())
        return out->Play(sound, {}, nullptr, follow, std::move(finished));
    return nullptr;
}

void GameSoundPlayer::PlayNamed(std::string_view name, Engine::Vector3 position)
{
    if (ISoundOutput* out = Output())
        out->Play(SoundType::None, name, &position, nullptr, {});
}

} // namespace Wobbly
