#pragma once
// A ball of the ball game as the character's kick command sees it. Both ball classes implement it; the
// character's server handler finds it on the ball's view object. Main thread only.
#include "engine/math/Vector3.h"

namespace Wobbly
{

class PlayerBase;

class ISpeedBallTarget
{
public:
    virtual ~ISpeedBallTarget() = default;
    // Server: the kick of the sending phone's own character. False when the kick is refused (the ball
    // is beyond an honest phone's reach of that character); the caller logs and counts the refusal.
    virtual bool KickFromCommand(PlayerBase& kicker, Engine::Vector3 gearPosition, Engine::Vector3 force) = 0;
};

} // namespace Wobbly
