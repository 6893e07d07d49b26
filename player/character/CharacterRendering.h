#pragma once
// What a character's avatar shows beyond the engine's renderers and materials (engine/rendering): the
// hunt mode's point light, the name panel's labels and the textures and materials looked up by name.
// Nothing here draws.
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Color.h"
#include "engine/rendering/Material.h"
#include "engine/scene/Component.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Wobbly
{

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
    // The material property of a character's base texture.
    static constexpr const char* kBaseMap = "_BaseMap";

    static void RegisterTexture(const std::string& name);
    static void RegisterMaterial(std::shared_ptr<Engine::Material> material);
    static bool HasTexture(const std::string& name);
    // A fresh copy of the registered material (each renderer gets its own instance); null when absent.
    static std::shared_ptr<Engine::Material> FindMaterial(const std::string& name);
    static void Clear();
};

} // namespace Wobbly
