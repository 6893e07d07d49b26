/*
 * Runs the goal race's own start, then loads one walking configuration and hands the same object
 * to each playing character that has a controller.
 */
#include "modes/race/CorvidGameFlowManager_SameFrequency.h"

#include "engine/services/Log.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/PlayerConfigData.h"

namespace Wobbly
{

void CorvidGameFlowManager_SameFrequency::DoGameStart()
{
    CorvidGameFlowManager_Goal::DoGameStart();
    PlayerManager* roster = Roster();
    if (roster == nullptr)
        return;
    const std::shared_ptr<const PlayerConfigData> gait = PlayerConfigData::Load(kSharedGait);
    // Without the configuration the race still goes on, with each character keeping the gait it
    // has.
    if (!gait)
    {
        Engine::Log::Error(std::string("shared-gait race: no walking configuration ") +
                           std::string(PlayerConfigData::kAssetPrefix) + kSharedGait);
        return;
    }
    int32_t walkers = 0;
    for (PlayerBase* character : roster->PlayingPlayerList())
    {
        // Skipped characters are not counted, so the logged number can be smaller than the roster.
        if (character->controller == nullptr)
            continue;
        character->controller->SetupPlayerConfigData(gait);
        ++walkers;
    }
    Engine::Log::Info("SameFrequencyLevel: " + std::to_string(walkers) + " racers walk as " + kSharedGait);
}

} // namespace Wobbly
