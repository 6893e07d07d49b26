/*
 * Fills the component registry with the types that character templates list by name, and opens the
 * network layer to the human character. Registration is process-wide and has to come before a
 * character template is loaded, since loading looks the names up. The permission to instantiate is
 * given in two places, once on the room's board and once on each authority passed in, both using
 * the same template constant.
 */
#include "player/character/CharacterComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "net/objects/commands/CommandPhysicsController.h"
#include "net/objects/facade/RpcAuthority.h"
#include "net/objects/sync/NetObject.h"
#include "net/objects/sync/SyncTransform.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/server/room/ViewStateBoard.h"
#include "player/character/CharacterAvatar.h"
#include "player/character/CharacterRendering.h"
#include "player/character/CollideWithOtherPlayer.h"
#include "player/character/GrabArea.h"
#include "player/character/GrabBehaviour.h"
#include "player/character/Grabable.h"
#include "player/character/Player.h"
#include "player/character/Player_AI.h"
#include "player/character/RandomCreatePlayer.h"
#include "player/commands/AdvancedWalkerControllerCmd.h"
#include "player/commands/CharacterInputCommand.h"
#include "player/commands/PlayerCommandController.h"
#include "player/commands/RagdollMasterCorrectionCallback.h"
#include "player/commands/TurnTowardControllerVelocityCmd.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"
#include "player/walker/WalkerComponents.h"

namespace Wobbly
{

namespace
{
// Handed to the network layer as a plain function pointer, so that layer can ask the question
// without knowing the Player type.
bool CarriesHumanCharacter(const Engine::SceneObject& object)
{
    return object.GetComponent<Player>() != nullptr;
}
} // namespace

void RegisterCharacterComponents()
{
    using Engine::ComponentRegistry;
    // The physics, walker, item and rendering groups register through their own functions; the
    // lines in between add the single types that belong to none of those calls.
    Engine::RegisterPhysicsComponents();
    RegisterWalkerComponents();
    // The item slot and the reset behaviours of the character templates (and the level's save points).
    RegisterItemSlotAndRespawnComponents();
    // The networked parts a character template lists.
    ComponentRegistry::Register<Corvid::Network::CorvidNetworkView>(
        Corvid::Network::CorvidNetworkView::TypeName);
    // The string is the key that template data uses, and it is independent of the C++ class name.
    // Renaming a class leaves it valid; changing the string breaks the templates that list it.
    ComponentRegistry::Register<Corvid::Network::NetObject>("NetObject");
    ComponentRegistry::Register<Corvid::Network::SyncTransform>("SyncTransform");
    ComponentRegistry::Register<Corvid::Network::CommandPhysicsController>("CommandPhysicsController");
    ComponentRegistry::Register<Player>("Player");
    ComponentRegistry::Register<Player_AI>("Player_AI");
    ComponentRegistry::Register<AdvancedWalkerControllerCmd>("AdvancedWalkerControllerCmd");
    ComponentRegistry::Register<TurnTowardControllerVelocityCmd>("TurnTowardControllerVelocityCmd");
    ComponentRegistry::Register<CharacterInputCommand>("CharacterInputCommand");
    ComponentRegistry::Register<PlayerCommandController>("PlayerCommandController");
    ComponentRegistry::Register<RagdollMasterCorrectionCallback>("RagdollMasterCorrectionCallback");
    Engine::RegisterRenderingComponents();
    ComponentRegistry::Register<NamePanelText>("NamePanelText");
    ComponentRegistry::Register<PointLight>("PointLight");
    ComponentRegistry::Register<CharacterAvatar>("CharacterAvatar");
    ComponentRegistry::Register<GrabArea>("GrabArea");
    ComponentRegistry::Register<GrabBehaviour>("GrabBehaviour");
    ComponentRegistry::Register<GrabableEgg>("GrabableEgg");
    ComponentRegistry::Register<CollideWithOtherPlayer>("CollideWithOtherPlayer");
    ComponentRegistry::Register<RandomCreatePlayer>("RandomCreatePlayer");
    // The hook is a static pointer, so it applies to the whole process and stays in place until
    // something overwrites it.
    Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent = &CarriesHumanCharacter;
    // The room lets each phone keep one live character.
    Corvid::Network::Server::ViewStateBoard::Process().AllowCharacterTemplate(kHumanCharacterTemplate);
}

// Works on one authority at a time, unlike the process-wide registration above, so it has to be
// called for each peer that should accept the template from a phone.
void AllowClientCharacterTemplate(Corvid::Network::RpcAuthority& authority)
{
    authority.AllowClientTemplate(kHumanCharacterTemplate);
}

} // namespace Wobbly
