#pragma once
// Named references of an object template: object templates by address, transforms of the same
// template, and named properties that reference any object or component of it, looked up by name and
// type. The property lookup is built on first use; two properties of one name make that build fail.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Transform;
} // namespace Engine

namespace FrameWork
{

// A property of the wrong type, or two properties of one name.
class TemplateReferenceError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

class TemplateReference : public Engine::Component
{
public:
    struct TemplateEntry
    {
        std::string name;
        std::string address;
        void Fields(Engine::FieldVisitor& f);
    };
    struct TransformEntry
    {
        std::string name;
        Engine::Ref<Engine::Transform> transform;
        void Fields(Engine::FieldVisitor& f);
    };
    struct Property
    {
        std::string Name;
        Engine::Ref<Engine::Object> Value;
        void Fields(Engine::FieldVisitor& f);
    };
    std::vector<TemplateEntry> templates;
    std::vector<TransformEntry> transforms;
    std::vector<Property> _properties;
    std::string _refClassName;

    // Empty / null when no entry has the name.
    std::string GetTemplate(std::string_view name) const;
    Engine::Transform* GetTransformReference(std::string_view name) const;

    // The property's object as a T; null when there is no such property or it references nothing.
    // Throws TemplateReferenceError when the object is not a T, or when two properties share a name.
    template <class T> T* GetProperty(std::string_view name) const
    {
        Engine::Object* value = Lookup(name);
        if (value == nullptr)
            return nullptr;
        T* typed = dynamic_cast<T*>(value);
        if (typed == nullptr)
            throw TemplateReferenceError("TemplateReference: property " + std::string(name) + " is not a " +
                                         typeid(T).name());
        return typed;
    }
    template <class T> T* TryGetProperty(std::string_view name) const { return GetProperty<T>(name); }
    // Every property in the authored order.
    void ForEachProperties(const std::function<void(const std::string& name, Engine::Object* value)>& action) const;
    // None when it is empty.
    std::optional<std::string> GetRefClassName() const;

    void Fields(Engine::FieldVisitor& f);

private:
    Engine::Object* Lookup(std::string_view name) const;

    // Name to index in _properties, built on the first lookup.
    mutable std::unordered_map<std::string, size_t> _cachedProperties;
    mutable bool _cached = false;
};

} // namespace FrameWork
