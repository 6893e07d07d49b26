/*
 * Fills the engine's component registry with the classes a walking character is built from. It
 * keeps no state of its own; the single function binds a class to a string so that character
 * templates can ask for it by name.
 */
#include "player/walker/WalkerComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "player/character/AnimationControl.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CeilingDetector.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"
#include "player/walker/TriggerArea.h"
#include "player/walker/TurnTowardControllerVelocity.h"
#include "player/walker/WobblyWalkerController.h"

namespace Wobbly
{

void RegisterWalkerComponents()
{
    using Engine::ComponentRegistry;
    // The string is the lookup key and is separate from the C++ identifier: a class can be renamed
    // freely, a key cannot.
    ComponentRegistry::Register<Mover>("Mover");
    ComponentRegistry::Register<CeilingDetector>("CeilingDetector");
    ComponentRegistry::Register<CharacterKeyboardInput>("CharacterKeyboardInput");
    ComponentRegistry::Register<DummyCharacterInput>("DummyCharacterInput");
    ComponentRegistry::Register<AdvancedWalkerController>("AdvancedWalkerController");
    ComponentRegistry::Register<WobblyWalkerController>("WobblyWalkerController");
    ComponentRegistry::Register<TurnTowardControllerVelocity>("TurnTowardControllerVelocity");
    ComponentRegistry::Register<TriggerArea>("TriggerArea");
    ComponentRegistry::Register<AnimationControl>("AnimationControl");
}

} // namespace Wobbly
