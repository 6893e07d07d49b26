/*
 * Fills the process-wide registries and tables that a battle program needs before it loads a
 * scene. Component types are entered by name, so that a template entry such as "StageSelector" can
 * be turned into an object, and the state packers go in last. The phone client runs the three
 * functions in file order and resets the network facade before the last one, which writes its
 * permissions into the authority it is given.
 */
#include "apps/common/BattleComponents.h"
#include "bots/BotComponents.h"
#include "bots/navigation/AIPathPointManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/navigation/NavigationComponents.h"
#include "gear/core/GearComponents.h"
#include "gear/hazards/HazardComponents.h"
#include "gear/modes/GearModesComponents.h"
#include "items/ItemComponents.h"
#include "modes/ModesComponents.h"
#include "modes/race/CorvidGameFlowManager_Survive.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/interest/ReadyMadeObservables.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/CharacterComponents.h"
#include "player/character/Player.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"
#include "player/roster/PlayerAppraisesConfig.h"
#include "player/roster/PlayerMedal.h"
#include "player/walker/WalkerComponents.h"
#include "sync/generated/StatePackers.h"
#include "ui/avatar/PlayerSkinCreator.h"
#include "ui/camera/CameraPieces.h"
#include "ui/effects/EffectComponents.h"

namespace Wobbly
{
void RegisterBattleComponents()
{
    RegisterGearComponents();
    RegisterHazardComponents();
    RegisterGearModesComponents();
    RegisterItemComponents();
    RegisterModesComponents();
    RegisterItemSlotAndRespawnComponents();
    // The view is registered under its own TypeName constant, so templates must use exactly that
    // name.
    Engine::ComponentRegistry::Register<Corvid::Network::CorvidNetworkView>(
        Corvid::Network::CorvidNetworkView::TypeName);
    Corvid::Network::RegisterReadyMadeObservables();
    RegisterWalkerComponents();
    RegisterCharacterComponents();
    RegisterBotComponents();
    Engine::RegisterNavigationComponents();
    Engine::ComponentRegistry::Register<Engine::Animator>("Animator");
    Engine::ComponentRegistry::Register<Engine::ClipAnimation>("ClipAnimation");
    Engine::RegisterTimelineComponents();
    RegisterAvatarComponents();
    RegisterCameraComponents();
    RegisterEffectComponents();
    // The survive flow reaches the bots' path points through this static hook. The manager is
    // looked up at each call, not captured here, so it may appear or be replaced after
    // registration; while there is none, the call does nothing.
    CorvidGameFlowManager_Survive::ClearBotPathPoints = [](PlayerBase& bot)
    {
        if (AIPathPointManager* points = AIPathPointManager::Instance)
            points->ClearPathPoints(bot);
    };
    // Before the first networked object: the tick engine finds each served gear's record at creation.
    RegisterStatePackers();
}

void LoadBattleTables()
{
    PlayerMedal::InitPlayerMedal();
    PlayerAppraisesConfig::Init();
}

void AllowPhoneCalls(Corvid::Network::RpcAuthority& authority)
{
    AllowClientCharacterTemplate(authority);
    // The permission covers this one call name and holds for every sender, so the handler cannot
    // assume that the call comes from the bot's or player's owner.
    authority.AllowFromAnyPeer(Player::kHeartbeatCall);
}
} // namespace Wobbly
