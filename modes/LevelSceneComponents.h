#pragma once
// Test support: what a level scene carries beside its gear, for the gear tests that load the authored
// level scenes: the level flows, the start and save points, the navigation mesh and the intro's timeline
// with its shots and its end (a bots' level utility: the tests that include this link the bots).
#include "bots/level/TimelineLoopSignal.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/camera/Camera.h"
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
    Engine::RegisterTimelineComponents();
    Engine::RegisterCameraComponents();
    Engine::ComponentRegistry::Register<TimeLineEnd>("TimeLineEnd");
}

} // namespace Wobbly
