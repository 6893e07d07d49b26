#include "gear/hazards/HazardLog.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "gear/core/GearCommon.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerWrapper.h"

#include <cstdint>
#include <unordered_set>

namespace Wobbly::HazardLog
{

std::string RiderName(const Engine::SceneObject& character)
{
    const PlayerBase* player = character.GetComponent<PlayerBase>();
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

void ActedOnce(std::string_view type, const Engine::Component& gear, std::string_view what,
               const Engine::SceneObject& rider)
{
    if (!GearCommon::IsServer())
        return;
    // Instance ids are never reused, so a pair seen in an earlier level cannot come back.
    static std::unordered_set<uint64_t> told;
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(gear.GetInstanceId())) << 32) |
                         static_cast<uint32_t>(rider.GetInstanceId());
    if (told.insert(key).second)
        Acted(type, gear, what, &rider);
}

} // namespace Wobbly::HazardLog
