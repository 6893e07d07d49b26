/*
 * Reads the bot number from the nearest bot character up the hierarchy; -1 gives callers no phase
 * shift.
 */
#include "bots/navigation/BotSchedule.h"

#include "engine/scene/SceneObject.h"
#include "player/character/Player_AI.h"

namespace Wobbly::BotSchedule
{

int32_t BotNumberOf(const Engine::Component& component)
{
    const Player_AI* bot = component.GetSceneObject()->GetComponentInParent<Player_AI>();
    return bot != nullptr ? bot->AINr : -1;
}

} // namespace Wobbly::BotSchedule
