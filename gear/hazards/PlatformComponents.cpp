/*
 * Enters the moving gear of this directory in the engine's component registry, pairing a name with
 * a class for each. Borders and the train come first, followed by platforms, rotators, belts and
 * the slide. The function keeps no state of its own, and a class without a line here is not
 * registered by it.
 */
#include "gear/hazards/PlatformComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/hazards/ConveyorBelts.h"
#include "gear/hazards/MoveableBorder.h"
#include "gear/hazards/Rotators.h"
#include "gear/hazards/SameFrequency.h"
#include "gear/hazards/SimplePlatforms.h"
#include "gear/hazards/SlideFloor.h"

namespace Wobbly
{

void RegisterPlatformComponents()
{
    using Engine::ComponentRegistry;
    // The string is the content's name for the class and the template argument is the type behind
    // it, so renaming a class must leave its string alone. `BorderBase` has no entry, as it only
    // holds what the borders share.
    ComponentRegistry::Register<MoveableBorder>("MoveableBorder");
    ComponentRegistry::Register<MoveableBorderForStatue>("MoveableBorderForStatue");
    ComponentRegistry::Register<MoveableBorderPlain>("MoveableBorderPlain");
    // A leading underscore marks a class of its own, registered beside its namesake and not as an
    // alias.
    ComponentRegistry::Register<_MoveableBorder>("_MoveableBorder");
    ComponentRegistry::Register<TrainMove>("TrainMove");
    ComponentRegistry::Register<MovingPlatform>("MovingPlatform");
    ComponentRegistry::Register<MoveWall>("MoveWall");
    ComponentRegistry::Register<Swap>("Swap");
    ComponentRegistry::Register<PushStone>("PushStone");
    ComponentRegistry::Register<RotationPointer>("RotationPointer");
    ComponentRegistry::Register<ScrollWheel>("ScrollWheel");
    ComponentRegistry::Register<SpinningWheelArea>("SpinningWheelArea");
    ComponentRegistry::Register<SpinningWheelAreaForMutipleTrigger>("SpinningWheelAreaForMutipleTrigger");
    ComponentRegistry::Register<SpinningWheelRing>("SpinningWheelRing");
    ComponentRegistry::Register<_SpinningCrossManual>("_SpinningCrossManual");
    ComponentRegistry::Register<_SpinningWheelArea>("_SpinningWheelArea");
    ComponentRegistry::Register<RollConveyorBelt>("RollConveyorBelt");
    ComponentRegistry::Register<_RollConveyorBelt>("_RollConveyorBelt");
    ComponentRegistry::Register<RollConveyorBeltPlain>("RollConveyorBeltPlain");
    ComponentRegistry::Register<RollingHammer>("RollingHammer");
    ComponentRegistry::Register<SameFrequency>("SameFrequency");
    ComponentRegistry::Register<SlideFloor>("SlideFloor");
}

} // namespace Wobbly
