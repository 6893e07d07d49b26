#pragma once
// A snowball of the snow level. The server collects it for every character that touches it, human or
// bot, once per ball: the snow flow counts the point and the ball is removed through the gear factory.
// Only the gear base's fields are synchronised. Main thread only.
#include "gear/core/CorvidGearBase.h"

namespace Wobbly
{

class SnowBall : public CorvidGearBase
{
public:
    bool IsReadyToTrigger(float deltaTime) override;
    void OnPlayerEnterServer(PlayerBase& player) override;

    bool collected = false;

    CORVID_RPC_CLASS(SnowBall, CorvidGearBase)
};

} // namespace Wobbly
