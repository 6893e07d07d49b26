#pragma once
// A process-wide "current instance" of an interface. An instance that is a component reads as absent
// once its object is gone, even when nothing cleared the slot (a scene torn down without its hooks).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{

template <class T>
class InstanceSlot
{
public:
    T* Get() const
    {
        if (isComponent_ && component_.Get() == nullptr)
            return nullptr;
        return instance_;
    }

    void Set(T* instance)
    {
        instance_ = instance;
        auto* component = dynamic_cast<Component*>(instance);
        isComponent_ = component != nullptr;
        component_ = component;
    }

private:
    T* instance_ = nullptr;
    Ref<Component> component_;
    bool isComponent_ = false;
};

} // namespace Engine
