/*
 * Registers the party gear's component types with the ComponentRegistry, each under a fixed string
 * name.
 */
#include "gear/modes/party/PartyComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/modes/party/BombCreatorLevel24.h"
#include "gear/modes/party/BombInLevel24.h"
#include "gear/modes/party/Cup.h"
#include "gear/modes/party/DuckGate.h"
#include "gear/modes/party/Pearl.h"
#include "gear/modes/party/PearlBucket.h"
#include "gear/modes/party/ScoringArea.h"
#include "gear/modes/party/SnowBall.h"
#include "gear/modes/party/SnowBuffer.h"
#include "gear/modes/party/UFOLevel32.h"
#include "gear/modes/party/WoodenMan.h"

namespace Wobbly
{

// Every name is spelled exactly like its type. A new party component needs its header included
// above and its own line here, as nothing in this function finds types by itself.
void RegisterPartyComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<WoodenMan>("WoodenMan");
    ComponentRegistry::Register<UFOLevel32>("UFOLevel32");
    ComponentRegistry::Register<BombCreatorLevel24>("BombCreatorLevel24");
    ComponentRegistry::Register<BombInLevel24>("BombInLevel24");
    ComponentRegistry::Register<DuckGate>("DuckGate");
    ComponentRegistry::Register<Pearl>("Pearl");
    // This type and Pearltree have no header of their own name in the list above; their
    // declarations come in through the headers that are included.
    ComponentRegistry::Register<Pearllevel10>("Pearllevel10");
    ComponentRegistry::Register<Pearltree>("Pearltree");
    ComponentRegistry::Register<PearlBucket>("PearlBucket");
    ComponentRegistry::Register<Cup>("Cup");
    ComponentRegistry::Register<ScoringArea>("ScoringArea");
    ComponentRegistry::Register<SnowBall>("SnowBall");
    ComponentRegistry::Register<SnowBuffer>("SnowBuffer");
}

} // namespace Wobbly
