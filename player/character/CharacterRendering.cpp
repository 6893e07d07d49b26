#include "player/character/CharacterRendering.h"

#include <set>

namespace Wobbly
{
namespace
{
std::set<std::string>& Textures()
{
    static std::set<std::string> textures;
    return textures;
}
std::map<std::string, std::shared_ptr<const CharacterMaterial>>& Materials()
{
    static std::map<std::string, std::shared_ptr<const CharacterMaterial>> materials;
    return materials;
}
} // namespace

void SkinnedMeshRenderer::Fields(Engine::FieldVisitor& f)
{
    std::vector<std::string> names;
    for (const auto& m : materials)
        names.push_back(m ? m->name : std::string());
    f.Field("materials", names);
    if (names.size() != materials.size() ||
        !std::equal(names.begin(), names.end(), materials.begin(),
                    [](const std::string& n, const auto& m) { return m && m->name == n; }))
    {
        materials.clear();
        for (const std::string& n : names)
        {
            std::shared_ptr<CharacterMaterial> m = CharacterAssets::FindMaterial(n);
            if (!m)
            {
                m = std::make_shared<CharacterMaterial>();
                m->name = n;
            }
            materials.push_back(std::move(m));
        }
    }
}

void CharacterAssets::RegisterTexture(const std::string& name)
{
    Textures().insert(name);
}

void CharacterAssets::RegisterMaterial(std::shared_ptr<CharacterMaterial> material)
{
    if (material)
        Materials()[material->name] = std::move(material);
}

bool CharacterAssets::HasTexture(const std::string& name)
{
    return Textures().count(name) != 0;
}

std::shared_ptr<CharacterMaterial> CharacterAssets::FindMaterial(const std::string& name)
{
    auto it = Materials().find(name);
    return it == Materials().end() ? nullptr : std::make_shared<CharacterMaterial>(*it->second);
}

void CharacterAssets::Clear()
{
    Textures().clear();
    Materials().clear();
}

} // namespace Wobbly
