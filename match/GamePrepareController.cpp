#include "match/GamePrepareController.h"

#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "match/BackFillManager.h"
#include "match/GameModeController.h"
#include "match/IAIProvider.h"
#include "match/NetworkStart.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/model/Room.h"
#include "player/roster/PlayerManager.h"

namespace Wobbly
{
namespace
{
bool MatchMakingEnabled()
{
    const AppConfig* config = AppConfig::Instance();
    return config != nullptr && config->Config().matchMakingConfig.enableMatchMaking;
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
    while (!CanStartGame())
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
    const bool full = roster->TotalPlaying() == mode->PlayerNum;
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
