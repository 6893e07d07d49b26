/*
 * Sits between the gameplay code and the sound service so that plays can be counted. Start makes
 * this object GameSoundPlayer's output and keeps the manager; Play then forwards to the manager
 * and tallies by whether a source came back. The level-completed event prints and clears the
 * tallies, while Frame watches the music source for a new clip. The destructor removes the event
 * handler and hands the output back to the manager.
 */
#include "apps/client/ClientSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/SoundManager.h"
#include "framework/loading/ResourceLoader.h"
#include "match/common/GameEventAdapter.h"

#include <cstdio>

namespace Wobbly
{
namespace
{
// Above the highest sound id (the character-kind sounds end at 6026).
constexpr size_t kSoundIds = 6100;
} // namespace

ClientSound::ClientSound(std::string name, Output output)
    : _name(std::move(name)), _output(std::move(output)), _reported(kSoundIds, false)
{
}

ClientSound::~ClientSound()
{
    if (_unsubscribe)
        _unsubscribe();
    // Another output set since Start is left in place.
    if (GameSoundPlayer::Output() == this)
        GameSoundPlayer::SetOutput(_manager.Get());
}

void ClientSound::Line(const std::string& text) const
{
    const std::string line = "client " + _name + ": " + text;
    if (_output)
    {
        _output(line);
        return;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

bool ClientSound::Start()
{
    if (_started)
        return true;
    if (!SoundManager::Alive())
        return false;
    const auto playlist =
        FrameWork::ResourceLoader::Load<SoundManager::Playlist>(SoundManager::kPlaylistAddress);
    // A missing playlist does not fail the start: the manager gets an empty list and the line
    // below names the address tried.
    std::vector<SoundManager::SoundEntity> entities;
    if (playlist)
        entities = playlist->entities;
    SoundManager* manager = SoundManager::Instance();
    if (manager == nullptr)
        return false;
    manager->UsePlaylist(entities);
    _manager = manager;
    // The audio manager's root exists from the start, as on the phone.
    AudioManager::Root();
    GameSoundPlayer::SetOutput(this);
    const auto id = GameEventAdapter::OnClientLevelCompleted.Add([this](const std::string&) { LevelOver(); });
    _unsubscribe = [id] { GameEventAdapter::OnClientLevelCompleted.Remove(id); };
    _started = true;
    Line("sound service started playlist=" + std::to_string(entities.size()) + " sounds" +
         (playlist ? std::string() : std::string(" (no playlist at ") + SoundManager::kPlaylistAddress + ")"));
    return true;
}

void ClientSound::Frame(bool stepAudioManager)
{
    if (!_started)
        return;
    if (stepAudioManager)
        AudioManager::Update();
    // Compared by clip pointer, so stopping and resuming one clip prints nothing, while going from
    // A to B and back to A prints three lines.
    const Engine::AudioSource* music = SoundManager::MusicSource();
    if (music == nullptr || !music->IsPlaying() || music->clip == nullptr || music->clip.get() == _music)
        return;
    _music = music->clip.get();
    Line("music playing " + music->clip->name);
}

Engine::AudioSource* ClientSound::Play(SoundType sound, std::string_view name, const Engine::Vector3* position,
                                       Engine::Transform* follow, std::function<void()> finished)
{
    SoundManager* manager = SoundManager::Instance();
    if (manager == nullptr)
        return nullptr;
    Engine::AudioSource* source =
        static_cast<ISoundOutput&>(*manager).Play(sound, name, position, follow, std::move(finished));
    // Forwarded, but kept out of both tallies.
    if (sound == SoundType::None)
        return source;
    if (source == nullptr)
    {
        ++_withoutClip;
        return source;
    }
    ++_played;
    const auto index = static_cast<size_t>(sound);
    // An id of 6100 or more is still counted but gets no line; a negative id turns into a huge
    // index and fails the same test.
    if (index < _reported.size() && !_reported[index])
    {
        _reported[index] = true;
        Line("sound played " + (source->clip != nullptr ? source->clip->name : std::string("-")) +
             " id=" + std::to_string(static_cast<int32_t>(sound)));
    }
    return source;
}

void ClientSound::LevelOver()
{
    Line("sounds in the level played=" + std::to_string(_played) + " without clip=" + std::to_string(_withoutClip));
    // _reported is not cleared, so a sound's first-play line does not come again in the next
    // level.
    _played = 0;
    _withoutClip = 0;
}

} // namespace Wobbly
