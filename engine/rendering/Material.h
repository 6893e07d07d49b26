#pragma once
// The headless material state: what gear, items and characters write as their looks, and what gear logic
// reads back on every peer (an air stream's push follows its "_Power"). Nothing here draws; a material is
// a named bag of shader properties. Setting a property that exists does not allocate, so per-frame writes
// ("_Offset" of a belt) stay cheap.
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/rendering/Shader.h"
#include "engine/rendering/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine
{

class FieldVisitor;

class Material
{
public:
    Material() = default;
    explicit Material(std::string materialName) : name(std::move(materialName)) {}

    std::string name;
    // Null when the material names none.
    std::shared_ptr<Shader> shader;

    // A property of any kind with this name was declared or set.
    bool HasProperty(std::string_view property) const;

    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    int32_t GetInt(std::string_view property) const;
    void SetInt(std::string_view property, int32_t value);
    Vector4 GetVector(std::string_view property) const;
    void SetVector(std::string_view property, Vector4 value);
    // The main colour is "_Color" unless a property is named.
    Color GetColor(std::string_view property = kColor) const;
    void SetColor(std::string_view property, Color value);
    void SetColor(Color value) { SetColor(kColor, value); }
    // A texture by asset name, and its offset and scale. Naming another texture drops the pixels
    // set with the texture itself.
    std::string_view GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::string_view texture);
    // The texture itself (its name becomes the property's name); null when only a name was set.
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> GetTextureObject(std::string_view property) const;
    Vector2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);

    // Content: { "name": ..., "shader": ..., "floats": {..}, "ints": {..}, "vectors": {..}, "colors": {..},
    // "textures": {..} } as arrays of {"name", "value"} records.
    void Fields(FieldVisitor& f);

    static constexpr std::string_view kColor = "_Color";

private:
    template <typename T> struct Entry
    {
        std::string name;
        T value{};
    };
    struct TextureEntry
    {
        std::string name;
        std::string texture;
        Vector2 offset{};
        Vector2 scale{1.0f, 1.0f};
        std::shared_ptr<Texture2D> object;
    };
    template <typename T> static const T* Find(const std::vector<Entry<T>>& list, std::string_view property);
    template <typename T> static void Put(std::vector<Entry<T>>& list, std::string_view property, T value);
    const TextureEntry* FindTexture(std::string_view property) const;
    TextureEntry& TextureSlot(std::string_view property);

    std::vector<Entry<float>> floats_;
    std::vector<Entry<int32_t>> ints_;
    std::vector<Entry<Vector4>> vectors_;
    std::vector<Entry<Color>> colors_;
    std::vector<TextureEntry> textures_;
};

// The materials content names, as shared assets. Renderers loaded from content share the registered
// material; a renderer's own instance is a copy made on first use. Main thread only.
class MaterialLibrary
{
public:
    static void Register(std::shared_ptr<Material> material);
    // The registered material, or a new empty one of that name, registered so later lookups share it.
    // Null for an empty name.
    static std::shared_ptr<Material> Get(std::string_view name);
    static std::shared_ptr<Material> Find(std::string_view name);
    static void Clear();
};

// A material field of a component, stored in files as the material's name.
void MaterialField(FieldVisitor& f, std::string_view name, std::shared_ptr<Material>& material);

} // namespace Engine
