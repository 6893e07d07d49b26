#pragma once
// The battle-message relay as level gear sees it: item gear reports, when it is switched off, whom it
// affected. The battle presentation registers the relay (which turns the message into its battle
// message and sends it to every peer); without one nothing is sent. Main thread only.
#include "match/common/GamePlayerInfoStruct.h"

#include <cstdint>
#include <vector>

namespace Wobbly
{

// One item-effect message: the battle message of type PropEffect with the gear owner as trigger player,
// the affected players as targets and the item type as effect value.
struct GearEffectMessage
{
    static constexpr int32_t PropEffect = 20;

    int32_t MessageType = PropEffect;
    GamePlayerInfoStruct TriggerPlayerInfo;
    std::vector<GamePlayerInfoStruct> TargetPlayerInfoList;
    int32_t EffectValue = 0;
    float TriggerTime = 0.0f;
    bool IsCombineMessage = false;
};

class IGearMessageRelay
{
public:
    virtual ~IGearMessageRelay() = default;
    // Sends the message to every peer as the battle message.
    virtual void ClientRPCGameMessage(const GearEffectMessage& message) = 0;

    static IGearMessageRelay* Current();
    static void SetCurrent(IGearMessageRelay* relay);
};

} // namespace Wobbly
