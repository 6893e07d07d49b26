#include "match/BackFillManager.h"

#include "engine/scene/Ref.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "framework/config/AppConfig.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/GamePrepareController.h"
#include "match/IAIProvider.h"
#include "match/IMatchMaking.h"
#include "match/NetworkStart.h"
#include "match/PlayersCountLimits.h"
#include "player/roster/PlayerManager.h"

#include <limits>

namespace Wobbly
{

GameModeController* BackFillManager::ModeController() const
{
    return _networkStart != nullptr ? _networkStart->modeController() : nullptr;
}

IMatchMaking* BackFillManager::MatchMaking() const
{
    const GameFlowController* controller = GameFlowController::Instance();
    return controller != nullptr ? controller->MatchMaking() : nullptr;
}

void BackFillManager::Backfill(int32_t playerCount)
{
    IMatchMaking* matchMaking = MatchMaking();
    if (matchMaking == nullptr)
    {
        _isBackfilling = false;
        return;
    }
    Engine::Ref<BackFillManager> self(this);
    matchMaking->StartPollBackFill(playerCount,
                                   [self](bool success)
                                   {
                                       BackFillManager* manager = self.Get();
                                       if (manager == nullptr)
                                           return;
                                       manager->_isBackfilling = false;
                                       Engine::Log::Info(std::string("backfill: ended ") +
                                                         (success ? "with success" : "without success"));
                                   });
}

void BackFillManager::StartBackFill(GameMode mode)
{
    const GameModeController* match = ModeController();
    const AppConfig* config = AppConfig::Instance();
    if (match == nullptr || config == nullptr)
        return;
    switch (mode)
    {
    case GameMode::Relax:
        _isBackfilling = true;
        StartRoutine(
            GenAiWhileWaiting(match->PlayerNum, match->PlayerNum,
                              static_cast<float>(config->Config().matchMakingConfig.backfill_timeout)));
        Backfill(match->PlayerNum);
        return;
    case GameMode::Elimination:
    case GameMode::GroupCompetition:
    {
        const PlayersCountLimit* limit = PlayersCountLimits::GetPlayersCountLimit(match->BasisPoint, mode);
        const int32_t users = limit != nullptr ? limit->MinPlayers : match->PlayerNum;
        const float timeout = static_cast<float>(PlayersCountLimits::GetMaxWaitTime(match->BasisPoint, mode));
        _isBackfilling = true;
        StartRoutine(GenAiWhileWaiting(users, match->PlayerNum, timeout));
        Backfill(users);
        return;
    }
    }
}

bool BackFillManager::HasEnoughUsers() const
{
    const GameModeController* match = ModeController();
    const PlayerManager* roster = PlayerManager::Instance();
    if (match == nullptr || roster == nullptr ||
        !GamePrepareController::PlacesFilled(*roster, match->PlayerNum))
        return false;
    switch (match->GameMode)
    {
    case GameMode::Relax:
    case GameMode::Elimination:
    case GameMode::GroupCompetition:
        return !match->HasUnJoinedUser();
    }
    return false;
}

Engine::Routine BackFillManager::GenAiWhileWaiting(int32_t targetUsers, int32_t targetTotal, float timeout)
{
    float elapsed = 0.0f;
    const float rate =
        timeout > 0.0f ? static_cast<float>(targetTotal) / timeout : std::numeric_limits<float>::max();
    while (true)
    {
        const GamePrepareController* prepare =
            _networkStart != nullptr ? _networkStart->prepareController() : nullptr;
        IMatchMaking* matchMaking = MatchMaking();
        if (prepare == nullptr || !prepare->IsWaiting())
        {
            if (matchMaking != nullptr)
                matchMaking->StopPollBackFill();
            co_return;
        }
        if (elapsed >= timeout && matchMaking != nullptr)
            matchMaking->StopPollBackFill();
        const bool spawnNow = Engine::Random::Value() <= rate * kStep || elapsed >= timeout;
        const PlayerManager* roster = PlayerManager::Instance();
        IAIProvider* bots = IAIProvider::Current();
        if (roster != nullptr && bots != nullptr)
        {
            if (_isBackfilling && roster->UserCount() < targetUsers)
            {
                // One place stays free for a human.
                if (roster->TotalPlaying() < targetTotal - 1 && spawnNow)
                    bots->SpawnAI();
                if (roster->TotalPlaying() >= targetTotal)
                    bots->DeSpawnOneAI();
            }
            else
            {
                bots->SpawnAI();
                if (roster->TotalPlaying() > targetTotal)
                    bots->DeSpawnOneAI();
            }
        }
        elapsed += kStep;
        co_await Engine::WaitForSeconds(kStep);
    }
}

} // namespace Wobbly
