#pragma once
// The retained rendering model of a character's avatar that the team colours, the ink effect and the
// hunt mode's light change, and that tests inspect: skinned mesh renderers with their materials, a
// material's base texture and integer shader switches, and a point light. Nothing here draws.
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Wobbly
{

// A material: its name, its base texture ("_BaseMap", by texture name) and its integer switches.
class CharacterMaterial
{
public:
    static constexpr const char* kBaseMap = "_BaseMap";

    std::string name;
    // Empty when the material has no base-map property.
    bool hasBaseMap = true;
    std::string baseMap;
    std::map<std::string, int32_t> switches;

    bool HasProperty(const std::string& property) const
    {
        return property == kBaseMap ? hasBaseMap : switches.count(property) != 0;
    }
    int32_t GetInt(const std::string& property) const
    {
        auto it = switches.find(property);
        return it == switches.end() ? 0 : it->second;
    }
    void SetInt(const std::string& property, int32_t value) { switches[property] = value; }
};

// A skinned mesh renderer of the avatar; its scene object's name tells body from suit.
class SkinnedMeshRenderer : public Engine::Component
{
public:
    std::vector<std::shared_ptr<CharacterMaterial>> materials;

    std::shared_ptr<CharacterMaterial> material() const { return materials.empty() ? nullptr : materials[0]; }
    void SetMaterial(std::shared_ptr<CharacterMaterial> m)
    {
        if (materials.empty())
            materials.push_back(std::move(m));
        else
            materials[0] = std::move(m);
    }
    void Fields(Engine::FieldVisitor& f);
};

// A point light on the character (the hunt mode's ghosts).
class PointLight : public Engine::Component
{
public:
    Engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("color", color);
        f.Field("intensity", intensity);
        f.Field("range", range);
    }
};

// A text label of the name panel: the name, or the lobby team number.
class NamePanelText : public Engine::Component
{
public:
    enum class Kind : int32_t
    {
        Name = 0,
        TeamNumber = 1,
    };
    Kind kind = Kind::Name;
    std::string text;
    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("kind", kind);
        f.Field("text", text);
    }
};

// The textures and materials a character looks up by name (the asset loader's view of them): content and
// tests register what exists. Main thread only.
class CharacterAssets
{
public:
    static void RegisterTexture(const std::string& name);
    static void RegisterMaterial(std::shared_ptr<CharacterMaterial> material);
    static bool HasTexture(const std::string& name);
    // A fresh copy of the registered material (each renderer gets its own instance); null when absent.
    static std::shared_ptr<CharacterMaterial> FindMaterial(const std::string& name);
    static void Clear();
};

} // namespace Wobbly
