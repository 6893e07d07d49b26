/*
 * Ties each capture component class to a registry name spelled like the class. Level scenes refer
 * to these strings, so renaming a class must leave its string alone, and a new component needs a
 * line of its own here.
 */
#include "gear/modes/capture/CaptureComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/modes/capture/Bulb.h"
#include "gear/modes/capture/BulbManager.h"
#include "gear/modes/capture/OccupyGearBase.h"
#include "gear/modes/capture/OccupyPoints.h"
#include "gear/modes/capture/TeleportGate.h"

namespace Wobbly
{

void RegisterCaptureComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<OccupyGearBase>("OccupyGearBase");
    ComponentRegistry::Register<Bulb>("Bulb");
    ComponentRegistry::Register<BulbManager>("BulbManager");
    ComponentRegistry::Register<BulbMgr_Level14>("BulbMgr_Level14");
    ComponentRegistry::Register<TeleportGate>("TeleportGate");
    ComponentRegistry::Register<TeleportGate_Team>("TeleportGate_Team");
    ComponentRegistry::Register<OccupyPoints>("OccupyPoints");
}

} // namespace Wobbly
