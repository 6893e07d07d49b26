#pragma once
// Test support: what a level scene carries beside its gear, for the gear tests that load the authored
// level scenes: the level flows, the start and save points and the navigation mesh.
#include "engine/navigation/NavigationComponents.h"
#include "gear/modes/GearModesComponents.h"
#include "modes/ModesComponents.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"

namespace Wobbly
{

inline void RegisterLevelSceneComponents()
{
    RegisterModesComponents();
    RegisterGearModesComponents();
    RegisterItemSlotAndRespawnComponents();
    Engine::RegisterNavigationComponents();
}

} // namespace Wobbly
