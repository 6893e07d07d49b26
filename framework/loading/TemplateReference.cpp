#include "framework/loading/TemplateReference.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Transform.h"

namespace FrameWork
{

void TemplateReference::TemplateEntry::Fields(Engine::FieldVisitor& f)
{
    f.Field("name", name);
    f.Field("address", address);
}

void TemplateReference::TransformEntry::Fields(Engine::FieldVisitor& f)
{
    f.Field("name", name);
    f.Field("transform", transform);
}

void TemplateReference::Property::Fields(Engine::FieldVisitor& f)
{
    f.Field("Name", Name);
    f.Field("Value", Value);
}

std::string TemplateReference::GetTemplate(std::string_view name) const
{
    for (const TemplateEntry& entry : templates)
        if (entry.name == name)
            return entry.address;
    return {};
}

Engine::Transform* TemplateReference::GetTransformReference(std::string_view name) const
{
    for (const TransformEntry& entry : transforms)
        if (entry.name == name)
            return entry.transform.Get();
    return nullptr;
}

Engine::Object* TemplateReference::Lookup(std::string_view name) const
{
    if (!_cached)
    {
        std::unordered_map<std::string, size_t> built;
        built.reserve(_properties.size());
        for (size_t i = 0; i < _properties.size(); ++i)
            if (!built.emplace(_properties[i].Name, i).second)
                throw TemplateReferenceError("TemplateReference: two properties are named " + _properties[i].Name);
        _cachedProperties = std::move(built);
        _cached = true;
    }
    const auto it = _cachedProperties.find(std::string(name));
    return it == _cachedProperties.end() ? nullptr : _properties[it->second].Value.Get();
}

void TemplateReference::ForEachProperties(
    const std::function<void(const std::string& name, Engine::Object* value)>& action) const
{
    if (!action)
        return;
    for (const Property& property : _properties)
        action(property.Name, property.Value.Get());
}

std::optional<std::string> TemplateReference::GetRefClassName() const
{
    if (_refClassName.empty())
        return std::nullopt;
    return _refClassName;
}

void TemplateReference::Fields(Engine::FieldVisitor& f)
{
    f.Field("templates", templates);
    f.Field("transforms", transforms);
    f.Field("_properties", _properties);
    f.Field("_refClassName", _refClassName);
}

} // namespace FrameWork
