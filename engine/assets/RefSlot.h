#pragma once
// Lets a Ref<T> field take the target of a file reference. A local id may name an object or a
// component: a Ref<SceneObject> given a component takes its scene object, and a Ref to a component
// type given a scene object takes that object's first component of the type.
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <type_traits>

namespace Engine
{

template <class T> class RefSlot final : public ReferenceSlot
{
public:
    explicit RefSlot(Ref<T>& ref) : ref_(ref) {}

    bool Assign(Object* target) override
    {
        if (target == nullptr)
        {
            ref_ = nullptr;
            return true;
        }
        if (T* direct = dynamic_cast<T*>(target))
        {
            ref_ = direct;
            return true;
        }
        if constexpr (std::is_base_of_v<Component, T>)
        {
            if (auto* object = dynamic_cast<SceneObject*>(target))
            {
                if (T* c = object->template GetComponent<T>())
                {
                    ref_ = c;
                    return true;
                }
            }
        }
        else if constexpr (std::is_same_v<T, SceneObject>)
        {
            if (auto* component = dynamic_cast<Component*>(target))
            {
                ref_ = component->GetSceneObject();
                return true;
            }
        }
        return false;
    }

    const char* TypeName() const override { return typeid(T).name(); }

private:
    Ref<T>& ref_;
};

template <class T> void FieldVisitor::Field(std::string_view name, Ref<T>& ref)
{
    RefSlot<T> slot(ref);
    Reference(name, slot);
}

} // namespace Engine
