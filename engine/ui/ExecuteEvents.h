#pragma once
// Delivers an event to the handlers of one object: every active and enabled component of the object
// that implements the handler interface H, in component order. What a handler throws is caught and
// logged; the other handlers still run.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"

#include <exception>
#include <string>

namespace Engine
{

class ExecuteEvents
{
public:
    template <class H> static bool HasHandler(const SceneObject* object)
    {
        if (object == nullptr || !object->ActiveInHierarchy())
            return false;
        for (int i = 0; i < object->ComponentCount(); ++i)
        {
            Component* c = object->GetComponentAt(i);
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c) != nullptr)
                return true;
        }
        return false;
    }

    // The object itself or the nearest ancestor that has a handler of H; null when none does.
    template <class H> static SceneObject* GetEventHandler(SceneObject* object)
    {
        for (Transform* t = object != nullptr ? object->GetTransform() : nullptr; t != nullptr;
             t = t->GetParent())
            if (HasHandler<H>(t->GetSceneObject()))
                return t->GetSceneObject();
        return nullptr;
    }

    // Calls `call(H&)` on each handler of the object; false when it has none.
    template <class H, class F> static bool Execute(SceneObject* object, F&& call)
    {
        if (!HasHandler<H>(object))
            return false;
        for (int i = 0; i < object->ComponentCount(); ++i)
        {
            Component* c = object->GetComponentAt(i);
            H* handler = c->IsActiveAndEnabled() ? dynamic_cast<H*>(c) : nullptr;
            if (handler == nullptr)
                continue;
            try
            {
                call(*handler);
            }
            catch (const std::exception& e)
            {
                Log::Exception(std::string("interface event handler on ") + object->GetName() + ": " +
                               e.what());
            }
            catch (...)
            {
                Log::Exception("interface event handler on " + object->GetName() + ": unknown exception");
            }
            // A handler may destroy the object or take it out of the hierarchy.
            if (object->ComponentCount() <= i)
                break;
        }
        return true;
    }

    // Execute on the first object from `object` up that has a handler; that object, or null.
    template <class H, class F> static SceneObject* ExecuteHierarchy(SceneObject* object, F&& call)
    {
        SceneObject* target = GetEventHandler<H>(object);
        if (target != nullptr)
            Execute<H>(target, call);
        return target;
    }
};

} // namespace Engine
