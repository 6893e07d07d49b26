/*
 * Builds one server log line per hazard action and can hold it to the first time for each rider.
 * ActedOnce asks Told whether the rider's instance id is new, then hands over to Acted, which
 * joins type, gear, action and rider name into a single string.
 */
#include "gear/hazards/HazardLog.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "gear/core/GearCommon.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerWrapper.h"

namespace Wobbly::HazardLog
{

std::string RiderName(const Engine::SceneObject& character)
{
    const PlayerBase* player = character.GetComponent<PlayerBase>();
    // A character without a player, without a player record or with an empty nickname falls
    // through to its object name.
    const PlayerWrapper* record = player != nullptr ? player->PlayerWrap().get() : nullptr;
    return record != nullptr && !record->NickName().empty() ? record->NickName() : character.GetName();
}

void Acted(std::string_view type, const Engine::Component& gear, std::string_view what,
           const Engine::SceneObject* rider)
{
    if (!GearCommon::IsServer())
        return;
    std::string line;
    line.reserve(96);
    line.append(type).append(": ").append(gear.GetName()).append(" ").append(what);
    if (rider != nullptr)
        line.append(" ").append(RiderName(*rider));
    Engine::Log::Info(line);
}

bool Told::First(const Engine::SceneObject& rider)
{
    const int32_t id = rider.GetInstanceId();
    // The list holds each id once, since an id is added only after this search misses.
    for (int32_t known : ids)
        if (known == id)
            return false;
    ids.push_back(id);
    return true;
}

void ActedOnce(Told& told, std::string_view type, const Engine::Component& gear, std::string_view what,
               const Engine::SceneObject& rider)
{
    // Phones tell nothing, so they need not remember either.
    if (GearCommon::IsServer() && told.First(rider))
        Acted(type, gear, what, &rider);
}

} // namespace Wobbly::HazardLog
