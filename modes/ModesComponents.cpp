#include "modes/ModesComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "modes/race/CorvidGameFlowManager_Fly.h"
#include "modes/race/CorvidGameFlowManager_Goal.h"
#include "modes/race/CorvidGameFlowManager_SameFrequency.h"
#include "modes/race/CorvidGameFlowManager_WoodenMan.h"

namespace Wobbly
{

void RegisterModesComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<CorvidGameFlowManager_Goal>(CorvidGameFlowManager_Goal::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_Fly>(CorvidGameFlowManager_Fly::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_SameFrequency>(
        CorvidGameFlowManager_SameFrequency::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_WoodenMan>(CorvidGameFlowManager_WoodenMan::TypeName);
}

} // namespace Wobbly
