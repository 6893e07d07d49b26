#include "player/character/CharacterComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "player/character/CharacterRendering.h"
#include "player/character/Player.h"
#include "player/character/Player_AI.h"
#include "player/commands/AdvancedWalkerControllerCmd.h"
#include "player/commands/CharacterInputCommand.h"
#include "player/commands/PlayerCommandController.h"
#include "player/commands/RagdollMasterCorrectionCallback.h"
#include "player/commands/TurnTowardControllerVelocityCmd.h"
#include "player/walker/WalkerComponents.h"

namespace Wobbly
{

namespace
{
bool CarriesHumanCharacter(const Engine::SceneObject& object)
{
    return object.GetComponent<Player>() != nullptr;
}
} // namespace

void RegisterCharacterComponents()
{
    using Engine::ComponentRegistry;
    RegisterWalkerComponents();
    ComponentRegistry::Register<Player>("Player");
    ComponentRegistry::Register<Player_AI>("Player_AI");
    ComponentRegistry::Register<AdvancedWalkerControllerCmd>("AdvancedWalkerControllerCmd");
    ComponentRegistry::Register<TurnTowardControllerVelocityCmd>("TurnTowardControllerVelocityCmd");
    ComponentRegistry::Register<CharacterInputCommand>("CharacterInputCommand");
    ComponentRegistry::Register<PlayerCommandController>("PlayerCommandController");
    ComponentRegistry::Register<RagdollMasterCorrectionCallback>("RagdollMasterCorrectionCallback");
    ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::Register<NamePanelText>("NamePanelText");
    ComponentRegistry::Register<PointLight>("PointLight");
    Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent = &CarriesHumanCharacter;
}

} // namespace Wobbly
