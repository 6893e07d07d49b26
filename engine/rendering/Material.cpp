#include "engine/rendering/Material.h"

#include "engine/assets/FieldVisitor.h"

#include <algorithm>
#include <map>

namespace Engine
{

template <typename T> const T* Material::Find(const std::vector<Entry<T>>& list, std::string_view property)
{
    for (const Entry<T>& e : list)
        if (e.name == property)
            return &e.value;
    return nullptr;
}

template <typename T> void Material::Put(std::vector<Entry<T>>& list, std::string_view property, T value)
{
    for (Entry<T>& e : list)
        if (e.name == property)
        {
            e.value = value;
            return;
        }
    list.push_back({std::string(property), value});
}

const Material::TextureEntry* Material::FindTexture(std::string_view property) const
{
    for (const TextureEntry& e : textures_)
        if (e.name == property)
            return &e;
    return nullptr;
}

Material::TextureEntry& Material::TextureSlot(std::string_view property)
{
    for (TextureEntry& e : textures_)
        if (e.name == property)
            return e;
    textures_.push_back({std::string(property), {}, {}, {1.0f, 1.0f}, nullptr});
    return textures_.back();
}

bool Material::HasProperty(std::string_view property) const
{
    return Find(floats_, property) || Find(ints_, property) || Find(vectors_, property) ||
           Find(colors_, property) || FindTexture(property);
}

float Material::GetFloat(std::string_view property) const
{
    const float* v = Find(floats_, property);
    return v ? *v : 0.0f;
}
void Material::SetFloat(std::string_view property, float value)
{
    Put(floats_, property, value);
}
int32_t Material::GetInt(std::string_view property) const
{
    const int32_t* v = Find(ints_, property);
    return v ? *v : 0;
}
void Material::SetInt(std::string_view property, int32_t value)
{
    Put(ints_, property, value);
}
Vector4 Material::GetVector(std::string_view property) const
{
    const Vector4* v = Find(vectors_, property);
    return v ? *v : Vector4{};
}
void Material::SetVector(std::string_view property, Vector4 value)
{
    Put(vectors_, property, value);
}
Color Material::GetColor(std::string_view property) const
{
    const Color* v = Find(colors_, property);
    return v ? *v : Color::White();
}
void Material::SetColor(std::string_view property, Color value)
{
    Put(colors_, property, value);
}
std::string_view Material::GetTexture(std::string_view property) const
{
    const TextureEntry* e = FindTexture(property);
    return e ? std::string_view(e->texture) : std::string_view();
}
void Material::SetTexture(std::string_view property, std::string_view texture)
{
    TextureEntry& e = TextureSlot(property);
    if (e.texture != texture)
        e.object.reset();
    e.texture.assign(texture);
}
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture)
{
    TextureEntry& e = TextureSlot(property);
    e.texture = texture ? texture->name : std::string();
    e.object = std::move(texture);
}
std::shared_ptr<Texture2D> Material::GetTextureObject(std::string_view property) const
{
    const TextureEntry* e = FindTexture(property);
    return e ? e->object : nullptr;
}
Vector2 Material::GetTextureScale(std::string_view property) const
{
    const TextureEntry* e = FindTexture(property);
    return e ? e->scale : Vector2{1.0f, 1.0f};
}
void Material::SetTextureScale(std::string_view property, Vector2 scale)
{
    TextureSlot(property).scale = scale;
}
Vector2 Material::GetTextureOffset(std::string_view property) const
{
    const TextureEntry* e = FindTexture(property);
    return e ? e->offset : Vector2{};
}
void Material::SetTextureOffset(std::string_view property, Vector2 offset)
{
    TextureSlot(property).offset = offset;
}

namespace
{
template <typename T> struct NamedValue
{
    std::string name;
    T value{};
    void Fields(FieldVisitor& f)
    {
        f.Field("name", name);
        f.Field("value", value);
    }
};

template <typename T, typename List> void ListField(FieldVisitor& f, std::string_view name, List& list)
{
    std::vector<NamedValue<T>> values;
    for (const auto& e : list)
        values.push_back({e.name, e.value});
    f.Field(name, values);
    list.clear();
    for (auto& v : values)
        list.push_back({std::move(v.name), v.value});
}
} // namespace

void Material::Fields(FieldVisitor& f)
{
    f.Field("name", name);
    std::string shaderName = shader ? shader->name : std::string();
    f.Field("shader", shaderName);
    shader = Shader::Find(shaderName);
    ListField<float>(f, "floats", floats_);
    ListField<int32_t>(f, "ints", ints_);
    ListField<Vector4>(f, "vectors", vectors_);
    ListField<Color>(f, "colors", colors_);
    std::vector<NamedValue<std::string>> textures;
    for (const TextureEntry& e : textures_)
        textures.push_back({e.name, e.texture});
    f.Field("textures", textures);
    for (auto& t : textures)
        SetTexture(t.name, std::string_view(t.value));
}

namespace
{
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Library()
{
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> library;
    return library;
}
} // namespace

void MaterialLibrary::Register(std::shared_ptr<Material> material)
{
    if (material)
    {
        std::string key = material->name;
        Library()[std::move(key)] = std::move(material);
    }
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name)
{
    auto it = Library().find(name);
    return it == Library().end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name)
{
    if (name.empty())
        return nullptr;
    if (std::shared_ptr<Material> found = Find(name))
        return found;
    auto material = std::make_shared<Material>(std::string(name));
    Register(material);
    return material;
}

void MaterialLibrary::Clear()
{
    Library().clear();
}

void MaterialField(FieldVisitor& f, std::string_view name, std::shared_ptr<Material>& material)
{
    std::string current = material ? material->name : std::string();
    std::string read = current;
    f.Field(name, read);
    if (read != current)
        material = MaterialLibrary::Get(read);
}

} // namespace Engine
