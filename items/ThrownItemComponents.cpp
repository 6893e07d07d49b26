/*
 * Ties thrown-item component classes to text names that are spelled exactly like the classes. It
 * runs as one flat pass: the transmitters go through RegisterItem, while the world objects they
 * belong with go straight to ComponentRegistry. The function keeps no state of its own.
 */
#include "items/ThrownItemComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/core/EffectPause.h"
#include "items/BananaPeel.h"
#include "items/Bomb.h"
#include "items/Boomerang.h"
#include "items/ItemComponents.h"
#include "items/ItemManager.h"
#include "items/ItemTrailerMaker.h"
#include "items/Magnet.h"
#include "items/Smoke.h"
#include "items/Sticky.h"
#include "items/ThrownItemSupport.h"
#include "items/Wind.h"

namespace Wobbly
{

void RegisterThrownItemComponents()
{
    using Engine::ComponentRegistry;
    RegisterItem<BombTransmitter>("BombTransmitter");
    RegisterItem<BoomerangTransmitter>("BoomerangTransmitter");
    RegisterItem<BananaPeelTransmitter>("BananaPeelTransmitter");
    // BoomArea and BoomerangTriggerArea are component types in their own right, so each needs its
    // own entry beside the bomb and the boomerang.
    ComponentRegistry::Register<Bomb>("Bomb");
    ComponentRegistry::Register<BoomArea>("BoomArea");
    ComponentRegistry::Register<Boomerang>("Boomerang");
    ComponentRegistry::Register<BoomerangTriggerArea>("BoomerangTriggerArea");
    ComponentRegistry::Register<BananaPeel>("BananaPeel");
    RegisterItem<MagnetTransmitter>("MagnetTransmitter");
    ComponentRegistry::Register<Magnet>("Magnet");
    RegisterItem<StickyTransmitter>("StickyTransmitter");
    ComponentRegistry::Register<Sticky>("Sticky");
    RegisterItem<SmokeTransmitter>("SmokeTransmitter");
    ComponentRegistry::Register<Smoke>("Smoke");
    RegisterItem<WindTransmitter>("WindTransmitter");
    ComponentRegistry::Register<Wind>("Wind");
    // The last three have no transmitter in this list, and EffectPause comes from the gear core
    // rather than from the items.
    ComponentRegistry::Register<EffectPause>("EffectPause");
    ComponentRegistry::Register<MagnetLine>("MagnetLine");
    ComponentRegistry::Register<ItemTrailerMaker>("ItemTrailerMaker");
}

} // namespace Wobbly
