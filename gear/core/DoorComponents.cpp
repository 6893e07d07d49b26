/*
 * Fills the component registry with the door, switch, trap and level utility types, so that level
 * data can name them by string. Each call ties one C++ type to one text key, and here the key
 * equals the type's name. Registration has to come before the loading of data that uses these
 * keys.
 */
#include "gear/core/DoorComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/core/DoorLeaves.h"
#include "gear/core/DoorSwitch.h"
#include "gear/core/LevelUtilities.h"
#include "gear/core/PolarityDoors.h"
#include "gear/core/SectorTrap.h"
#include "gear/core/SingleWayDoor.h"
#include "gear/core/SwitchDoor.h"
#include "gear/core/SwitchDoorFast.h"
#include "gear/core/TrapDoors.h"

namespace Wobbly
{

void RegisterDoorComponents()
{
    using Engine::ComponentRegistry;
    // The key is a literal of its own and does not follow the type. Renaming the class leaves
    // stored data readable as long as the string stays as it is.
    ComponentRegistry::Register<DoorSwitch>("DoorSwitch");
    ComponentRegistry::Register<SwitchDoorFast>("SwitchDoorFast");
    ComponentRegistry::Register<SwitchDoorStartBorder>("SwitchDoorStartBorder");
    ComponentRegistry::Register<ModifySwitchDoor>("ModifySwitchDoor");
    ComponentRegistry::Register<SwitchDoor>("SwitchDoor");
    ComponentRegistry::Register<SwitchDoorFastOriginal>("SwitchDoorFastOriginal");
    ComponentRegistry::Register<SwitchDoorByScale>("SwitchDoorByScale");
    ComponentRegistry::Register<RotatingSwitchDoor>("RotatingSwitchDoor");
    ComponentRegistry::Register<SwitchDoorNav>("SwitchDoorNav");
    ComponentRegistry::Register<ScaleConstraint>("ScaleConstraint");
    ComponentRegistry::Register<SingleWayDoor>("SingleWayDoor");
    ComponentRegistry::Register<SingleWayDoorTrigger>("SingleWayDoorTrigger");
    ComponentRegistry::Register<Door>("Door");
    ComponentRegistry::Register<RythmedDoor>("RythmedDoor");
    ComponentRegistry::Register<RandomDoor>("RandomDoor");
    ComponentRegistry::Register<PolarityDoor>("PolarityDoor");
    ComponentRegistry::Register<PolarityDoorsHandle>("PolarityDoorsHandle");
    ComponentRegistry::Register<PolarityDoorsSystem>("PolarityDoorsSystem");
    ComponentRegistry::Register<Trap_Rectangle>("Trap_Rectangle");
    ComponentRegistry::Register<Trap_Ring>("Trap_Ring");
    ComponentRegistry::Register<Trap_Sector>("Trap_Sector");
    ComponentRegistry::Register<Trap_SectorController>("Trap_SectorController");
    ComponentRegistry::Register<Trap_SectorMask>("Trap_SectorMask");
    // Keys are matched letter by letter, so this spelling is part of the data format. Changing it
    // here alone would cut off level data that uses it.
    ComponentRegistry::Register<SquzzeArea>("SquzzeArea");
    ComponentRegistry::Register<PointGroup>("PointGroup");
    ComponentRegistry::Register<IgnoreAirWall>("IgnoreAirWall");
    ComponentRegistry::Register<JudgeAnimSpeed>("JudgeAnimSpeed");
    ComponentRegistry::Register<CannonAnimationAgent>("CannonAnimationAgent");
}

} // namespace Wobbly
