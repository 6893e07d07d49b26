/*
 * Binds component classes to their scene names in the engine's registry, one call per class.
 */
#include "match/tools/DevelopmentToolComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "match/tools/CharacterUpTest.h"
#include "match/tools/StayArea.h"
#include "match/tools/TestGameMessage.h"
#include "match/tools/TestLevelDevSpawnAI.h"

namespace Wobbly
{

void RegisterDevelopmentToolComponents()
{
    using Engine::ComponentRegistry;
    // The string is independent of the class name, so renaming a class must leave it as it is for
    // scenes to match.
    ComponentRegistry::Register<StayArea>("StayArea");
    ComponentRegistry::Register<TestLevelDevSpawnAI>("TestLevelDevSpawnAI");
    ComponentRegistry::Register<TestLevelDevAiState>("TestLevelDevAiState");
    ComponentRegistry::Register<CharacterUpTest>("CharacterUpTest");
    ComponentRegistry::Register<TestGameMessage>("TestGameMessage");
}

} // namespace Wobbly
