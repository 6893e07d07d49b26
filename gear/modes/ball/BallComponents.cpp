/*
 * Binds the ball game's component classes to the text names by which scenes and templates refer to
 * them, so it has to run before such content is loaded.
 */
#include "gear/modes/ball/BallComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/modes/ball/SpeedBall.h"
#include "gear/modes/ball/SpeedBallCmd.h"
#include "gear/modes/ball/SpeedBallEmitter.h"
#include "gear/modes/ball/SpeedBallGate.h"

namespace Wobbly
{

void RegisterBallComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<SpeedBall>("SpeedBall");
    ComponentRegistry::Register<SpeedBallCmd>("SpeedBallCmd");
    // The ball room test registers its own class under this name afterwards to replace this one.
    ComponentRegistry::Register<SpeedBallController>("SpeedBallController");
    ComponentRegistry::Register<SpeedBallEmitter>("SpeedBallEmitter");
    ComponentRegistry::Register<SpeedBallGate>("SpeedBallGate");
    ComponentRegistry::Register<SpeedBallGateCmd>("SpeedBallGateCmd");
    ComponentRegistry::Register<SpeedBallBox>("SpeedBallBox");
}

} // namespace Wobbly
