/*
 * Ties the component classes of the level modes to the names they are registered under, then
 * installs the user guide's hook. It is one flat list run from a single function, and it covers
 * more than the flows: areas, a room, a teleport gate and a character input of the tutorial are in
 * it as well. Each line pairs a class with its name, so a new component needs both its header
 * above and a line below.
 */
#include "modes/ModesComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "modes/field/CorvidGameFlowManager_Ball.h"
#include "modes/field/CorvidGameFlowManager_UnLtdItem.h"
#include "modes/race/CorvidGameFlowManager_Bump.h"
#include "modes/race/CorvidGameFlowManager_Fly.h"
#include "modes/race/CorvidGameFlowManager_Goal.h"
#include "modes/race/CorvidGameFlowManager_Guard.h"
#include "modes/race/CorvidGameFlowManager_SameFrequency.h"
#include "modes/race/CorvidGameFlowManager_Snow.h"
#include "modes/race/CorvidGameFlowManager_Survive.h"
#include "modes/race/CorvidGameFlowManager_WoodenMan.h"
#include "modes/race/GameFlowManager_Pearl.h"
#include "modes/team/CorvidGameFlowManager_TeamBump.h"
#include "modes/team/CorvidGameFlowManager_Bulb.h"
#include "modes/team/CorvidGameFlowManager_CannonHunt_UnBalanceGroup.h"
#include "modes/team/CorvidGameFlowManager_Hunt.h"
#include "modes/tutorial/CorvidGameFlowManager_Newbie.h"
#include "modes/tutorial/GuideCharacterInput.h"
#include "modes/tutorial/NewbieRoom.h"
#include "modes/tutorial/TeleportGate_Newbie.h"
#include "modes/tutorial/UserGuideData.h"

namespace Wobbly
{

// Call it before loading a scene that carries these components, since the names have to be known
// by then; RegisterLevelSceneComponents does so as its first step for the gear tests.
void RegisterModesComponents()
{
    using Engine::ComponentRegistry;
    // The name comes from the class's own TypeName, so it is spelt in one place and a rename there
    // reaches the registration. Class and name on a line must belong together; a pair mixed up by
    // copying still compiles.
    ComponentRegistry::Register<CorvidGameFlowManager_Goal>(CorvidGameFlowManager_Goal::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_Fly>(CorvidGameFlowManager_Fly::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_SameFrequency>(
        CorvidGameFlowManager_SameFrequency::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_WoodenMan>(CorvidGameFlowManager_WoodenMan::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_Survive>(CorvidGameFlowManager_Survive::TypeName);
    // No include above carries this class's name; it is declared through one of the other headers.
    // The same holds for GameFlowManager_GrabTarget, GrabTargetArea, CorvidGameFlowManager_Team
    // and others below, so an include that seems unused may still be needed here.
    ComponentRegistry::Register<CorvidGameFlowManager_9>(CorvidGameFlowManager_9::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_Snow>(CorvidGameFlowManager_Snow::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_Guard>(CorvidGameFlowManager_Guard::TypeName);
    ComponentRegistry::Register<GameFlowManager_Pearl>(GameFlowManager_Pearl::TypeName);
    ComponentRegistry::Register<GameFlowManager_GrabTarget>(GameFlowManager_GrabTarget::TypeName);
    ComponentRegistry::Register<GrabTargetArea>(GrabTargetArea::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_Bump>(CorvidGameFlowManager_Bump::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_UnLtdItem>(CorvidGameFlowManager_UnLtdItem::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_Team>(CorvidGameFlowManager_Team::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_Duck>(CorvidGameFlowManager_Duck::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_TeamBump>(CorvidGameFlowManager_TeamBump::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_Bulb>(CorvidGameFlowManager_Bulb::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_Ball>(CorvidGameFlowManager_Ball::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_UnBalanceGroup>(
        CorvidGameFlowManager_UnBalanceGroup::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_CannonHunt_UnBalanceGroup>(
        CorvidGameFlowManager_CannonHunt_UnBalanceGroup::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_Hunt>(CorvidGameFlowManager_Hunt::TypeName);
    ComponentRegistry::Register<CorvidGameFlowManager_Newbie>(CorvidGameFlowManager_Newbie::TypeName);
    ComponentRegistry::Register<NewbieRoom>(NewbieRoom::TypeName);
    // These three are registered under literal names instead of a TypeName, so renaming one of the
    // classes does not change its registered name, and a typing error in the text is not caught by
    // the compiler.
    ComponentRegistry::Register<GuideCharacterInput>("GuideCharacterInput");
    ComponentRegistry::Register<GuideJumpArea>("GuideJumpArea");
    ComponentRegistry::Register<GuideItemArea>("GuideItemArea");
    ComponentRegistry::Register<TeleportGate_Newbie>(TeleportGate_Newbie::TypeName);
    // The lobby guide hears whether entering a battle worked.
    Game::Data::UserGuideDataUtil::Install();
}

} // namespace Wobbly
