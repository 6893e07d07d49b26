/*
 * Ties each bumper component class to the string that level files use for it. Registration has to
 * come before such a level is loaded. The strings are a contract with the level data: a class may
 * be renamed freely, but a changed string no longer matches existing levels.
 */
#include "gear/modes/bump/BumpComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/modes/bump/Bumpper.h"
#include "gear/modes/bump/BumpperGates.h"
#include "gear/modes/bump/BumpperGenerator.h"
#include "gear/modes/bump/MinatairBumpper.h"

namespace Wobbly
{

void RegisterBumpComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Bumpper>("Bumpper");
    ComponentRegistry::Register<BumpperGenerator>("BumpperGenerator");
    ComponentRegistry::Register<BumpperGate>("BumpperGate");
    ComponentRegistry::Register<BumpperGateCenter>("BumpperGateCenter");
    ComponentRegistry::Register<BullWarningGrid>("BullWarningGrid");
    ComponentRegistry::Register<BullWarningManager>("BullWarningManager");
    ComponentRegistry::Register<MinatairBumpper>("MinatairBumpper");
    ComponentRegistry::Register<MinatairBumpperGenerator>("MinatairBumpperGenerator");
}

} // namespace Wobbly
