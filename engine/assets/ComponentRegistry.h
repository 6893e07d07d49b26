#pragma once
// Component types by the names that template and scene files use. Register each type once at start-up:
//
//     ComponentRegistry::Register<Spinner>("Spinner");
//
// A type that declares `void Fields(FieldVisitor&)` has its fields read from the file; one without it
// takes no fields. Registration happens on the main thread before loading.
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Engine
{

class ComponentRegistry
{
public:
    struct Entry
    {
        std::function<Component*(SceneObject&)> add;
        std::function<void(Component&, FieldVisitor&)> fields;
    };

    template <class T>
    requires std::is_base_of_v<Component, T>
    static void Register(std::string_view typeName)
    {
        Entry e;
        e.add = [](SceneObject& object) -> Component* { return object.template AddComponent<T>(); };
        if constexpr (HasFields<T>)
            e.fields = [](Component& c, FieldVisitor& v) { static_cast<T&>(c).Fields(v); };
        Entries()[std::string(typeName)] = std::move(e);
    }

    static const Entry* Find(std::string_view typeName);
    static bool Contains(std::string_view typeName) { return Find(typeName) != nullptr; }
    static void Unregister(std::string_view typeName);

private:
    static std::map<std::string, Entry, std::less<>>& Entries();
};

} // namespace Engine
