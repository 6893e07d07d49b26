#pragma once
// The components a bot template carries beside its input, as the input and the bot set-up use them:
// the trigger sensor around the bot, its automatic attack habit and the warning volumes below its
// character. Their classes implement these.
#include "bots/BotEnums.h"
#include "player/items/ItemSlotServices.h"

namespace Wobbly
{

// The trigger sensor: the characters near the bot. The item slot finds it by the mark it derives from.
class IAiTriggerSensor : public IAiTriggerArea
{
public:
    // Somebody, of any group, is inside.
    virtual bool HasAnyPlayer() const = 0;
};

// The automatic attack habit, which the bot set-up tunes per mode.
class IAiAttackBehaviour
{
public:
    virtual ~IAiAttackBehaviour() = default;
    virtual void SetEnable(bool enable) = 0;
    virtual void SetAiGroupType(AiGroupType group) = 0;
    virtual void SetAttackInterval(float seconds) = 0;
    virtual void SetProbability(float probability) = 0;
};

// A warning volume below a bot's character; the generic input switches these off at its start.
class IWarningArea
{
public:
    virtual ~IWarningArea() = default;
};

} // namespace Wobbly
