/*
 * Fills the component registry with the floor gear, tying a C++ type to a text key in every entry.
 * It holds no state of its own, and a type can be found under its key only after the function has
 * run, so the call has to come before loading a level that uses these keys.
 */
#include "gear/core/FloorComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/core/AirBlow.h"
#include "gear/core/AirBlowBehaviour.h"
#include "gear/core/AnyDoor.h"
#include "gear/core/BreakableObstacle.h"
#include "gear/core/BrokenDoor.h"
#include "gear/core/BrokenFloor.h"
#include "gear/core/BrokenFloorManager.h"
#include "gear/core/BrokenFloorSeveral.h"
#include "gear/core/BrokenFloorUseAnim.h"
#include "gear/core/FanButton.h"
#include "gear/core/FanSwitch.h"
#include "gear/core/Gate_TwoWay.h"
#include "gear/core/InitiationDoorOpen.h"
#include "gear/core/SimpleButton.h"
#include "gear/core/StageSelector.h"
#include "gear/core/TimedLevelEffects.h"

namespace Wobbly
{

// The keys are plain text and the compiler doesn't compare them with the class names. Renaming a
// class leaves the levels working as long as its key stays the same; changing a key breaks the
// levels that use the old one.
void RegisterFloorComponents()
{
    using Engine::ComponentRegistry;
    // Breaking floors.
    ComponentRegistry::Register<BrokenFloorSeveral>("BrokenFloorSeveral");
    ComponentRegistry::Register<BrokenFloor>("BrokenFloor");
    ComponentRegistry::Register<BrokenFloorUseAnim>("BrokenFloorUseAnim");
    // This type has no header of its own among the includes; like StageClock and OpenDoor below,
    // it comes in with a related one.
    ComponentRegistry::Register<BrokenFloorUseAnim_Repeat>("BrokenFloorUseAnim_Repeat");
    ComponentRegistry::Register<BrokenFloorManager>("BrokenFloorManager");
    ComponentRegistry::Register<BrokenFloorLevel>("BrokenFloorLevel");
    // Fans and air streams.
    ComponentRegistry::Register<FanSwitch>("FanSwitch");
    ComponentRegistry::Register<FanButton>("FanButton");
    ComponentRegistry::Register<AirBlow>("AirBlow");
    ComponentRegistry::Register<AirBlowBehaviour>("AirBlowBehaviour");
    // Gates, doors and obstacles.
    ComponentRegistry::Register<Gate_TwoWay>("Gate_TwoWay");
    ComponentRegistry::Register<InitiationDoorOpen>("InitiationDoorOpen");
    ComponentRegistry::Register<BrokenDoor>("BrokenDoor");
    ComponentRegistry::Register<ModelLevel19>("ModelLevel19");
    ComponentRegistry::Register<AnimSyncLevel19>("AnimSyncLevel19");
    ComponentRegistry::Register<BreakableObstacle>("BreakableObstacle");
    ComponentRegistry::Register<SimpleButton>("SimpleButton");
    ComponentRegistry::Register<OpenDoor>("OpenDoor");
    ComponentRegistry::Register<SlideDoor>("SlideDoor");
    // Stage selector and clock.
    ComponentRegistry::Register<StageSelector>("StageSelector");
    ComponentRegistry::Register<StageClock>("StageClock");
    // Timed level effects.
    ComponentRegistry::Register<ElectricBallGroup>("ElectricBallGroup");
    ComponentRegistry::Register<TeleportPointEffect>("TeleportPointEffect");
    ComponentRegistry::Register<IndicatorBallLightEffect>("IndicatorBallLightEffect");
    ComponentRegistry::Register<TrafficLight>("TrafficLight");
    // The spelling is part of the key. Correcting it here alone would cut off levels that store it
    // this way.
    ComponentRegistry::Register<LasterAnimSelecter>("LasterAnimSelecter");
    ComponentRegistry::Register<CakeOnConveyAnimatiorController>("CakeOnConveyAnimatiorController");
}

} // namespace Wobbly
