#include "match/GamePrepareController.h"

#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "match/BackFillManager.h"
#include "match/GameModeController.h"
#include "match/IAIProvider.h"
#include "match/NetworkStart.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
bool MatchMakingEnabled()
{
    const AppConfig* config = AppConfig::Instance();
    return config != nullptr && config->Config().matchMakingConfig.enableMatchMaking;
}

// A human's character under that actor number plays.
bool HasHumanCharacter(const PlayerManager& roster, int32_t actor)
{
    for (const PlayerManager::Entry& entry : roster.CachedPlayerDict())
    {
        if (entry.nr == actor && !entry.wrapper->IsAI())
            return true;
    }
    return false;
}
} // namespace

GameModeController* GamePrepareController::ModeController() const
{
    return _networkStart != nullptr ? _networkStart->modeController() : nullptr;
}

Engine::Routine GamePrepareController::WaitAndGroupPlayers(RuntimeType role)
{
    _waitStart = Engine::Time::TimeSinceStart();
    if (role == RuntimeType::host)
        StartWaitAtHost();
    else if (role == RuntimeType::server)
        StartWaitAtServer();
    StartRoutine(CheckUselessWaiting());
    // Bots that hold places phones now join for leave first; the start is tested again at the next check,
    // once they are gone.
    while (RemoveSurplusBots() > 0 || !CanStartGame())
        co_await Engine::WaitForSeconds(kStartCheckInterval);
    const AppConfig* config = AppConfig::Instance();
    const PlayerManager* roster = PlayerManager::Instance();
    // Under the cloud hosting a room of bots alone is never played.
    if (config != nullptr && !config->Config().hosting_uuid.empty() &&
        (roster == nullptr || roster->UserCount() == 0))
    {
        Engine::Log::Info("waiting: the room is full of bots and has no player; the server stops");
        if (_networkStart != nullptr)
            _networkStart->StartRoutine(_networkStart->StopServer(""));
        co_return;
    }
    StartBattle();
}

void GamePrepareController::StartBattle()
{
    GameModeController* mode = ModeController();
    PlayerManager* roster = PlayerManager::Instance();
    if (mode != nullptr && mode->AutoGroup && roster != nullptr)
        roster->GroupUser(4);
    if (roster != nullptr)
        roster->CalculateAverageScore();
    const int32_t users = roster != nullptr ? roster->UserCount() : 0;
    if (mode != nullptr)
    {
        mode->WaitTime = static_cast<int32_t>(Engine::Time::TimeSinceStart() - _waitStart);
        mode->UserCountAtStart = users;
    }
    _isWaiting = false;
    if (Corvid::Network::Room* room = Corvid::Network::CorvidNetwork::CurrentRoom())
        room->SetIsOpen(false);
    Engine::Log::Info("waiting: the battle starts with " + std::to_string(users) + " player(s) and " +
                      std::to_string(roster != nullptr ? roster->AiCount() : 0) + " bot(s)");
}

bool GamePrepareController::CanStartGame() const
{
    const GameModeController* mode = ModeController();
    const PlayerManager* roster = PlayerManager::Instance();
    if (mode == nullptr || roster == nullptr)
        return false;
    const bool full = PlacesFilled(*roster, mode->PlayerNum);
    const bool dedicated = _networkStart != nullptr && _networkStart->type == RuntimeType::server;
    if (!MatchMakingEnabled() || !dedicated)
        return full;
    const BackFillManager* backfill = _networkStart->backFillManager();
    return backfill != nullptr && backfill->HasEnoughUsers();
}

void GamePrepareController::StartWaitAtServer()
{
    GameModeController* mode = ModeController();
    if (mode == nullptr)
        return;
    if (MatchMakingEnabled())
    {
        if (BackFillManager* backfill = _networkStart->backFillManager())
            backfill->StartBackFill(mode->GameMode);
        return;
    }
    if (mode->AutoAddAI())
        StartRoutine(GenTargetNumAI(mode->AiNum(), 1.0f));
}

void GamePrepareController::StartWaitAtHost()
{
    const GameModeController* mode = ModeController();
    if (mode != nullptr && mode->AutoAddAI())
        StartRoutine(GenTargetNumAI(mode->AiNum(), 1.0f));
}

Engine::Routine GamePrepareController::GenTargetNumAI(int32_t count, float interval)
{
    while (_isWaiting)
    {
        const PlayerManager* roster = PlayerManager::Instance();
        IAIProvider* bots = IAIProvider::Current();
        if (roster != nullptr && bots != nullptr && roster->AiCount() < count)
            bots->SpawnAI();
        co_await Engine::WaitForSeconds(interval);
    }
}

int32_t GamePrepareController::UserCount()
{
    const Corvid::Network::Room* room = Corvid::Network::CorvidNetwork::CurrentRoom();
    return room && room->PlayerCount() > 0 ? room->PlayerCount() - 1 : 0;
}

bool GamePrepareController::PlacesFilled(const PlayerManager& roster, int32_t places)
{
    // More humans than places can only be let in, not sent away here: the battle starts with them.
    return roster.TotalPlaying() == places || (roster.TotalPlaying() > places && roster.AiCount() == 0);
}

int32_t GamePrepareController::LeavingBots(const PlayerManager& roster)
{
    int32_t leaving = 0;
    for (const PlayerManager::Entry& entry : roster.CachedPlayerDict())
    {
        const PlayerBase* character = entry.wrapper->IsAI() ? entry.wrapper->InnerPlayer() : nullptr;
        if (character != nullptr && character->GetSceneObject()->IsDestroyRequested())
            ++leaving;
    }
    return leaving;
}

int32_t GamePrepareController::JoiningUserCount() const
{
    const Corvid::Network::Room* room = Corvid::Network::CorvidNetwork::CurrentRoom();
    if (room == nullptr)
    {
        _joiningPhones.clear();
        return 0;
    }
    const PlayerManager* roster = PlayerManager::Instance();
    // A host's own participant is a player too; a dedicated server's is not.
    const bool host = _networkStart != nullptr && _networkStart->type == RuntimeType::host;
    const double now = Engine::Time::TimeSinceStartAsDouble();
    std::erase_if(_joiningPhones,
                  [room](const JoiningPhone& phone) { return room->GetPlayer(phone.actor) == nullptr; });
    int32_t joining = 0;
    for (const auto& [number, participant] : room->Players())
    {
        const auto actor = number; // captured below: Clang 14 cannot capture a structured binding
        if (participant == nullptr || participant->IsInactive() || (participant->IsLocal() && !host))
            continue;
        if (roster != nullptr && HasHumanCharacter(*roster, actor))
            continue;
        auto seen = std::find_if(_joiningPhones.begin(), _joiningPhones.end(),
                                 [actor](const JoiningPhone& phone) { return phone.actor == actor; });
        if (seen == _joiningPhones.end())
            seen = _joiningPhones.insert(_joiningPhones.end(), JoiningPhone{actor, now});
        if (now - seen->since <= kJoinHoldSeconds)
            ++joining;
    }
    return joining;
}

int32_t GamePrepareController::TakenPlaces() const
{
    const PlayerManager* roster = PlayerManager::Instance();
    if (roster == nullptr)
        return JoiningUserCount();
    return roster->TotalPlaying() - LeavingBots(*roster) + JoiningUserCount();
}

bool GamePrepareController::HasPlaceForBot() const
{
    const GameModeController* mode = ModeController();
    return _isWaiting && mode != nullptr && PlayerManager::Instance() != nullptr &&
           TakenPlaces() < mode->PlayerNum;
}

bool GamePrepareController::MakeRoomForUser()
{
    const GameModeController* mode = ModeController();
    const PlayerManager* roster = PlayerManager::Instance();
    if (!_isWaiting || mode == nullptr || roster == nullptr)
        return false;
    const int32_t places = mode->PlayerNum;
    // The asking phone is in the room already, among the joining; the others hold their places too.
    const int32_t otherJoining = std::max(JoiningUserCount() - 1, 0);
    if (roster->UserCount() + otherJoining >= places)
        return false;
    const int32_t held = roster->TotalPlaying() - LeavingBots(*roster) + otherJoining;
    if (held >= places - 1)
    {
        IAIProvider* bots = IAIProvider::Current();
        for (int32_t i = 0; i < held - places + 2 && bots != nullptr; ++i)
            bots->DeSpawnOneAI();
    }
    return true;
}

int32_t GamePrepareController::RemoveSurplusBots()
{
    const GameModeController* mode = ModeController();
    IAIProvider* bots = IAIProvider::Current();
    if (!_isWaiting || mode == nullptr || bots == nullptr || PlayerManager::Instance() == nullptr)
        return 0;
    const int32_t surplus = TakenPlaces() - mode->PlayerNum;
    int32_t removed = 0;
    while (removed < surplus && bots->DeSpawnOneAI())
        ++removed;
    if (removed > 0)
        Engine::Log::Info("waiting: " + std::to_string(removed) + " bot(s) make way for joining players");
    return removed;
}

Engine::Routine GamePrepareController::CheckUselessWaiting()
{
    int32_t counter = 0;
    while (_isWaiting)
    {
        if (counter > uselessWaitingLimit)
        {
            Engine::Log::Info("waiting: no player for " + std::to_string(counter) +
                              " checks, closing the room and stopping the server");
            if (Corvid::Network::Room* room = Corvid::Network::CorvidNetwork::CurrentRoom())
                room->SetIsOpen(false);
            if (_networkStart != nullptr)
                _networkStart->StartRoutine(_networkStart->StopServer(""));
            co_return;
        }
        counter = UserCount() > 0 ? 0 : counter + 1;
        co_await Engine::WaitForSeconds(1.0f);
    }
}

} // namespace Wobbly
