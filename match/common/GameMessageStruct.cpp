/*
 * Stamps a message with the engine's time on construction, finds its configuration, and supplies
 * an all-zero player record wherever there is no player to give.
 */
#include "match/common/GameMessageStruct.h"

#include "engine/time/Time.h"

namespace Wobbly
{

GameMessageStruct::GameMessageStruct(GameMessageType type, const GamePlayerInfoStruct& trigger,
                                     std::optional<std::vector<GamePlayerInfoStruct>> targets,
                                     int32_t effectValue)
    : MessageType(type), TriggerPlayerInfo(trigger), TargetPlayerInfoList(std::move(targets)),
      EffectValue(effectValue), TriggerTime(Engine::Time::TimeSinceStart())
{
}

GameMessageConfig GameMessageStruct::GetConfigData() const
{
    // An item effect with EffectValue 1005 looks up 1005, not 20; a PlayerDrop looks up 5.
    const int32_t id = MessageType == GameMessageType::PropEffect ? EffectValue : static_cast<int32_t>(MessageType);
    try
    {
        return ConfigManager::GetGameMessageData(id);
    }
    catch (const std::exception&)
    {
        // Without its table every message has the all-empty configuration.
        return GameMessageConfig{};
    }
}

GamePlayerInfoStruct GameMessageStruct::FirstTarget() const
{
    return HasTargets() ? TargetPlayerInfoList->front() : EmptyPlayerInfo();
}

GamePlayerInfoStruct EmptyPlayerInfo()
{
    GamePlayerInfoStruct empty;
    // The only field whose default is not zero: it starts at 2.
    empty.GroupColor = 0;
    return empty;
}

} // namespace Wobbly
