#include "engine/rendering/Shader.h"

#include "engine/assets/FieldVisitor.h"

#include <map>

namespace Engine
{

namespace
{
template <typename T> using Named = std::map<std::string, T, std::less<>>;

struct Globals
{
    Named<std::shared_ptr<Shader>> shaders;
    Named<float> floats;
    Named<Vector4> vectors;
    Named<std::vector<Vector4>> arrays;
    Named<std::shared_ptr<RenderPass>> passes;
};

Globals& State()
{
    static Globals globals;
    return globals;
}

template <typename T> T* Lookup(Named<T>& map, std::string_view key)
{
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

template <typename T> T& Slot(Named<T>& map, std::string_view key)
{
    auto it = map.find(key);
    if (it == map.end())
        it = map.emplace(std::string(key), T{}).first;
    return it->second;
}
} // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name)
{
    if (name.empty())
        return nullptr;
    std::shared_ptr<Shader>& s = Slot(State().shaders, name);
    if (!s)
        s = std::make_shared<Shader>(std::string(name));
    return s;
}

void Shader::SetGlobalFloat(std::string_view property, float value)
{
    Slot(State().floats, property) = value;
}

float Shader::GetGlobalFloat(std::string_view property)
{
    const float* v = Lookup(State().floats, property);
    return v ? *v : 0.0f;
}

void Shader::SetGlobalVector(std::string_view property, Vector4 value)
{
    Slot(State().vectors, property) = value;
}

Vector4 Shader::GetGlobalVector(std::string_view property)
{
    const Vector4* v = Lookup(State().vectors, property);
    return v ? *v : Vector4{};
}

void Shader::SetGlobalVectorArray(std::string_view property, std::span<const Vector4> values)
{
    Slot(State().arrays, property).assign(values.begin(), values.end());
}

std::span<const Vector4> Shader::GetGlobalVectorArray(std::string_view property)
{
    const std::vector<Vector4>* v = Lookup(State().arrays, property);
    return v ? std::span<const Vector4>(*v) : std::span<const Vector4>();
}

void Shader::Reset()
{
    Globals& g = State();
    g.shaders.clear();
    g.floats.clear();
    g.vectors.clear();
    g.arrays.clear();
}

std::shared_ptr<RenderPass> RenderPass::Find(std::string_view name)
{
    if (name.empty())
        return nullptr;
    std::shared_ptr<RenderPass>& p = Slot(State().passes, name);
    if (!p)
        p = std::make_shared<RenderPass>(std::string(name));
    return p;
}

void RenderPass::Reset()
{
    State().passes.clear();
}

void RenderPassField(FieldVisitor& f, std::string_view name, std::shared_ptr<RenderPass>& pass)
{
    std::string passName = pass ? pass->name : std::string();
    f.Field(name, passName);
    pass = RenderPass::Find(passName);
}

} // namespace Engine
