/*
 * Keeps known texture names in one process-wide set and hands materials to the engine's shared
 * library.
 */
#include "player/character/CharacterRendering.h"

#include <set>

namespace Wobbly
{
namespace
{
// Built on first use, so registration does not depend on the order of static initialisation.
std::set<std::string>& Textures()
{
    static std::set<std::string> textures;
    return textures;
}
} // namespace

void CharacterAssets::RegisterTexture(const std::string& name)
{
    Textures().insert(name);
}

void CharacterAssets::RegisterMaterial(std::shared_ptr<Engine::Material> material)
{
    Engine::MaterialLibrary::Register(std::move(material));
}

bool CharacterAssets::HasTexture(const std::string& name)
{
    return Textures().count(name) != 0;
}

std::shared_ptr<Engine::Material> CharacterAssets::FindMaterial(const std::string& name)
{
    std::shared_ptr<Engine::Material> found = Engine::MaterialLibrary::Find(name);
    // Copying keeps a change to one character's material off the registered one.
    return found ? std::make_shared<Engine::Material>(*found) : nullptr;
}

// Empties the engine's whole material library, including materials registered by other code.
void CharacterAssets::Clear()
{
    Textures().clear();
    Engine::MaterialLibrary::Clear();
}

} // namespace Wobbly
